#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>

// Names of the test's own that the system's resolver knows without asking a
// DNS server: the calling thread gets a mount namespace of its own, for the
// rest of its life, with /etc/hosts bound over a file of the given lines
// ("127.0.0.1 name"). Threads it starts afterwards (a look-up's) see it too,
// nothing outside does. Only root may make one: `error` then says why not,
// for the test to skip.
class HostsFile {
public:
    explicit HostsFile(const QByteArray& lines)
    {
        static thread_local bool ownNamespace = false;
        if (!ownNamespace) {
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
                error = Why("no mount namespace of its own");
                return;
            }
            ownNamespace = true;
        }
        QFile hosts(folder_.filePath(QStringLiteral("hosts")));
        if (!folder_.isValid() || !hosts.open(QIODevice::WriteOnly) || hosts.write(lines + '\n') < 0) {
            error = QStringLiteral("cannot write the hosts file");
            return;
        }
        hosts.close();
        if (::mount(QFile::encodeName(hosts.fileName()).constData(), "/etc/hosts", nullptr, MS_BIND, nullptr) != 0) {
            error = Why("cannot mount over /etc/hosts");
            return;
        }
        mounted_ = true;
    }
    ~HostsFile()
    {
        if (mounted_)
            ::umount2("/etc/hosts", MNT_DETACH);
    }
    HostsFile(const HostsFile&) = delete;
    HostsFile& operator=(const HostsFile&) = delete;

    bool ready() const { return error.isEmpty(); }
    QString error;

private:
    static QString Why(const char* what)
    {
        return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    }

    QTemporaryDir folder_;
    bool mounted_ = false;
};
