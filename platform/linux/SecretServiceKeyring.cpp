#include "platform/linux/SecretServiceKeyring.h"

#define SECRET_API_SUBJECT_TO_CHANGE
#define SECRET_WITH_UNSTABLE
#include <libsecret/secret.h>

#include "core/support/Log.h"
#include "platform/linux/SharedLibrary.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vanto {

namespace {

// libsecret and GIO, loaded when the keyring is first asked (on the store's thread) rather than by every start:
// with what they load in turn, they were a tenth of what `vanto --help` cost.
struct SecretApi {
    SharedLibrary secret{"libsecret-1", 0};
    SharedLibrary gio{"libgio-2.0", 0};
    decltype(&::secret_value_unref) secret_value_unref = nullptr;
    decltype(&::secret_error_get_quark) secret_error_get_quark = nullptr;
    decltype(&::secret_service_open_sync) secret_service_open_sync = nullptr;
    decltype(&::secret_service_get_type) secret_service_get_type = nullptr;
    decltype(&::secret_attributes_build) secret_attributes_build = nullptr;
    decltype(&::secret_service_search_for_dbus_paths_sync) secret_service_search_for_dbus_paths_sync = nullptr;
    decltype(&::secret_service_read_alias_dbus_path_sync) secret_service_read_alias_dbus_path_sync = nullptr;
    decltype(&::secret_service_unlock_dbus_paths_sync) secret_service_unlock_dbus_paths_sync = nullptr;
    decltype(&::secret_service_create_collection_dbus_path_sync) secret_service_create_collection_dbus_path_sync =
        nullptr;
    decltype(&::secret_service_get_secret_for_dbus_path_sync) secret_service_get_secret_for_dbus_path_sync = nullptr;
    decltype(&::secret_value_get) secret_value_get = nullptr;
    decltype(&::secret_value_new) secret_value_new = nullptr;
    decltype(&::secret_service_create_item_dbus_path_sync) secret_service_create_item_dbus_path_sync = nullptr;
    decltype(&::secret_service_delete_item_dbus_path_sync) secret_service_delete_item_dbus_path_sync = nullptr;
    decltype(&::g_io_error_quark) g_io_error_quark = nullptr;
    decltype(&::g_dbus_proxy_get_connection) g_dbus_proxy_get_connection = nullptr;
    decltype(&::g_dbus_proxy_get_name) g_dbus_proxy_get_name = nullptr;
    decltype(&::g_dbus_connection_call_sync) g_dbus_connection_call_sync = nullptr;

    SecretApi() {
#define VANTO_RESOLVE(library, function) library.resolve(function, #function)
        VANTO_RESOLVE(secret, secret_value_unref);
        VANTO_RESOLVE(secret, secret_error_get_quark);
        VANTO_RESOLVE(secret, secret_service_open_sync);
        VANTO_RESOLVE(secret, secret_service_get_type);
        VANTO_RESOLVE(secret, secret_attributes_build);
        VANTO_RESOLVE(secret, secret_service_search_for_dbus_paths_sync);
        VANTO_RESOLVE(secret, secret_service_read_alias_dbus_path_sync);
        VANTO_RESOLVE(secret, secret_service_unlock_dbus_paths_sync);
        VANTO_RESOLVE(secret, secret_service_create_collection_dbus_path_sync);
        VANTO_RESOLVE(secret, secret_service_get_secret_for_dbus_path_sync);
        VANTO_RESOLVE(secret, secret_value_get);
        VANTO_RESOLVE(secret, secret_value_new);
        VANTO_RESOLVE(secret, secret_service_create_item_dbus_path_sync);
        VANTO_RESOLVE(secret, secret_service_delete_item_dbus_path_sync);
        VANTO_RESOLVE(gio, g_io_error_quark);
        VANTO_RESOLVE(gio, g_dbus_proxy_get_connection);
        VANTO_RESOLVE(gio, g_dbus_proxy_get_name);
        VANTO_RESOLVE(gio, g_dbus_connection_call_sync);
#undef VANTO_RESOLVE
        for (const SharedLibrary* library : {&secret, &gio})
            if (!library->isUsable())
                Log::error(Log::Category::app) << "The keyring cannot be reached: " << library->problem();
    }

