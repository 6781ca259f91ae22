#include "ConnectProxy.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

ConnectProxy::ConnectProxy(QObject* parent)
    : QObject(parent)
    , server_(new QTcpServer(this))
{
    connect(server_, &QTcpServer::newConnection, this, &ConnectProxy::Accept);
}

ConnectProxy::~ConnectProxy() = default;

bool ConnectProxy::Start(const QHostAddress& address)
{
    return server_->listen(address, 0);
}

quint16 ConnectProxy::Port() const
{
    return server_->serverPort();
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
    const quint16 port = colon > 0 ? target.mid(colon + 1).toUShort() : 0;
    if (words.value(0) != "CONNECT" || (host != "127.0.0.1" && host != "localhost") || port == 0) {
        client->write("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n");
        client->disconnectFromHost();
        return;
    }
    connects_ << QString::fromLatin1(target);
    auto* upstream = new QTcpSocket(client);
    const QByteArray early = head.mid(end + 4);
    connect(upstream, &QTcpSocket::connected, client, [client, upstream, early] {
        client->write("HTTP/1.1 200 Connection established\r\n\r\n");
        if (!early.isEmpty())
            upstream->write(early);
        connect(client, &QTcpSocket::readyRead, upstream, [client, upstream] { upstream->write(client->readAll()); });
        connect(upstream, &QTcpSocket::readyRead, client, [client, upstream] { client->write(upstream->readAll()); });
        if (client->bytesAvailable() > 0)
            upstream->write(client->readAll());
    });
    connect(upstream, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
    connect(client, &QTcpSocket::disconnected, upstream, &QTcpSocket::disconnectFromHost);
    connect(upstream, &QTcpSocket::errorOccurred, client, [client] { client->disconnectFromHost(); });
    upstream->connectToHost(QHostAddress::LocalHost, port);
}
