#pragma once

#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>

// Makes a folder take no files, as a read-only mount does: the folder is
// mounted read-only over itself. The mount is made in a mount namespace of the
// calling thread alone, so that no other program, nor a later run, ever sees
// it, even when the test dies before it could remove it; the same thread (the
// one that runs the dialogs and saves) must use the folder. Only root may
// mount: `error` then says why not, for the test to skip.
class ReadOnlyMount {
public:
    explicit ReadOnlyMount(const QString& folder)
        : folder_(QFile::encodeName(folder))
    {
        // Once per thread: the namespace is then this thread's own, and a
        // mount in it changes nothing outside.
        static thread_local bool ownNamespace = false;
        if (!ownNamespace) {
            if (::unshare(CLONE_NEWNS) != 0
                || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
                error = QStringLiteral("no mount namespace of its own: ") + QString::fromLocal8Bit(std::strerror(errno));
                return;
            }
            ownNamespace = true;
        }
        if (::mount(folder_.constData(), folder_.constData(), nullptr, MS_BIND, nullptr) != 0) {
            error = QStringLiteral("cannot mount: ") + QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        mounted_ = true;
        if (::mount(nullptr, folder_.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            error = QStringLiteral("cannot make the mount read-only: ") + QString::fromLocal8Bit(std::strerror(errno));
    }
    ~ReadOnlyMount()
    {
        if (mounted_)
            ::umount2(folder_.constData(), MNT_DETACH);
    }
    ReadOnlyMount(const ReadOnlyMount&) = delete;
    ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;

    bool readOnly() const { return mounted_ && error.isEmpty(); }
    QString error;

private:
    QByteArray folder_;
    bool mounted_ = false;
};
