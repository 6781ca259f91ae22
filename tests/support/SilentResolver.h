#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

// A DNS server that never answers, as behind a captive portal or a dead
// router: the calling thread gets a network and a mount namespace of its own,
// for the rest of its life, with the loopback up, /etc/resolv.conf bound over
// a file naming 127.0.0.1 with the resolver's `timeout` and `attempts`, and a
// UDP and a TCP socket at 127.0.0.1:53 that read every query and answer none.
// Threads the calling thread starts afterwards (a resolver's) are in it too,
// and 127.0.0.1 still reaches servers that it starts. Only root may make one:
// `error` then says why not, for the test to skip.
class SilentResolver {
public:
    SilentResolver(int timeoutSeconds, int attempts)
    {
        if (::unshare(CLONE_NEWNET | CLONE_NEWNS) != 0) {
            error = Why("no network and mount namespace of its own");
            return;
        }
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            error = Why("cannot make the mounts private");
            return;
        }
        if (!LoopbackUp()) {
            error = Why("cannot bring the loopback up");
            return;
        }
        QFile conf(folder_.filePath(QStringLiteral("resolv.conf")));
        if (!folder_.isValid() || !conf.open(QIODevice::WriteOnly)) {
            error = QStringLiteral("cannot write the resolver's file");
            return;
        }
        conf.write(QStringLiteral("nameserver 127.0.0.1\noptions timeout:%1 attempts:%2\n")
                       .arg(timeoutSeconds)
                       .arg(attempts)
                       .toLatin1());
        conf.close();
        if (::mount(QFile::encodeName(conf.fileName()).constData(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr)
            != 0) {
            error = Why("cannot mount over /etc/resolv.conf");
            return;
        }
        mounted_ = true;
        udp_ = Listen(SOCK_DGRAM);
        tcp_ = Listen(SOCK_STREAM);
        stop_ = ::eventfd(0, EFD_CLOEXEC);
        if (udp_ < 0 || tcp_ < 0 || stop_ < 0) {
            error = Why("cannot listen at 127.0.0.1:53");
            return;
        }
        reader_ = std::thread([this] { Read(); });
    }

    ~SilentResolver()
    {
        if (reader_.joinable()) {
            const eventfd_t one = 1;
            (void)::write(stop_, &one, sizeof one);
            reader_.join();
        }
        for (int fd : {udp_, tcp_, stop_}) {
            if (fd >= 0)
                ::close(fd);
        }
        if (mounted_)
            ::umount2("/etc/resolv.conf", MNT_DETACH);
    }
    SilentResolver(const SilentResolver&) = delete;
    SilentResolver& operator=(const SilentResolver&) = delete;

    bool ready() const { return error.isEmpty(); }
    // The queries read so far, over UDP and TCP.
    int Queries() const { return queries_.load(); }

    QString error;

private:
    static QString Why(const char* what)
    {
        return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    }

    static bool LoopbackUp()
    {
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        ifreq request {};
        std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
        bool up = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
        request.ifr_flags |= IFF_UP | IFF_RUNNING;
        up = up && ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
        ::close(fd);
        return up;
    }

    static int Listen(int type)
    {
        const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
        sockaddr_in at {};
        at.sin_family = AF_INET;
        at.sin_port = htons(53);
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0
            || (type == SOCK_STREAM && ::listen(fd, 16) != 0)) {
            if (fd >= 0)
                ::close(fd);
            return -1;
        }
        return fd;
    }

    void Read()
    {
        std::vector<int> streams;
        for (;;) {
            std::vector<pollfd> fds {{stop_, POLLIN, 0}, {udp_, POLLIN, 0}, {tcp_, POLLIN, 0}};
            for (int s : streams)
                fds.push_back({s, POLLIN, 0});
            if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
                break;
            if (fds[0].revents)
                break;
            char buffer[4096];
            if (fds[1].revents & POLLIN && ::recv(udp_, buffer, sizeof buffer, 0) > 0)
                ++queries_;
            if (fds[2].revents & POLLIN) {
                if (const int s = ::accept4(tcp_, nullptr, nullptr, SOCK_CLOEXEC); s >= 0)
                    streams.push_back(s);
            }
            for (size_t i = 3; i < fds.size(); ++i) {
                if (!fds[i].revents)
                    continue;
                if (::recv(fds[i].fd, buffer, sizeof buffer, 0) > 0) {
                    ++queries_;
                    continue;
                }
                ::close(fds[i].fd);
                std::erase(streams, fds[i].fd);
            }
        }
        for (int s : streams)
            ::close(s);
    }

    QTemporaryDir folder_;
    int udp_ = -1;
    int tcp_ = -1;
    int stop_ = -1;
    bool mounted_ = false;
    std::atomic<int> queries_ {0};
    std::thread reader_;
};
