#pragma once
// A session bus of a test's own, started with dbus-run-session and ended
// with the test, and the reference patient database serving on it.

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QThread>
#include <memory>

namespace vanto::testing {

class PrivateSessionBus {
public:
    PrivateSessionBus() {
        // The shell prints the bus address and then lives as long as its input is open.
        m_session.start("dbus-run-session",
                        {"--", "sh", "-c", "echo \"$DBUS_SESSION_BUS_ADDRESS\"; exec cat >/dev/null"});
        if (!m_session.waitForStarted(5000)) {
            m_problem = "dbus-run-session cannot be started: " + m_session.errorString();
            return;
        }
        if (!m_session.waitForReadyRead(5000) && !m_session.canReadLine()) {
            m_problem = "dbus-run-session printed no bus address";
            return;
        }
        m_address = QString::fromUtf8(m_session.readLine()).trimmed();
        if (m_address.isEmpty()) {
            m_problem = "dbus-run-session printed no bus address";
        }
    }
    ~PrivateSessionBus() {
        m_session.closeWriteChannel();
        if (!m_session.waitForFinished(5000)) {
            m_session.kill();
            m_session.waitForFinished(2000);
        }
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Empty when the bus runs; else why it does not.
    const QString& problem() const { return m_problem; }
    const QString& address() const { return m_address; }

    // A connection of this process to the bus, under a name of its own.
    QDBusConnection connect(const QString& name) const {
        return QDBusConnection::connectToBus(m_address, name);
    }

    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DBUS_SESSION_BUS_ADDRESS", m_address);
        return environment;
    }

private:
    QProcess m_session;
    QString m_address;
    QString m_problem;
};

// `vanto-patientdb serve` on the bus, with the database file given.
class PatientDatabaseService {
public:
    PatientDatabaseService(const PrivateSessionBus& bus, const QString& program, const QString& database) {
        m_process.setProcessEnvironment(bus.environment());
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(program, {"serve", "--db", database});
    }
    ~PatientDatabaseService() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Waits until the service printed a line holding `text`; true when it did.
    bool waitForLine(const QString& text, int timeoutMs = 5000) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            m_output += QString::fromUtf8(m_process.readAllStandardOutput());
            if (m_output.contains(text)) {
                return true;
            }
            if (m_process.state() == QProcess::NotRunning) {
                return false;
            }
            m_process.waitForReadyRead(50);
        }
        return false;
    }
    // Everything printed so far.
    QString output() {
        m_output += QString::fromUtf8(m_process.readAllStandardOutput());
        return m_output;
    }
    // Stops the service as a stop signal does; false when it did not end.
    bool stop() {
        m_process.terminate();
        return m_process.waitForFinished(5000);
    }
    void kill() {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    QProcess& process() { return m_process; }

private:
    QProcess m_process;
    QString m_output;
};

}  // namespace vanto::testing
