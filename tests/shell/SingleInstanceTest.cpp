// One vgraph per user: a later copy hands over to the running one, a socket
// left behind by a copy that died is taken over, and the speed-bar request
// of other programs reaches the frame.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

#include "shell/ui/SingleInstance.h"

using namespace vanto::shell;

namespace {

// A socket file with no server behind it, as a killed copy leaves it.
bool leaveStaleSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) {
        return false;
    }
    // The braces zero the whole structure, so copying at most one byte less than the size of
    // sun_path leaves the name terminated. A longer path would be cut short.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = path.toLocal8Bit();
    std::strncpy(address.sun_path, name.constData(), sizeof(address.sun_path) - 1);
    // Binding creates the socket file, and closing the descriptor does not remove it. As listen is
    // never called, a later connection finds the file but nobody to accept it.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound && QFile::exists(path);
}

// A failed QVERIFY returns from this helper alone, and the calling test goes on to its own checks.
// Waiting for the bytes to be written keeps the disconnect from overtaking the request.
void send(const QString& name, const QByteArray& request) {
    QLocalSocket socket;
    socket.connectToServer(name);
    QVERIFY(socket.waitForConnected(1000));
    socket.write(request);
    QVERIFY(socket.waitForBytesWritten(1000));
    socket.disconnectFromServer();
}

}  // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

private:
    // One directory serves all the tests, so each test uses a socket name of its own and cannot
    // meet another's server.
    QTemporaryDir m_dir;
    QString socketPath(const char* name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void firstCopyFindsNoneAndListens() {
        SingleInstance first(socketPath("alone"));
        QVERIFY(!first.askRunningCopy());
        QVERIFY(first.listen());
    }

    void secondCopyAsksTheFirstToComeForward() {
        SingleInstance first(socketPath("running"));
        QVERIFY(first.listen());
        QSignalSpy activations(&first, &SingleInstance::activationRequested);
        QSignalSpy toggles(&first, &SingleInstance::speedBarToggleRequested);

        SingleInstance second(socketPath("running"));
        QVERIFY(second.askRunningCopy());
        // Both copies live in this one thread. QTRY_COMPARE keeps the event loop running until the
        // first copy has handled the request, where a plain comparison could come too early.
        QTRY_COMPARE(activations.count(), 1);
        QCOMPARE(toggles.count(), 0);
    }

    void otherRequestsToggleTheSpeedBarOrAreIgnored() {
        SingleInstance first(socketPath("requests"));
        QVERIFY(first.listen());
        QSignalSpy activations(&first, &SingleInstance::activationRequested);
        QSignalSpy toggles(&first, &SingleInstance::speedBarToggleRequested);
        send(socketPath("requests"), "2025\n");
        QTRY_COMPARE(toggles.count(), 1);
        // The unknown line is skipped without dropping the rest of the message: the 2025 after it
        // raises the count from 1 to 2.
        send(socketPath("requests"), "shutdown\n2025\n");
        QTRY_COMPARE(toggles.count(), 2);
        QCOMPARE(activations.count(), 0);
    }

    void staleSocketOfADeadCopyIsTakenOver() {
        const QString path = socketPath("stale");
        QVERIFY(leaveStaleSocket(path));
        SingleInstance restarted(path);
        QVERIFY(!restarted.askRunningCopy());  // nobody answers on it
        QVERIFY(restarted.listen());
        QSignalSpy activations(&restarted, &SingleInstance::activationRequested);
        SingleInstance later(path);
        // Getting an answer on the same path proves that the restarted copy really took over the
        // socket and not just reported success.
        QVERIFY(later.askRunningCopy());
        QTRY_COMPARE(activations.count(), 1);
    }
};

// The moc include after this line is needed because a class with Q_OBJECT is defined in a source
// file, not in a header.
QTEST_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"
