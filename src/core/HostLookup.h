#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QObject;
class QSocketNotifier;

// The name look-up of the web connection's transport, on a thread of its own
// that nobody ever waits for. The C library's resolver cannot be interrupted:
// a DNS server that never answers (a captive portal, a dead router) holds it
// for as long as its own time-outs say, up to minutes. Dropping a look-up
// returns at once and leaves its thread to end on its own, which it does when
// the resolver gives up; the result then goes nowhere.
//
// Left-behind threads are counted over the whole process: while kMostRunning
// are still running, no further look-up starts, so a network that never
// answers cannot pile them up however often requests are started and ended.
class HostLookup {
public:
    static constexpr int kMostRunning = 8;

    // Starts looking up `host` (an ASCII name, as a URL holds it); `done` runs
    // on the calling thread's event loop once the answer is in, unless the
    // look-up has been destroyed first. Null, with `refusal` set to why,
    // when it cannot start.
    static std::unique_ptr<HostLookup> Start(const QByteArray& host, QObject* context, std::function<void()> done,
                                             QString* refusal);
    // Drops the look-up without waiting for its thread.
    ~HostLookup();
    HostLookup(const HostLookup&) = delete;
    HostLookup& operator=(const HostLookup&) = delete;

    // Once done: the addresses in the resolver's order (IPv6 ones in
    // brackets), or none with the resolver's reason.
    QList<QByteArray> Addresses() const;
    QString Failure() const;

    // The look-up threads of this process still running, left behind or not.
    static int Running();

private:
    struct Shared;
    HostLookup() = default;
    // The thread's work: the resolver's answer into `shared`, then the signal.
    static void Run(const std::shared_ptr<Shared>& shared);

    std::shared_ptr<Shared> shared_;
    QSocketNotifier* notifier_ = nullptr;
};
