/*
 * Uses a local socket named after the user id to find out whether a copy is already running and to
 * pass it one-line requests, which readRequest() turns into signals. askRunningCopy() has to come
 * first and return false before listen() is called, because listen() may remove an existing socket
 * of that name.
 */
#include "shell/ui/SingleInstance.h"

#include <unistd.h>

#include <QLocalSocket>

namespace vanto::shell {

SingleInstance::SingleInstance(QString name, QObject* parent) : QObject(parent), m_name(std::move(name)) {
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        // One newConnection signal may stand for several waiting clients, so the queue is emptied
        // each time.
        while (QLocalSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString SingleInstance::defaultName() {
    return QString("vanto-vgraph-%1").arg(::getuid());
}

bool SingleInstance::askRunningCopy() {
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(500)) {
        return false;
    }
    socket.write("activate\n");
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen() {
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (m_server.listen(m_name)) {
        return true;
    }
    // A socket left behind by a copy that did not end cleanly.
    QLocalServer::removeServer(m_name);
    return m_server.listen(m_name);
}

void SingleInstance::readRequest(QLocalSocket* socket) {
    // A request that has arrived only in part stays buffered in the socket until its newline
    // comes; unknown lines are dropped.
    while (socket->canReadLine()) {
        const QByteArray request = socket->readLine().trimmed();
        if (request == "activate") {
            emit activationRequested();
        } else if (request == "2025") {
            emit speedBarToggleRequested();
        }
    }
}

}  // namespace vanto::shell
