/*
 * Lets the keyring tests arrange and check the Secret Service without going through the code they
 * test. SecretServiceProbe holds its own libsecret connection, through which it locks a collection
 * and reads items back as plain StoredItem copies. BusWatch runs dbus-monitor as a child process
 * and collects what it prints, with numbered marker signals telling how far that output has come.
 * Create a BusWatch before the calls it should record and ask seen() after them, since what went
 * over the bus earlier is dropped.
 */
#pragma once

#define SECRET_API_SUBJECT_TO_CHANGE
#define SECRET_WITH_UNSTABLE
#include <libsecret/secret.h>

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace vanto::testing {

// What the Secret Service holds for one item, read straight from it (not through the code under test).
struct StoredItem {
    std::string path;
    std::string label;
    std::string schema;
    std::string secret;
    bool locked = false;
};

// A direct line to the Secret Service for checking and arranging what the tests need. Never unlocks anything.
class SecretServiceProbe {
public:
    SecretServiceProbe() {
        GError* error = nullptr;
        // Opens a new connection instead of libsecret's shared one. The session is set up at once
        // because secrets are transferred within a session.
        m_service =
            secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
        if (!m_service) throw std::runtime_error(error ? error->message : "no Secret Service");
    }
    ~SecretServiceProbe() { g_object_unref(m_service); }
    // The destructor gives up exactly one reference, so a copy would release the same service
    // twice.
    SecretServiceProbe(const SecretServiceProbe&) = delete;
    SecretServiceProbe& operator=(const SecretServiceProbe&) = delete;

    // Every item with these attributes, in any collection, with the secrets of unlocked ones.
    std::vector<StoredItem> items(const std::string& service, const std::string& account) {
        // The table has no free functions: it borrows its keys and the callers' strings, which
        // outlive the synchronous search.
        GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
        g_hash_table_insert(attributes, const_cast<char*>("service"), const_cast<char*>(service.c_str()));
        g_hash_table_insert(attributes, const_cast<char*>("account"), const_cast<char*>(account.c_str()));
        GError* error = nullptr;
        // Without a schema the attributes alone decide, so an item stored under an unexpected
        // schema is found too and its schema can be checked. SECRET_SEARCH_ALL is needed to get
        // more than one match.
        GList* found = secret_service_search_sync(
            m_service, nullptr, attributes,
            static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS), nullptr, &error);
        g_hash_table_unref(attributes);
        // Failure is told by the error alone, since a null list is also the normal answer when
        // nothing matches.
        if (error) throw std::runtime_error(error->message);

        std::vector<StoredItem> result;
        for (GList* node = found; node; node = node->next) {
            auto* item = static_cast<SecretItem*>(node->data);
            StoredItem stored;
            stored.path = g_dbus_proxy_get_object_path(G_DBUS_PROXY(item));
            gchar* label = secret_item_get_label(item);
            stored.label = label ? label : "";
            g_free(label);
            GHashTable* itemAttributes = secret_item_get_attributes(item);
            const auto* schema = static_cast<const char*>(g_hash_table_lookup(itemAttributes, "xdg:schema"));
            stored.schema = schema ? schema : "";
            g_hash_table_unref(itemAttributes);
            stored.locked = secret_item_get_locked(item);
            // Null when the secret was not loaded, as for a locked item; the stored secret then
            // stays empty.
            if (SecretValue* value = secret_item_get_secret(item)) {
                gsize length = 0;
                const gchar* data = secret_value_get(value, &length);
                // Copied by length, as a secret may hold zero bytes.
                stored.secret.assign(data, length);
                secret_value_unref(value);
            }
            result.push_back(stored);
        }
        g_list_free_full(found, g_object_unref);
        return result;
    }

    std::string defaultCollection() {
        GError* error = nullptr;
        gchar* path = secret_service_read_alias_dbus_path_sync(m_service, "default", nullptr, &error);
        // Null covers both a failed call and a service with no collection under that alias.
        if (!path) throw std::runtime_error("no default collection");
        std::string result = path;
        g_free(path);
        return result;
    }

    // Locks through the service's Lock method (no prompt involved).
    void lock(const std::string& collection) {
        // The call takes a null-terminated array of object paths.
        const gchar* paths[] = {collection.c_str(), nullptr};
        GError* error = nullptr;
        gchar** locked = nullptr;
        // The result is the number of paths locked, so with one path given anything below 1 means
        // it was not.
        if (secret_service_lock_dbus_paths_sync(m_service, paths, nullptr, &locked, &error) < 1)
            throw std::runtime_error("lock failed");
        g_strfreev(locked);
    }

private:
    SecretService* m_service = nullptr;
};