    bool isUsable() const {
        return secret.isUsable() && gio.isUsable();
    }
};

const SecretApi& api() {
    static const SecretApi loaded;
    return loaded;
}

constexpr const char* schemaName = "app.vanto.Vanto.Key";
constexpr const char* contentType = "application/octet-stream";
constexpr const char* defaultAlias = "default";

const SecretSchema* keySchema() {
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = schemaName;
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return &schema;
}

struct GObjectDeleter {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct GErrorDeleter {
    void operator()(GError* error) const { g_error_free(error); }
};
struct HashTableDeleter {
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
struct SecretValueDeleter {
    void operator()(SecretValue* value) const { api().secret_value_unref(value); }
};
struct GFreeDeleter {
    void operator()(gpointer memory) const { g_free(memory); }
};
struct VariantDeleter {
    void operator()(GVariant* variant) const { g_variant_unref(variant); }
};

using ServicePtr = std::unique_ptr<SecretService, GObjectDeleter>;
using ErrorPtr = std::unique_ptr<GError, GErrorDeleter>;
using HashTablePtr = std::unique_ptr<GHashTable, HashTableDeleter>;
using SecretValuePtr = std::unique_ptr<SecretValue, SecretValueDeleter>;
using StringPtr = std::unique_ptr<gchar, GFreeDeleter>;
using VariantPtr = std::unique_ptr<GVariant, VariantDeleter>;

[[noreturn]] void fail(std::int32_t status) {
    throw KeychainError::unexpectedStatus(status);
}

// The status for a failed call: a refused or cancelled prompt, a locked object, else an unreachable service.
[[noreturn]] void fail(GError* rawError) {
    const ErrorPtr error(rawError);
    if (g_error_matches(error.get(), api().g_io_error_quark(), G_IO_ERROR_CANCELLED))
        fail(KeyringStatus::promptDismissed);
    if (g_error_matches(error.get(), api().secret_error_get_quark(), SECRET_ERROR_IS_LOCKED))
        fail(KeyringStatus::locked);
    fail(KeyringStatus::notAvailable);
}

std::vector<std::string> takePaths(gchar** paths) {
    std::vector<std::string> result;
    for (gchar** path = paths; path && *path; ++path) result.emplace_back(*path);
    g_strfreev(paths);
    return result;
}

struct Matches {
    std::vector<std::string> unlocked;
    std::vector<std::string> locked;

    bool empty() const { return unlocked.empty() && locked.empty(); }
};

// One conversation with the Secret Service. A fresh connection each time: the shared libsecret service caches
// object properties (such as whether a collection is locked) that go stale without a running main loop.
class Session {
public:
    Session() {
        if (!api().isUsable()) fail(KeyringStatus::notAvailable);
        GError* error = nullptr;
        m_service.reset(api().secret_service_open_sync(api().secret_service_get_type(), nullptr,
                                                       SECRET_SERVICE_OPEN_SESSION, nullptr, &error));
        if (!m_service) {
            if (error) g_error_free(error);
            fail(KeyringStatus::notAvailable);
        }
    }

    Matches search(std::string_view service, std::string_view account) {
        const HashTablePtr attributes(api().secret_attributes_build(
            keySchema(), "service", std::string(service).c_str(), "account", std::string(account).c_str(), nullptr));
        gchar** unlocked = nullptr;
        gchar** locked = nullptr;
        GError* error = nullptr;
        if (!api().secret_service_search_for_dbus_paths_sync(m_service.get(), keySchema(), attributes.get(), nullptr,
                                                             &unlocked, &locked, &error))
            fail(error);
        return Matches{takePaths(unlocked), takePaths(locked)};
    }

    // The default collection's object path; none when there is no default collection.
    std::optional<std::string> defaultCollection() {
        GError* error = nullptr;
        const StringPtr path(
            api().secret_service_read_alias_dbus_path_sync(m_service.get(), defaultAlias, nullptr, &error));
        if (error) fail(error);
        if (!path) return std::nullopt;
        return std::string(path.get());
    }

    bool isLocked(const std::string& collection) {
        const VariantPtr value = property(collection, "org.freedesktop.Secret.Collection", "Locked");
        return g_variant_is_of_type(value.get(), G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value.get());
    }

    // When the service made the item, in seconds since 1970 (0 when it does not say).
    std::uint64_t created(const std::string& item) {
        const VariantPtr value = property(item, "org.freedesktop.Secret.Item", "Created");
        return g_variant_is_of_type(value.get(), G_VARIANT_TYPE_UINT64) ? g_variant_get_uint64(value.get()) : 0;
    }

