#pragma once
// The link to the patient-database program: a state machine driven by events
// (timer ticks, the server's answers, the frame's commands), apart from any
// bus or window system. The frame owns one DatabaseLink; a transport carries
// its messages to the server (D-Bus in vgraph, a script in tests) and a host
// gives it the frame's status line, caption, timer and the wait for an
// acknowledgement.
//
// The server is known by an address the transport gives (the unique bus name
// of the process that accepted the initiate); every later message goes to
// that address only.

#include <cstdint>
#include <optional>
#include <string>

namespace vanto {
class Prompter;
}

namespace vanto::shell {

// Acknowledgement statuses of the database program.
namespace link_status {
inline constexpr std::uint32_t Refused = 0x4000;       // an initiate turned down
inline constexpr std::uint32_t DataFound = 0x8001;     // the patient's data follows
inline constexpr std::uint32_t NoChange8002 = 0x8002;  // leaves the last outcome as it was
inline constexpr std::uint32_t NotFound = 0x8003;      // no such patient
inline constexpr std::uint32_t NoChange8004 = 0x8004;  // leaves the last outcome as it was
inline constexpr std::uint32_t NotProcessed = 0;       // a negative acknowledgement
}  // namespace link_status

inline constexpr const char* kDatabaseService = "VANTODDEServer";
inline constexpr const char* kDatabaseTopic = "PatientData";
inline constexpr int kInitiateTimerId = 999;
inline constexpr int kInitiatePeriodMs = 1500;
// An acknowledgement that does not come within this time counts as "not found".
inline constexpr int kAcknowledgeTimeLimitMs = 10000;

inline constexpr const char* kConnectedStatus = "Connected to VANTO-DB-Server.";
inline constexpr const char* kLostStatus = "Lost connection to VANTO-DB-Server.";
inline constexpr const char* kLinkedCaption = "VANTO-DB-Graph";
inline constexpr const char* kUnlinkedCaption = "VANTO-Graph";
inline constexpr const char* kNoPatientDataText = "No patient data found";
inline constexpr const char* kNoPatientDataCaption = "Get patient data";
inline constexpr const char* kTerminatedText = "Connection from VANTO-Graph to VANTO-Database terminated";

// How messages reach the database program.
class DatabaseLinkTransport {
public:
    virtual ~DatabaseLinkTransport() = default;
    // Asks every server of the topic to connect; each answer comes back
    // through DatabaseLink::onInitiateAcknowledged.
    virtual void initiate(const std::string& topic) = 0;
    // Answers a server's refusal or termination. A transport whose replies
    // already close the exchange does nothing here.
    virtual void acknowledge(const std::string& server) = 0;
    // Sends a command; the handle that its acknowledgement will carry, or
    // none when it could not be sent.
    virtual std::optional<std::uint32_t> execute(const std::string& server, const std::string& command) = 0;
    // A saved-record notification; nothing waits for an answer.
    virtual void recordSaved(const std::string& server) = 0;
    virtual void terminate(const std::string& server) = 0;
    // Whether the server is still there.
    virtual bool exists(const std::string& server) = 0;
};

// What the link needs of the frame.
class DatabaseLinkHost {
public:
    virtual ~DatabaseLinkHost() = default;
    // Shows a status-line text and repaints the line at once.
    virtual void showStatus(const std::string& text) = 0;
    virtual void setCaption(const std::string& caption) = 0;
    virtual void startTimer(int id, int periodMs) = 0;
    virtual void stopTimer(int id) = 0;
    // Keeps the program running (events dispatched) until endWait() is
    // called or kAcknowledgeTimeLimitMs have passed.
    virtual void waitForAcknowledge() = 0;
    virtual void endWait() = 0;
};

class DatabaseLink {
public:
    enum class Mode { None, PatientDatabase };
    enum class AwaitedReply { None, Initiate, Execute };

    DatabaseLink(DatabaseLinkTransport& transport, DatabaseLinkHost& host, Prompter& prompter);

    // Frame commands.
    void StartDatabaseLink();
    void EndDatabaseLink();
    // The data request of an analysis; true when the server reported data.
    // The identifier is a copy: the record may go while the request waits.
    bool FetchPatientData(std::string patientIdentifier);
    void NotifyRecordSaved();

    // Events.
    void onTimer(int id);
    void onInitiateAcknowledged(const std::string& server, std::uint32_t status);
    void onExecuteAcknowledged(std::uint32_t handle, std::uint32_t status);
    void onData(const std::string& sender);
    void onTerminate(const std::string& sender);

    Mode mode() const { return m_mode; }
    AwaitedReply awaitedReply() const { return m_awaited; }
    const std::string& server() const { return m_server; }
    bool connected() const { return m_connected; }
    bool linkMade() const { return m_linkMade; }
    bool patientDataFound() const { return m_patientDataFound; }
    bool waiting() const { return m_waiting; }
    const std::string& commandBuffer() const { return m_command; }

private:
    // Sends "[command(...)]"; false when it could not be sent.
    bool SendExecute(const std::string& command);
    void stopWaiting();

    DatabaseLinkTransport& m_transport;
    DatabaseLinkHost& m_host;
    Prompter& m_prompter;

    Mode m_mode = Mode::None;
    AwaitedReply m_awaited = AwaitedReply::None;
    std::string m_server;  // empty while there is none
    bool m_connected = false;
    bool m_linkMade = false;
    bool m_patientDataFound = false;
    bool m_waiting = false;
    bool m_timerRunning = false;
    bool m_ended = false;
    std::optional<std::uint32_t> m_pendingHandle;
    std::string m_command;
};

// Why a patient identifier cannot be carried by the data request, or none
// when it can: brackets would end the command early and let the rest of the
// identifier pass as a command of its own.
std::optional<std::string> unsendableIdentifierReason(const std::string& identifier);

}  // namespace vanto::shell
