#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// While it lives, XDG_CONFIG_HOME (where the preference domains are kept) names
// a new empty folder of its own; the earlier value comes back after.
class PrivateConfigFolder {
public:
    PrivateConfigFolder() : m_saved(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
    }
    ~PrivateConfigFolder() { qputenv("XDG_CONFIG_HOME", m_saved); }
    PrivateConfigFolder(const PrivateConfigFolder&) = delete;
    PrivateConfigFolder& operator=(const PrivateConfigFolder&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_saved;
};
