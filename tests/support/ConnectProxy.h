#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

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

    // From now on every CONNECT is answered with `head`, then `piece` again
    // and again as fast as the client takes it, for `lasting`; then the
    // connection closes, so that a test that goes wrong still ends. The
    // answer goes out from a thread of its own, as from a proxy on another
    // machine: it never waits for the client's thread to turn.
    void AnswerEndlessly(const QByteArray& head, const QByteArray& piece, std::chrono::milliseconds lasting);

private:
    void Accept();
    void ReadRequest(QTcpSocket* client);

    QTcpServer* server_ = nullptr;
    QStringList connects_;
    int accepted_ = 0;
    QByteArray endlessHead_;
    QByteArray endlessPiece_;
    std::chrono::milliseconds endlessFor_ {0};
    std::vector<std::thread> answering_;
    std::atomic<bool> stopping_ {false};
};