    // Shows the service's unlock prompt; a dismissed prompt unlocks nothing.
    void unlock(const std::vector<std::string>& paths) {
        std::vector<const gchar*> raw;
        for (const std::string& path : paths) raw.push_back(path.c_str());
        raw.push_back(nullptr);
        GError* error = nullptr;
        gchar** unlocked = nullptr;
        const gint count =
            api().secret_service_unlock_dbus_paths_sync(m_service.get(), raw.data(), nullptr, &unlocked, &error);
        if (count < 0) fail(error);
        g_strfreev(unlocked);
        if (count == 0) fail(KeyringStatus::promptDismissed);
    }

    // Creates the default collection; the service prompts for its password.
    std::string createDefaultCollection() {
        const HashTablePtr properties(
            g_hash_table_new_full(g_str_hash, g_str_equal, nullptr, reinterpret_cast<GDestroyNotify>(g_variant_unref)));
        g_hash_table_insert(properties.get(), const_cast<gchar*>("org.freedesktop.Secret.Collection.Label"),
                            g_variant_ref_sink(g_variant_new_string("Login")));
        GError* error = nullptr;
        const StringPtr path(api().secret_service_create_collection_dbus_path_sync(
            m_service.get(), properties.get(), defaultAlias, SECRET_COLLECTION_CREATE_NONE, nullptr, &error));
        if (!path) fail(error);
        return path.get();
    }

    Bytes secret(const std::string& item) {
        GError* error = nullptr;
        const SecretValuePtr value(
            api().secret_service_get_secret_for_dbus_path_sync(m_service.get(), item.c_str(), nullptr, &error));
        if (error) fail(error);
        // The service hands out no secret of a locked item.
        if (!value) fail(KeyringStatus::locked);
        gsize length = 0;
        const auto* data = reinterpret_cast<const std::uint8_t*>(api().secret_value_get(value.get(), &length));
        return Bytes(data, data + length);
    }

    // Returns the new item's object path.
    std::string createItem(const std::string& collection, std::string_view service, std::string_view account,
                           std::string_view label, const Bytes& secret) {
        GVariantBuilder attributes;
        g_variant_builder_init(&attributes, G_VARIANT_TYPE("a{ss}"));
        g_variant_builder_add(&attributes, "{ss}", "xdg:schema", schemaName);
        g_variant_builder_add(&attributes, "{ss}", "service", std::string(service).c_str());
        g_variant_builder_add(&attributes, "{ss}", "account", std::string(account).c_str());

        const HashTablePtr properties(
            g_hash_table_new_full(g_str_hash, g_str_equal, nullptr, reinterpret_cast<GDestroyNotify>(g_variant_unref)));
        g_hash_table_insert(properties.get(), const_cast<gchar*>("org.freedesktop.Secret.Item.Label"),
                            g_variant_ref_sink(g_variant_new_string(std::string(label).c_str())));
        g_hash_table_insert(properties.get(), const_cast<gchar*>("org.freedesktop.Secret.Item.Attributes"),
                            g_variant_ref_sink(g_variant_builder_end(&attributes)));

        const SecretValuePtr value(api().secret_value_new(reinterpret_cast<const gchar*>(secret.data()),
                                                          static_cast<gssize>(secret.size()), contentType));
        GError* error = nullptr;
        // No "replace" flag: creating never overwrites, and the caller has made sure no such item exists.
        const StringPtr path(api().secret_service_create_item_dbus_path_sync(m_service.get(), collection.c_str(),
                                                                             properties.get(), value.get(),
                                                                             SECRET_ITEM_CREATE_NONE, nullptr, &error));
        if (!path) fail(error);
        return path.get();
    }

