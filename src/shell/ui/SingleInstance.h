#pragma once
// One vgraph per user: the first copy listens on a per-user local socket; a
// later copy asks it to come forward and ends. Other programs may send the
// same socket "2025" to toggle the frame's speed bar.

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace vanto::shell {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString name = defaultName(), QObject* parent = nullptr);

    // The socket name of this user.
    static QString defaultName();

    // True when another copy answered: it has been asked to come forward.
    bool askRunningCopy();
    // Starts listening; false when the socket cannot be made.
    bool listen();

signals:
    void activationRequested();
    void speedBarToggleRequested();

private:
    void readRequest(class QLocalSocket* socket);

    QString m_name;
    QLocalServer m_server;
};

}  // namespace vanto::shell
