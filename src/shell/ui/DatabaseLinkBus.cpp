#include "shell/ui/DatabaseLinkBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>

namespace vanto::shell {

namespace {

// The one answer of Initiate and Execute, or none for an error or an answer
// of another shape.
std::optional<std::uint32_t> statusOf(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1 ||
        reply.arguments().front().metaType().id() != QMetaType::UInt) {
        return std::nullopt;
    }
    return reply.arguments().front().toUInt();
}

QDBusMessage callOf(const QString& destination, const char* method) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(destination, kDatabaseObjectPath, kDatabaseInterface, method);
    // The link talks to a program that runs; it never has the bus start one.
    call.setAutoStartService(false);
    return call;
}

}  // namespace

DatabaseLinkBus::DatabaseLinkBus(QDBusConnection bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)) {
    if (!m_bus.isConnected()) {
        return;
    }
    // Signals from any sender reach these slots; the link keeps only those
    // of the server it is connected to.
    m_bus.connect(QString(), kDatabaseObjectPath, kDatabaseInterface, "Terminated", this,
                  SLOT(onTerminated(QDBusMessage)));
    m_bus.connect(QString(), kDatabaseObjectPath, kDatabaseInterface, "Data", this,
                  SLOT(onData(QDBusMessage)));
    m_watcher =
        new QDBusServiceWatcher(kDatabaseBusName, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &DatabaseLinkBus::onOwnerChanged);
}

DatabaseLinkBus::~DatabaseLinkBus() = default;

void DatabaseLinkBus::initiate(const std::string& topic) {
    // A server that is slow to answer is not asked again meanwhile.
    if (!m_bus.isConnected() || m_initiatePending) {
        return;
    }
    QDBusMessage call = callOf(kDatabaseBusName, "Initiate");
    call << QString::fromStdString(topic);
    m_initiatePending = true;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kInitiatePeriodMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        m_initiatePending = false;
        const QDBusMessage reply = finished->reply();
        const std::optional<std::uint32_t> status = statusOf(reply);
        // The reply comes from the unique name of the program that owns the
        // service name: every later call goes to that program only.
        if (status && m_link && reply.service().startsWith(':')) {
            m_link->onInitiateAcknowledged(reply.service().toStdString(), *status);
        }
    });
}

std::optional<std::uint32_t> DatabaseLinkBus::execute(const std::string& server, const std::string& command) {
    if (!m_bus.isConnected() || server.empty()) {
        return std::nullopt;
    }
    QDBusMessage call = callOf(QString::fromStdString(server), "Execute");
    call << QString::fromStdString(command);
    const std::uint32_t handle = ++m_lastHandle;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kAcknowledgeTimeLimitMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, handle](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                // An error (the server gone, no answer in time) is a negative acknowledgement.
                const std::uint32_t status = statusOf(finished->reply()).value_or(link_status::NotProcessed);
                if (m_link) {
                    m_link->onExecuteAcknowledged(handle, status);
                }
            });
    return handle;
}

void DatabaseLinkBus::recordSaved(const std::string& server) {
    if (m_bus.isConnected() && !server.empty()) {
        m_bus.send(callOf(QString::fromStdString(server), "RecordSaved"));
    }
}

void DatabaseLinkBus::terminate(const std::string& server) {
    if (m_bus.isConnected() && !server.empty()) {
        m_bus.send(callOf(QString::fromStdString(server), "Terminate"));
    }
}

bool DatabaseLinkBus::exists(const std::string& server) {
    return m_bus.isConnected() && !server.empty() &&
           m_bus.interface()->isServiceRegistered(QString::fromStdString(server)).value();
}

void DatabaseLinkBus::onTerminated(const QDBusMessage& message) {
    if (m_link) {
        m_link->onTerminate(message.service().toStdString());
    }
}

void DatabaseLinkBus::onData(const QDBusMessage& message) {
    if (m_link) {
        m_link->onData(message.service().toStdString());
    }
}

void DatabaseLinkBus::onOwnerChanged(const QString&, const QString& oldOwner, const QString&) {
    // A server that leaves the bus without a word has ended the conversation all the same.
    if (m_link && !oldOwner.isEmpty()) {
        m_link->onTerminate(oldOwner.toStdString());
    }
}

DatabaseLinkSession::DatabaseLinkSession(Prompter& prompter, QDBusConnection bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)), m_link(m_bus, *this, prompter) {
    m_bus.setLink(&m_link);
    connect(&m_timer, &QTimer::timeout, this, [this] { m_link.onTimer(kInitiateTimerId); });
}

DatabaseLinkSession::~DatabaseLinkSession() {
    m_bus.setLink(nullptr);
    endWait();
}

void DatabaseLinkSession::showStatus(const std::string& text) {
    if (statusText) {
        statusText(text);
    }
}

void DatabaseLinkSession::setCaption(const std::string& text) {
    if (caption) {
        caption(text);
    }
}

void DatabaseLinkSession::startTimer(int, int periodMs) {
    m_timer.start(periodMs);
}

void DatabaseLinkSession::stopTimer(int) {
    m_timer.stop();
}

void DatabaseLinkSession::waitForAcknowledge() {
    QEventLoop loop;
    m_waits.push_back(&loop);
    QTimer::singleShot(m_timeLimitMs, &loop, &QEventLoop::quit);
    // Every event of the program is dispatched meanwhile: it stays usable.
    loop.exec();
    std::erase(m_waits, &loop);
}

void DatabaseLinkSession::endWait() {
    for (QEventLoop* loop : m_waits) {
        loop->quit();
    }
}

}  // namespace vanto::shell
