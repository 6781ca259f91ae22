#pragma once

#include <QHostAddress>
#include <QObject>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

// A small HTTP proxy for tests, on a loopback address (127.0.0.1 unless
// told ::1): it answers CONNECT requests
// for targets on this machine (127.0.0.1 or localhost) (in front of the TLS fixture server) by opening a tunnel,
// records each target, and refuses everything else with 403.
class ConnectProxy : public QObject {
    Q_OBJECT
public:
    explicit ConnectProxy(QObject* parent = nullptr);
    ~ConnectProxy() override;

    bool Start(const QHostAddress& address = QHostAddress(QHostAddress::LocalHost));
    quint16 Port() const;
    // "host:port" of every tunnel asked for, in order.
    QStringList Connects() const { return connects_; }
    // Every connection made to the proxy, whatever was spoken on it.
    int Accepted() const { return accepted_; }

private:
    void Accept();
    void ReadRequest(QTcpSocket* client);

    QTcpServer* server_ = nullptr;
    QStringList connects_;
    int accepted_ = 0;
};
