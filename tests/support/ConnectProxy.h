#pragma once

#include <QObject>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

// A small HTTP proxy for tests, on 127.0.0.1 only: it answers CONNECT requests
// for targets on this machine (127.0.0.1 or localhost) (in front of the TLS fixture server) by opening a tunnel,
// records each target, and refuses everything else with 403.
class ConnectProxy : public QObject {
    Q_OBJECT
public:
    explicit ConnectProxy(QObject* parent = nullptr);
    ~ConnectProxy() override;

    bool Start();
    quint16 Port() const;
    // "host:port" of every tunnel asked for, in order.
    QStringList Connects() const { return connects_; }

private:
    void Accept();
    void ReadRequest(QTcpSocket* client);

    QTcpServer* server_ = nullptr;
    QStringList connects_;
};
