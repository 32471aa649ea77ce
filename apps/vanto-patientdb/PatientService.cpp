/*
 * Answers D-Bus calls about patients and keeps the set of callers that have opened a conversation.
 * Initiate puts the caller's bus name in m_clients, Execute and RecordSaved act only for names in
 * that set, and Terminate or stop takes them out. Execute turns the command text into an
 * identifier, looks it up in the store and sends the row as a signal to that one caller. The slots
 * read the caller from message(), so they have to be called over the bus.
 */
#include "PatientService.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <iostream>

#include "ServiceCommand.h"

namespace vanto::patientdb {

namespace {

constexpr uint kAccepted = 0x8000;
constexpr uint kRefused = 0x4000;
constexpr uint kDataFound = 0x8001;
constexpr uint kNotFound = 0x8003;
constexpr uint kNotProcessed = 0;

// One line per event on standard output, for the person who runs the service.
void report(const QString& line) {
    std::cout << line.toStdString() << std::endl;
}

}  // namespace

PatientService::PatientService(PatientStore& store, QDBusConnection bus, QObject* parent)
    : QObject(parent), m_store(store), m_bus(std::move(bus)) {}

// The object is registered before the name is taken, so a client that sees the name appear already
// finds the object behind it.
bool PatientService::start(QString& error) {
    if (!m_bus.isConnected()) {
        error = "no session bus: " + m_bus.lastError().message();
        return false;
    }
    if (!m_bus.registerObject(kObjectPath, this,
                              QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals)) {
        error = "cannot register " + QString(kObjectPath);
        return false;
    }
    // DontQueueService makes a taken name fail at once instead of waiting for its owner to go, and
    // DontAllowReplacement keeps a later program from taking it over.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        m_bus.interface()->registerService(kServiceName, QDBusConnectionInterface::DontQueueService,
                                           QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        error = QString(kServiceName) + " is already owned by another program";
        return false;
    }
    report("serving " + QString(kServiceName));
    return true;
}

void PatientService::stop() {
    for (const QString& client : std::as_const(m_clients)) {
        sendTo(client, "Terminated");
        report("terminated " + client);
    }
    m_clients.clear();
    // A call that waits for its answer also sends everything queued before it.
    m_bus.interface()->unregisterService(kServiceName);
    m_bus.unregisterObject(kObjectPath);
}

uint PatientService::Initiate(const QString& topic) {
    const QString client = message().service();
    if (topic != "PatientData") {
        report("refused " + client + " topic " + topic);
        return kRefused;
    }
    // The set holds a caller once however often it initiates, so a single Terminate ends the
    // conversation.
    m_clients.insert(client);
    report("connected " + client);
    return kAccepted;
}

uint PatientService::Execute(const QString& command) {
    const QString client = message().service();
    if (!m_clients.contains(client)) {
        report("execute from " + client + " without a conversation refused");
        return kNotProcessed;
    }
    const std::optional<std::string> identifier = parseTableRequest(command.toStdString());
    if (!identifier) {
        report("execute from " + client + " not understood");
        return kNotProcessed;
    }
    const std::optional<Patient> patient = m_store.find(*identifier);
    if (!patient) {
        report("tbl(01," + QString::fromStdString(*identifier) + ") for " + client + ": not found");
        return kNotFound;
    }
    report("tbl(01," + QString::fromStdString(*identifier) + ") for " + client + ": found");
    // The acknowledgement goes first, the row after it.
    QDBusMessage ack = message().createReply(QVariantList{kDataFound});
    // With the delayed reply set, Qt does not send the return value itself, so the caller gets one
    // reply, the one sent here. The earlier returns in this slot are sent by Qt as usual.
    setDelayedReply(true);
    m_bus.send(ack);
    sendTo(client, "Data", {QByteArray::fromStdString(patientRow(*patient))});
    return kDataFound;
}

void PatientService::RecordSaved() {
    const QString client = message().service();
    if (!m_clients.contains(client)) {
        return;
    }
    m_store.addSavedRecord(client.toStdString());
    report("record saved by " + client);
}

void PatientService::Terminate() {
    const QString client = message().service();
    // remove is true only if the name was in the set, so a repeated or stray Terminate reports
    // nothing.
    if (m_clients.remove(client)) {
        report("disconnected " + client);
    }
}

void PatientService::sendTo(const QString& client, const QString& signal, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createTargetedSignal(client, kObjectPath, kInterfaceName, signal);
    message.setArguments(arguments);
    m_bus.send(message);
}

}  // namespace vanto::patientdb
