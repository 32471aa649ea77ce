#include "shell/DatabaseLink.h"

#include "platform/Prompter.h"

namespace vanto::shell {

DatabaseLink::DatabaseLink(DatabaseLinkTransport& transport, DatabaseLinkHost& host, Prompter& prompter)
    : m_transport(transport), m_host(host), m_prompter(prompter) {}

void DatabaseLink::StartDatabaseLink() {
    m_mode = Mode::PatientDatabase;
    m_ended = false;
    m_awaited = AwaitedReply::Initiate;
    m_host.startTimer(kInitiateTimerId, kInitiatePeriodMs);
    m_timerRunning = true;
}

void DatabaseLink::onTimer(int id) {
    if (id != kInitiateTimerId || !m_timerRunning) {
        return;
    }
    if (m_server.empty()) {
        m_awaited = AwaitedReply::Initiate;
        m_transport.initiate(kDatabaseTopic);
    }
    // A transport may answer during the send; then the search is over.
    if (!m_server.empty() && m_timerRunning) {
        m_host.stopTimer(kInitiateTimerId);
        m_timerRunning = false;
    }
}

void DatabaseLink::onInitiateAcknowledged(const std::string& server, std::uint32_t status) {
    // A late answer must not disturb a command that waits for its own, nor
    // connect a frame that has closed since the broadcast.
    if (m_awaited != AwaitedReply::Initiate || m_ended) {
        return;
    }
    m_awaited = AwaitedReply::None;
    if (!m_server.empty() || server.empty()) {
        return;
    }
    if (status == link_status::Refused) {
        m_transport.acknowledge(server);
        return;
    }
    m_server = server;
    if (m_mode == Mode::PatientDatabase) {
        m_host.showStatus(kConnectedStatus);
        m_linkMade = true;
        m_connected = true;
        m_host.setCaption(kLinkedCaption);
    }
    if (m_timerRunning) {
        m_host.stopTimer(kInitiateTimerId);
        m_timerRunning = false;
    }
}

void DatabaseLink::onExecuteAcknowledged(std::uint32_t handle, std::uint32_t status) {
    // Only the acknowledgement of the command being waited for counts: one
    // that comes after its wait gave up belongs to no request any more.
    if (m_awaited != AwaitedReply::Execute || m_pendingHandle != handle) {
        return;
    }
    m_pendingHandle.reset();
    m_awaited = AwaitedReply::None;
    switch (status) {
        case link_status::DataFound:
            m_patientDataFound = true;
            break;
        case link_status::NoChange8002:
        case link_status::NoChange8004:
            break;
        default:
            m_patientDataFound = false;
            break;
    }
    stopWaiting();
}

void DatabaseLink::onData(const std::string& sender) {
    if (m_server.empty() || sender != m_server) {
        return;
    }
    m_prompter.beep();
    // A server may send the data before it acknowledges the request; the
    // wait for that acknowledgement goes on.
    if (m_awaited != AwaitedReply::Execute) {
        m_awaited = AwaitedReply::None;
    }
}

void DatabaseLink::onTerminate(const std::string& sender) {
    if (!m_connected || m_mode != Mode::PatientDatabase || m_server.empty() || sender != m_server) {
        return;
    }
    m_host.showStatus(kLostStatus);
    m_transport.acknowledge(sender);
    m_server.clear();
    m_connected = false;
    m_host.setCaption(kUnlinkedCaption);
    // A request still waiting can no longer be answered.
    stopWaiting();
    m_prompter.message(kTerminatedText, kUnlinkedCaption, MessageIcon::None);
}

void DatabaseLink::EndDatabaseLink() {
    m_ended = true;
    if (m_timerRunning) {
        m_host.stopTimer(kInitiateTimerId);
        m_timerRunning = false;
    }
    const std::string server = m_server;
    m_server.clear();
    if (m_connected && !server.empty() && m_transport.exists(server)) {
        m_transport.terminate(server);
    }
    m_connected = false;
    stopWaiting();
}

void DatabaseLink::NotifyRecordSaved() {
    if (m_linkMade && !m_server.empty()) {
        m_transport.recordSaved(m_server);
    }
}

bool DatabaseLink::SendExecute(const std::string& command) {
    m_command = "[command(" + command + ")]";
    m_awaited = AwaitedReply::Execute;
    m_pendingHandle = m_server.empty() ? std::nullopt : m_transport.execute(m_server, m_command);
    if (!m_pendingHandle) {
        m_awaited = AwaitedReply::None;
        return false;
    }
    return true;
}

bool DatabaseLink::FetchPatientData(std::string patientIdentifier) {
    // The wait is a nested event loop: a second request from inside it is
    // not sent, so the first keeps its acknowledgement.
    if (m_waiting) {
        return false;
    }
    if (std::optional<std::string> reason = unsendableIdentifierReason(patientIdentifier)) {
        m_host.showStatus(*reason);
        m_patientDataFound = false;
    } else if (!SendExecute("tbl(01," + patientIdentifier + ")")) {
        m_patientDataFound = false;
    } else {
        m_waiting = true;
        m_host.waitForAcknowledge();
        m_waiting = false;
        if (m_pendingHandle) {
            // No acknowledgement in time, the server gone or the frame closing.
            m_pendingHandle.reset();
            m_awaited = AwaitedReply::None;
            m_patientDataFound = false;
        }
    }
    if (!m_patientDataFound && !m_ended) {
        m_prompter.message(kNoPatientDataText, kNoPatientDataCaption, MessageIcon::None);
    }
    return m_patientDataFound;
}

void DatabaseLink::stopWaiting() {
    if (m_waiting) {
        m_waiting = false;
        m_host.endWait();
    }
}

std::optional<std::string> unsendableIdentifierReason(const std::string& identifier) {
    for (const char c : identifier) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '(' || c == ')' || c == '[' || c == ']') {
            return "Patient identifier not sent to VANTO-DB-Server: it holds a bracket.";
        }
        if (byte < 0x20 || byte == 0x7f) {
            return "Patient identifier not sent to VANTO-DB-Server: it holds a control character.";
        }
    }
    return std::nullopt;
}

}  // namespace vanto::shell
