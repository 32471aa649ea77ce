#pragma once
// The patient-database link over D-Bus: the transport that carries the
// link's messages to the owner of org.vanto.VANTODDEServer, and the session
// that gives the link its timer and its wait for an acknowledgement. The
// frame only supplies the status line and the caption.

#include <QDBusConnection>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/DatabaseLink.h"

class QDBusMessage;
class QDBusServiceWatcher;

namespace vanto::shell {

inline constexpr const char* kDatabaseBusName = "org.vanto.VANTODDEServer";
inline constexpr const char* kDatabaseObjectPath = "/PatientData";
inline constexpr const char* kDatabaseInterface = "org.vanto.PatientData";

class DatabaseLinkBus : public QObject, public DatabaseLinkTransport {
    Q_OBJECT
public:
    explicit DatabaseLinkBus(QDBusConnection bus, QObject* parent = nullptr);
    ~DatabaseLinkBus() override;

    // The link that receives the server's answers.
    void setLink(DatabaseLink* link) { m_link = link; }

    void initiate(const std::string& topic) override;
    // Each D-Bus reply already closes its exchange: nothing to send.
    void acknowledge(const std::string&) override {}
    std::optional<std::uint32_t> execute(const std::string& server, const std::string& command) override;
    void recordSaved(const std::string& server) override;
    void terminate(const std::string& server) override;
    bool exists(const std::string& server) override;

private slots:
    void onTerminated(const QDBusMessage& message);
    void onData(const QDBusMessage& message);
    void onOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);

private:
    QDBusConnection m_bus;
    DatabaseLink* m_link = nullptr;
    QDBusServiceWatcher* m_watcher = nullptr;
    bool m_initiatePending = false;
    std::uint32_t m_lastHandle = 0;
};

class DatabaseLinkSession : public QObject, public DatabaseLinkHost {
    Q_OBJECT
public:
    DatabaseLinkSession(Prompter& prompter, QDBusConnection bus = QDBusConnection::sessionBus(),
                        QObject* parent = nullptr);
    ~DatabaseLinkSession() override;

    DatabaseLink& link() { return m_link; }
    // How long a request waits for its acknowledgement; tests shorten it.
    void setAcknowledgeTimeLimit(int milliseconds) { m_timeLimitMs = milliseconds; }

    // What the frame shows; both are set by the frame.
    std::function<void(const std::string&)> statusText;
    std::function<void(const std::string&)> caption;

    void showStatus(const std::string& text) override;
    void setCaption(const std::string& text) override;
    void startTimer(int id, int periodMs) override;
    void stopTimer(int id) override;
    void waitForAcknowledge() override;
    void endWait() override;

private:
    DatabaseLinkBus m_bus;
    DatabaseLink m_link;
    QTimer m_timer;
    std::vector<QEventLoop*> m_waits;
    int m_timeLimitMs = kAcknowledgeTimeLimitMs;
};

}  // namespace vanto::shell
