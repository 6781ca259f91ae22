/*
 * Resolves a host name on a detached thread and reports back through an event descriptor watched
 * by a socket notifier. Start creates the shared state, takes a place in the process-wide count
 * and launches Run. Run stores addresses or a failure text under the mutex, then writes to the
 * descriptor, which wakes the notifier and calls `done`. The thread and the look-up each hold the
 * shared state, so either may end first.
 */
#include "core/HostLookup.h"

#include <QSocketNotifier>

#include <atomic>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

std::atomic<int> running {0};

} // namespace

// What the thread and the connection share; whichever lets go last closes
// the event descriptor, so the thread never writes to one reused meanwhile.
struct HostLookup::Shared {
    ~Shared()
    {
        if (signal >= 0)
            ::close(signal);
    }
    int signal = -1;
    QByteArray host;
    mutable std::mutex mutex;
    QList<QByteArray> addresses;
    QString failure;
};

std::unique_ptr<HostLookup> HostLookup::Start(const QByteArray& host, QObject* context, std::function<void()> done,
                                              QString* refusal)
{
    auto shared = std::make_shared<Shared>();
    shared->host = host;
    shared->signal = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (shared->signal < 0) {
        *refusal = QString::fromLocal8Bit(std::strerror(errno));
        return nullptr;
    }
    // fetch_add returns the count before the addition: with 7 running this thread becomes the
    // eighth, with 8 the place is given back. Adding first keeps two simultaneous calls from both
    // taking the last place.
    if (running.fetch_add(1) >= kMostRunning) {
        running.fetch_sub(1);
        *refusal = QStringLiteral("%1 earlier look-ups have not ended yet.").arg(kMostRunning);
        return nullptr;
    }
    // The thread constructor throws when no thread can be created; Run has not begun then, so the
    // place is returned here.
    try {
        std::thread([shared] {
            Run(shared);
            running.fetch_sub(1);
        }).detach();
    } catch (const std::system_error& e) {
        running.fetch_sub(1);
        *refusal = QString::fromLocal8Bit(e.what());
        return nullptr;
    }
    std::unique_ptr<HostLookup> lookup(new HostLookup);
    lookup->shared_ = shared;
    lookup->notifier_ = new QSocketNotifier(shared->signal, QSocketNotifier::Read);
    QObject::connect(lookup->notifier_, &QSocketNotifier::activated, context, [notifier = lookup->notifier_, done] {
        // The descriptor is never read and stays readable, so an enabled notifier would fire again
        // and again.
        notifier->setEnabled(false);
        done();
    });
    return lookup;
}

// The notifier is disabled before the members go, because releasing `shared_` may close the
// descriptor it watches.
HostLookup::~HostLookup()
{
    // `done` may be what destroys the look-up, from inside the notifier's signal.
    notifier_->setEnabled(false);
    notifier_->deleteLater();
}

QList<QByteArray> HostLookup::Addresses() const
{
    std::lock_guard lock(shared_->mutex);
    return shared_->addresses;
}

QString HostLookup::Failure() const
{
    std::lock_guard lock(shared_->mutex);
    return shared_->failure;
}

int HostLookup::Running()
{
    return running.load();
}

void HostLookup::Run(const std::shared_ptr<Shared>& shared)
{
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type the resolver may list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // The blocking call runs outside the lock, so Addresses and Failure don't wait for the
    // resolver.
    const int rc = ::getaddrinfo(shared->host.constData(), nullptr, &hints, &found);
    {
        std::lock_guard lock(shared->mutex);
        if (rc != 0) {
            shared->failure = QString::fromLocal8Bit(::gai_strerror(rc));
        } else {
            for (const addrinfo* a = found; a; a = a->ai_next) {
                char text[INET6_ADDRSTRLEN] = {};
                if (a->ai_family == AF_INET) {
                    ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr, text,
                                sizeof text);
                    shared->addresses << QByteArray(text);
                } else if (a->ai_family == AF_INET6) {
                    ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(a->ai_addr)->sin6_addr, text,
                                sizeof text);
                    // Brackets keep the colons apart from a port that may follow: ::1 becomes
                    // [::1].
                    shared->addresses << '[' + QByteArray(text) + ']';
                }
            }
            if (shared->addresses.isEmpty())
                shared->failure = QStringLiteral("no address");
        }
    }
    if (found)
        ::freeaddrinfo(found);
    // Written after the results are stored, so `done` finds them complete.
    const eventfd_t one = 1;
    (void)::write(shared->signal, &one, sizeof one);
}