// Output of a shell command.
inline std::string commandOutput(const std::string& command) {
    std::string output;
    // The deleter closes the pipe and waits for the command, also when reading throws. Its exit
    // status is dropped: a failing command just returns what it printed to standard output.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) throw std::runtime_error("popen failed");
    std::array<char, 512> buffer{};
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe.get())) output.append(buffer.data(), n);
    return output;
}

// Records the session bus messages that match the given rules (dbus-monitor's match expressions).
class BusWatch {
public:
    explicit BusWatch(const std::vector<std::string>& rules) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        // The first rule lets the markers through. Without it the monitor would print only what
        // the caller's rules match, and readUntilMarker() would time out.
        std::vector<std::string> arguments = {"dbus-monitor", "--session", "type='signal',interface='app.vanto.Test'"};
        arguments.insert(arguments.end(), rules.begin(), rules.end());
        std::vector<char*> argv;
        // These pointers lead into the strings of arguments, which must not change until the spawn
        // is done.
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        const int spawned = posix_spawnp(&m_pid, "dbus-monitor", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // With the parent's copy of the write end closed, reading reports the end of the output
        // once the monitor exits.
        close(fds[1]);
        m_output = fds[0];
        if (spawned != 0) throw std::runtime_error("cannot start dbus-monitor");
        // The monitor is listening once it reports a marker sent after its start.
        readUntilMarker();
        // Drops the start-up output and the first marker, so that seen() begins with what came
        // after.
        m_seen.clear();
    }
    ~BusWatch() {
        kill(m_pid, SIGTERM);
        // Reaps the child, which would otherwise remain as a zombie until the test program ends.
        waitpid(m_pid, nullptr, 0);
        close(m_output);
    }

    // What the monitor saw since it started listening, up to a marker sent now.
    std::string seen() {
        // A call already answered has passed through the bus before this marker, so its messages
        // come first in the output. The text is not cleared: a second call returns the earlier
        // part again.
        readUntilMarker();
        return m_seen;
    }

private:
    void readUntilMarker() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // A new number each time keeps an earlier marker, still in m_seen, from ending the wait:
        // the constructor waits for Marker1, the first seen() for Marker2.
        const std::string marker = "member=Marker" + std::to_string(++m_markers);
        while (std::chrono::steady_clock::now() < deadline) {
            // Sent again on each round, because a signal sent before the monitor listens is lost.
            // Repeats carry the same number, so a late one cannot pass for the next marker.
            const std::string send =
                "dbus-send --session --type=signal / app.vanto.Test.Marker" + std::to_string(m_markers);
            if (std::system(send.c_str()) != 0) throw std::runtime_error("dbus-send failed");
            pollfd descriptor{m_output, POLLIN, 0};
            // Reads on while output keeps coming; 200 ms of silence leads to another marker.
            while (poll(&descriptor, 1, 200) > 0) {
                std::array<char, 4096> buffer{};
                const ssize_t n = read(m_output, buffer.data(), buffer.size());
                if (n <= 0) throw std::runtime_error("dbus-monitor ended");
                m_seen.append(buffer.data(), static_cast<std::size_t>(n));
                // Searches all the text so far, as a marker may be split between two reads.
                if (m_seen.find(marker) != std::string::npos) return;
            }
        }
        throw std::runtime_error("dbus-monitor did not report the marker");
    }

    pid_t m_pid = 0;
    int m_output = -1;
    int m_markers = 0;
    std::string m_seen;
};

}  // namespace vanto::testing