    void deleteItem(const std::string& item) {
        GError* error = nullptr;
        if (!api().secret_service_delete_item_dbus_path_sync(m_service.get(), item.c_str(), nullptr, &error))
            fail(error);
    }

private:
    // Asks the service directly: a property is never taken from a cache.
    VariantPtr property(const std::string& object, const char* interface, const char* name) {
        // A secret service is a bus proxy (its first member); not G_DBUS_PROXY, which would call into GIO by name.
        GDBusProxy* proxy = reinterpret_cast<GDBusProxy*>(m_service.get());
        GError* error = nullptr;
        GVariant* reply = api().g_dbus_connection_call_sync(
            api().g_dbus_proxy_get_connection(proxy), api().g_dbus_proxy_get_name(proxy), object.c_str(),
            "org.freedesktop.DBus.Properties", "Get", g_variant_new("(ss)", interface, name), G_VARIANT_TYPE("(v)"),
            G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
        if (!reply) fail(error);
        GVariant* value = nullptr;
        g_variant_get(reply, "(v)", &value);
        g_variant_unref(reply);
        return VariantPtr(value);
    }

    ServicePtr m_service;
};

// The item every process settles on when several match (two first starts at once each made one): the one made
// first. The service dates items only to the second; within one, GNOME Keyring numbers a collection's items in
// the order it makes them, which the shorter, then smaller path follows.
std::string oldest(Session& session, const std::vector<std::string>& items) {
    if (items.size() == 1) return items.front();
    std::vector<std::pair<std::uint64_t, std::string>> dated;
    for (const std::string& item : items) {
        try {
            dated.emplace_back(session.created(item), item);
        } catch (const KeychainError&) {
            // Removed since the search by the process that made it, having found an older one: not a contender.
        }
    }
    if (dated.empty()) fail(KeyringStatus::notAvailable);
    return std::min_element(dated.begin(), dated.end(),
                            [](const auto& a, const auto& b) {
                                if (a.first != b.first) return a.first < b.first;
                                if (a.second.size() != b.second.size()) return a.second.size() < b.second.size();
                                return a.second < b.second;
                            })
        ->second;
}

// What stands between the caller and a definite answer: the locked items that match, else the default
// collection when it is locked. Empty when the answer can be given as it is.
std::vector<std::string> lockedPlaces(Session& session, const Matches& matches) {
    if (!matches.locked.empty()) return matches.locked;
    if (!matches.unlocked.empty()) return {};
    const std::optional<std::string> collection = session.defaultCollection();
    if (collection && session.isLocked(*collection)) return {*collection};
    return {};
}

// Unlocks once when allowed; refused with `locked` otherwise. A second round (after an unlock that did not take)
// is refused too.
void unlockOrFail(Session& session, const std::vector<std::string>& places, bool mayPrompt, int round) {
    if (!mayPrompt || round > 0) fail(KeyringStatus::locked);
    session.unlock(places);
}

// The matching items once nothing that could hide or hold one is locked.
Matches unlockedMatches(Session& session, std::string_view service, std::string_view account, bool mayPrompt) {
    for (int round = 0;; ++round) {
        Matches matches = session.search(service, account);
        const std::vector<std::string> locked = lockedPlaces(session, matches);
        if (locked.empty()) return matches;
        unlockOrFail(session, locked, mayPrompt, round);
    }
}

}  // namespace

std::optional<Bytes> SecretServiceKeyring::load(std::string_view service, std::string_view account, bool mayPrompt) {
    Session session;
    const Matches matches = unlockedMatches(session, service, account, mayPrompt);
    if (matches.unlocked.empty()) return std::nullopt;
    return session.secret(oldest(session, matches.unlocked));
}

void SecretServiceKeyring::add(const Bytes& secret, std::string_view service, std::string_view account,
                               std::string_view label, bool mayPrompt) {
    Session session;
    for (int round = 0;; ++round) {
        const Matches matches = session.search(service, account);
        if (!matches.empty()) fail(KeyringStatus::duplicateItem);

        std::optional<std::string> collection = session.defaultCollection();
        if (!collection) {
            if (!mayPrompt) fail(KeyringStatus::locked);
            collection = session.createDefaultCollection();
        }
        if (session.isLocked(*collection)) {
            unlockOrFail(session, {*collection}, mayPrompt, round);
            // A collection that was locked may have hidden an item: search again.
            continue;
        }
        const std::string made = session.createItem(*collection, service, account, label, secret);
        // Another process may have made one at the same time, having searched before this one was made. Every
        // maker keeps only the oldest, before anyone uses a secret: the others are removed again.
        const Matches now = session.search(service, account);
        std::vector<std::string> all = now.unlocked;
        all.insert(all.end(), now.locked.begin(), now.locked.end());
        if (all.size() > 1 && oldest(session, all) != made) {
            session.deleteItem(made);
            fail(KeyringStatus::duplicateItem);
        }
        return;
    }
}

void SecretServiceKeyring::remove(std::string_view service, std::string_view account, bool mayPrompt) {
    Session session;
    for (const std::string& item : unlockedMatches(session, service, account, mayPrompt).unlocked)
        session.deleteItem(item);
}

void SecretServiceKeyring::unlock(std::string_view service, std::string_view account) {
    Session session;
    const Matches matches = session.search(service, account);
    if (const std::vector<std::string> locked = lockedPlaces(session, matches); !locked.empty())
        session.unlock(locked);
    else if (matches.empty() && !session.defaultCollection())
        session.createDefaultCollection();
}

}  // namespace vanto
