/*
 * Qt's event loop accepts clients and gathers each request head until its blank line, then the
 * request takes one of three ways. A target that is refused gets 403 and a close. If an endless
 * answer has been set, the connection is handed to a thread that writes it with blocking sends.
 * Otherwise a second socket to the loopback port is opened and bytes are passed both ways until
 * either side closes.
 */
#include "ConnectProxy.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

ConnectProxy::ConnectProxy(QObject* parent)
    : QObject(parent)
    , server_(new QTcpServer(this))
{
    connect(server_, &QTcpServer::newConnection, this, &ConnectProxy::Accept);
}

ConnectProxy::~ConnectProxy()
{
    // Set before the joins: each thread looks at it between sends, so a long answer ends early.
    stopping_ = true;
    for (std::thread& t : answering_)
        t.join();
}

bool ConnectProxy::Start(const QHostAddress& address)
{
    // Port 0 lets the system pick a free port, which Port() gives once this has succeeded.
    return server_->listen(address, 0);
}

quint16 ConnectProxy::Port() const
{
    return server_->serverPort();
}

void ConnectProxy::AnswerEndlessly(const QByteArray& head, const QByteArray& piece, std::chrono::milliseconds lasting)
{
    endlessHead_ = head;
    // Fills blocks of up to 64 KiB to save calls: a piece of 1000 bytes is repeated 65 times, a
    // larger one than 64 KiB goes once. The inner qMax keeps an empty piece from dividing by zero.
    endlessPiece_ = piece.repeated(qMax<qsizetype>(1, 64 * 1024 / qMax<qsizetype>(1, piece.size())));
    endlessFor_ = lasting;
}

void ConnectProxy::Accept()
{
    while (QTcpSocket* client = server_->nextPendingConnection()) {
        ++accepted_;
        client->setParent(this);
        connect(client, &QTcpSocket::readyRead, this, [this, client] { ReadRequest(client); });
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
    }
}

void ConnectProxy::ReadRequest(QTcpSocket* client)
{
    // Until the tunnel is open, the request head is gathered in a property.
    QByteArray head = client->property("head").toByteArray() + client->readAll();
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0) {
        client->setProperty("head", head);
        return;
    }
    disconnect(client, &QTcpSocket::readyRead, this, nullptr);
    const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
    const QByteArray target = words.size() >= 2 ? words.at(1) : QByteArray();
    const qsizetype colon = target.lastIndexOf(':');
    const QByteArray host = colon > 0 ? target.left(colon) : QByteArray();
    // "localhost:8443" gives port 8443; text that is no number, or one above 65535, gives 0 and is
    // refused below.
    const quint16 port = colon > 0 ? target.mid(colon + 1).toUShort() : 0;
    if (words.value(0) != "CONNECT" || (host != "127.0.0.1" && host != "localhost") || port == 0) {
        client->write("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n");
        client->disconnectFromHost();
        return;
    }
    connects_ << QString::fromLatin1(target);
    if (!endlessHead_.isEmpty()) {
        // The connection leaves Qt for a blocking descriptor of its own.
        const int fd = ::dup(int(client->socketDescriptor()));
        // Closes only Qt's descriptor; the duplicate keeps the connection open.
        client->abort();
        if (fd < 0)
            return;
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        const timeval patience {0, 100 * 1000}; // to look at the clock while the client reads nothing
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
        answering_.emplace_back([this, fd, head = endlessHead_, block = endlessPiece_,
                                 until = QDeadlineTimer(endlessFor_)] {
            ::send(fd, head.constData(), size_t(head.size()), MSG_NOSIGNAL);
            while (!stopping_ && !until.hasExpired()) {
                // EAGAIN means only that the send timed out, so the loop looks at the clock and
                // tries again.
                if (::send(fd, block.constData(), size_t(block.size()), MSG_NOSIGNAL) < 0 && errno != EAGAIN)
                    break;
            }
            ::close(fd);
        });
        return;
    }
    auto* upstream = new QTcpSocket(client);
    const QByteArray early = head.mid(end + 4);
    connect(upstream, &QTcpSocket::connected, client, [client, upstream, early] {
        client->write("HTTP/1.1 200 Connection established\r\n\r\n");
        if (!early.isEmpty())
            upstream->write(early);
        connect(client, &QTcpSocket::readyRead, upstream, [client, upstream] { upstream->write(client->readAll()); });
        connect(upstream, &QTcpSocket::readyRead, client, [client, upstream] { client->write(upstream->readAll()); });
        // Bytes that came while the upstream was connecting raised readyRead before anything
        // forwarded it, so they are sent here, after the early ones.
        if (client->bytesAvailable() > 0)
            upstream->write(client->readAll());
    });
    connect(upstream, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
    connect(client, &QTcpSocket::disconnected, upstream, &QTcpSocket::disconnectFromHost);
    connect(upstream, &QTcpSocket::errorOccurred, client, [client] { client->disconnectFromHost(); });
    upstream->connectToHost(QHostAddress::LocalHost, port);
}
