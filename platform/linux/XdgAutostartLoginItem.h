#pragma once

#include "platform/LoginItem.h"

#include <QString>

namespace vanto {

// The login item as an XDG autostart entry, $XDG_CONFIG_HOME/autostart/app.vanto.Vanto.desktop, which every
// freedesktop session reads at login. Registering writes the entry (atomically) to start this program, with the
// program as its TryExec too, so that a session skips the entry once the program is gone; an entry
// that the session is told to skip (Hidden=true, or GNOME's X-GNOME-Autostart-enabled=false) counts as not
// registered. Unregistering removes the file.
class XdgAutostartLoginItem : public LoginItem {
public:
    // `program`: the absolute path the session starts; by default this running executable.
    explicit XdgAutostartLoginItem(QString program = {});

    // $XDG_CONFIG_HOME/autostart/app.vanto.Vanto.desktop.
    static QString defaultPath();
    // The program as one argument of a desktop entry's Exec key; none when a desktop entry cannot hold it (a
    // path with control characters).
    static std::optional<QString> execArgument(const QString& program);

    Status status() const override;
    std::optional<std::string> registerItem() override;
    std::optional<std::string> unregisterItem() override;

    const QString& path() const { return m_path; }

private:
    QString m_program;
    QString m_path;
};

}  // namespace vanto
