#pragma once

#include <QByteArray>
#include <QLocalSocket>
#include <QString>

#include <algorithm>
#include <memory>
#include <vector>

// Peers of the running copy's socket that connect and then send no more than
// `sent` (nothing: a start that says nothing; a message's header: a start
// that stalls half way), as a script gone wrong or a hostile program of the
// user's would. Each holds one of the places the running copy serves until it
// drops them.
class IdlePeers {
public:
    IdlePeers(const QString& socketPath, int count, const QByteArray& sent = {})
    {
        for (int i = 0; i < count; ++i) {
            auto socket = std::make_unique<QLocalSocket>();
            socket->connectToServer(socketPath);
            if (socket->waitForConnected(2000)) {
                ++m_connected;
                if (!sent.isEmpty()) {
                    socket->write(sent);
                    socket->flush();
                }
            }
            m_sockets.push_back(std::move(socket));
        }
    }
    IdlePeers(const IdlePeers&) = delete;
    IdlePeers& operator=(const IdlePeers&) = delete;

    // Whether every one of them reached the socket.
    bool AllConnected() const { return m_connected == m_sockets.size(); }
    // How many the running copy has not closed yet.
    qsizetype StillOpen() const
    {
        return std::count_if(m_sockets.begin(), m_sockets.end(),
                             [](const auto& s) { return s->state() == QLocalSocket::ConnectedState; });
    }
    void Close() { m_sockets.clear(); }

private:
    std::vector<std::unique_ptr<QLocalSocket>> m_sockets;
    size_t m_connected = 0;
};
