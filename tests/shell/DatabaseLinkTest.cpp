/*
 * Tests the database link's logic with no bus, clock or window. One bench class stands in for both
 * the transport and the frame: what the link does is logged in order, and what the server would
 * say is fed back through the link's own handlers. Ticks happen only when a test calls onTimer,
 * and a waiting request lasts as long as the duringWait function runs. Tests usually connect,
 * clear the log, act, and compare the whole log, so an extra or misplaced effect fails as well as
 * a lacking one. Message boxes need an answer queued beforehand.
 */
#include "shell/DatabaseLink.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/ScriptedPrompter.h"

namespace vanto::shell {
namespace {

using Kind = ScriptedPrompter::CallKind;

// Transport and frame in one: every message and every effect on the frame is
// logged in order, and the server's answers are scripted.
class LinkBench : public DatabaseLinkTransport, public DatabaseLinkHost {
public:
    // The bench passes itself twice, as transport and as host. prompter is declared above link so
    // that it is already built when link receives it.
    LinkBench() : link(*this, *this, prompter) {}

    // What the server answers to the next initiates: a status, or nothing.
    std::vector<std::optional<std::uint32_t>> initiateAnswers;
    // Whether the transport answers during the send (as a broadcast does) or later.
    bool answerDuringSend = true;
    // What happens while a request waits; nothing = the time limit passes.
    std::function<void()> duringWait;
    // What exists() answers for any name; false plays a server that went away without terminating.
    bool serverExists = true;
    // When set, a command is logged but yields no handle, and lastHandle stays as it was.
    bool executeFails = false;

    std::vector<std::string> log;
    // Handle of the latest command sent. It is raised before it is returned, so the first request
    // gets 1 and the second 2.
    std::uint32_t lastHandle = 0;
    ScriptedPrompter prompter;
    DatabaseLink link;

    // Uses up one scripted answer per broadcast. With {nullopt, 0} the first tick stays unanswered
    // and the second is accepted; an empty list means that nobody answers.
    void initiate(const std::string& topic) override {
        log.push_back("initiate " + topic);
        if (initiateAnswers.empty()) {
            return;
        }
        // The answer is taken off the list before the link is called, since that call runs inside
        // the link's own send.
        const std::optional<std::uint32_t> answer = initiateAnswers.front();
        initiateAnswers.erase(initiateAnswers.begin());
        if (answer && answerDuringSend) {
            // This re-enters the link before its initiate call has returned, so the link must be
            // ready for the answer before it sends.
            link.onInitiateAcknowledged(":1.7", *answer);
        } else if (answer) {
            laterAnswer = answer;
        }
    }
    void acknowledge(const std::string& server) override { log.push_back("ack " + server); }
    std::optional<std::uint32_t> execute(const std::string& server, const std::string& command) override {
        log.push_back("execute " + server + " " + command);
        if (executeFails) {
            return std::nullopt;
        }
        return ++lastHandle;
    }
    void recordSaved(const std::string& server) override { log.push_back("saved " + server); }
    void terminate(const std::string& server) override { log.push_back("terminate " + server); }
    bool exists(const std::string&) override { return serverExists; }

    void showStatus(const std::string& text) override { log.push_back("status " + text); }
    void setCaption(const std::string& caption) override { log.push_back("caption " + caption); }
    void startTimer(int id, int periodMs) override {
        log.push_back("start timer " + std::to_string(id) + " " + std::to_string(periodMs));
    }
    void stopTimer(int id) override { log.push_back("stop timer " + std::to_string(id)); }
    // Returning is what ends the wait here. With no duringWait it returns at once without an
    // acknowledgement, which the link sees as the time limit passing.
    void waitForAcknowledge() override {
        log.push_back("wait");
        if (duringWait) {
            duringWait();
        }
    }
    // Only logged: it shows that the link asked for the wait to end, while the wait itself ends
    // when duringWait returns.
    void endWait() override { log.push_back("end wait"); }

    // Does nothing when no answer was held back, so a test can call it after each tick in both
    // answer modes.
    void deliverLaterAnswer() {
        if (laterAnswer) {
            link.onInitiateAcknowledged(":1.7", *laterAnswer);
            laterAnswer.reset();
        }
    }
    // Started and connected at the first tick; the log starts empty.
    void connect() {
        // Replaces whatever answers were scripted before.
        initiateAnswers = {0u};
        link.StartDatabaseLink();
        link.onTimer(kInitiateTimerId);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(link.connected());
        log.clear();
    }
    // The server acknowledges the request being waited for.
    std::function<void()> acknowledgeWith(std::uint32_t status) {
        // lastHandle is read when the function runs, not when it is made. By then the request has
        // been sent and has its handle; a value copied here would belong to the request before.
        return [this, status] { link.onExecuteAcknowledged(lastHandle, status); };
    }

private:
    std::optional<std::uint32_t> laterAnswer;
};

// The order matters, as the logs are compared line by line. Timer 999 is the search timer, which
// stops only once a server has accepted.
const std::vector<std::string> kConnectedEffects = {"status Connected to VANTO-DB-Server.",
                                                    "caption VANTO-DB-Graph", "stop timer 999"};

// Runs the same search twice, because an answer may arrive while the broadcast is still being sent
// or after it. Both must end with the same effects in the same order.
TEST(DatabaseLinkTest, SearchesEveryTickUntilAServerAcceptsThenStops) {
    for (const bool duringSend : {true, false}) {
        SCOPED_TRACE(duringSend ? "answer during the send" : "answer after the send");
        LinkBench bench;
        bench.answerDuringSend = duringSend;
        bench.initiateAnswers = {std::nullopt, 0u};
        bench.link.StartDatabaseLink();
        // Starting only sets the timer; the first broadcast waits for the first tick.
        EXPECT_EQ(bench.log, std::vector<std::string>{"start timer 999 1500"});
        EXPECT_EQ(bench.link.awaitedReply(), DatabaseLink::AwaitedReply::Initiate);

        bench.log.clear();
        bench.link.onTimer(kInitiateTimerId);  // nobody answers
        bench.deliverLaterAnswer();
        EXPECT_EQ(bench.log, std::vector<std::string>{"initiate PatientData"});
        EXPECT_FALSE(bench.link.connected());

        bench.log.clear();
        bench.link.onTimer(kInitiateTimerId);  // accepted at the second broadcast
        bench.deliverLaterAnswer();
        std::vector<std::string> expected = {"initiate PatientData"};
        expected.insert(expected.end(), kConnectedEffects.begin(), kConnectedEffects.end());
        EXPECT_EQ(bench.log, expected);
        EXPECT_TRUE(bench.link.connected());
        EXPECT_TRUE(bench.link.linkMade());
        EXPECT_EQ(bench.link.server(), ":1.7");
        EXPECT_EQ(bench.link.awaitedReply(), DatabaseLink::AwaitedReply::None);

        bench.log.clear();
        bench.link.onTimer(kInitiateTimerId);  // a tick already queued does nothing
        bench.link.onTimer(5);                 // nor does another timer
        EXPECT_TRUE(bench.log.empty());
        EXPECT_TRUE(bench.prompter.calls.empty());
    }
}

TEST(DatabaseLinkTest, RefusedInitiateIsAcknowledgedAndALaterOneStillConnects) {
    LinkBench bench;
    bench.initiateAnswers = {link_status::Refused, 0x1234u};
    bench.link.StartDatabaseLink();
    bench.log.clear();
    bench.link.onTimer(kInitiateTimerId);
    // The refusal is acknowledged to its sender and the server is not kept. No "stop timer" is
    // logged, so the search goes on.
    EXPECT_EQ(bench.log, (std::vector<std::string>{"initiate PatientData", "ack :1.7"}));
    EXPECT_FALSE(bench.link.connected());
    EXPECT_TRUE(bench.link.server().empty());

    bench.log.clear();
    bench.link.onTimer(kInitiateTimerId);
    // The second answer, 0x1234, connects just as 0 does elsewhere: acceptance is not tied to one
    // value.
    std::vector<std::string> expected = {"initiate PatientData"};
    expected.insert(expected.end(), kConnectedEffects.begin(), kConnectedEffects.end());
    EXPECT_EQ(bench.log, expected);
    EXPECT_TRUE(bench.link.connected());
}

TEST(DatabaseLinkTest, AnswersThatBelongToNoInitiateAreIgnored) {
    LinkBench bench;
    bench.connect();
    bench.link.onInitiateAcknowledged(":1.9", 0);  // a second server once one is known
    EXPECT_EQ(bench.link.server(), ":1.7");
    EXPECT_TRUE(bench.log.empty());

    LinkBench idle;  // never started: no answer is awaited
    idle.link.onInitiateAcknowledged(":1.7", 0);
    EXPECT_FALSE(idle.link.connected());
    EXPECT_TRUE(idle.log.empty());
}

TEST(DatabaseLinkTest, EverySaveNotifiesOnceAndOnlyAServerThatIsThere) {
    LinkBench bench;
    bench.link.NotifyRecordSaved();  // no link: nobody is told
    EXPECT_TRUE(bench.log.empty());

    bench.connect();
    bench.link.NotifyRecordSaved();
    bench.link.NotifyRecordSaved();
    EXPECT_EQ(bench.log, (std::vector<std::string>{"saved :1.7", "saved :1.7"}));

    // The termination shows a message box, which needs this answer.
    bench.prompter.expectMessage(Answer::Ok);
    bench.link.onTerminate(":1.7");
    bench.log.clear();
    // linkMade() stays true after the server has gone, so it cannot decide by itself whether there
    // is anyone to notify.
    bench.link.NotifyRecordSaved();  // link made, but no server any more
    EXPECT_TRUE(bench.log.empty());
    EXPECT_TRUE(bench.link.linkMade());
}

// Entry i of acknowledgements answers request i, and entry i of found is its expected result, so
// both lists must have the same length.
struct RequestCase {
    const char* name;
    std::vector<std::optional<std::uint32_t>> acknowledgements;  // none: the time limit passes
    std::vector<bool> found;
};

// The requests of one case share a bench, because the result of one carries over to the next.
// 0x8001 sets it and 0x8003 clears it, while 0x8002 and 0x8004 leave it alone: after 0x8001 a
// 0x8002 still means found, after 0x8003 it means not found. So the link must not reset the result
// when a request starts.
TEST(DatabaseLinkTest, AcknowledgementStatusesDecideWhetherDataWasFound) {
    const std::vector<RequestCase> cases = {
        {"data found", {0x8001u}, {true}},
        {"no such patient", {0x8003u}, {false}},
        {"negative acknowledgement", {0u}, {false}},
        {"unknown status", {0x1234u}, {false}},
        {"no acknowledgement in time", {std::nullopt}, {false}},
        {"8002 after data found keeps it", {0x8001u, 0x8002u}, {true, true}},
        {"8004 after data found keeps it", {0x8001u, 0x8004u}, {true, true}},
        {"8002 after not found keeps that", {0x8003u, 0x8002u}, {false, false}},
        {"8003 after data found clears it", {0x8001u, 0x8003u}, {true, false}},
        {"8002 as the first answer", {0x8002u}, {false}},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        LinkBench bench;
        bench.connect();
        for (std::size_t i = 0; i < c.acknowledgements.size(); ++i) {
            bench.log.clear();
            bench.prompter.calls.clear();
            const std::optional<std::uint32_t> ack = c.acknowledgements[i];
            // An empty function lets the wait return unanswered.
            bench.duringWait = ack ? bench.acknowledgeWith(*ack) : std::function<void()>{};
            // A request without data shows one message and needs an answer for it; a request with
            // data must show none.
            if (!c.found[i]) {
                bench.prompter.expectMessage(Answer::Ok);
            }
            EXPECT_EQ(bench.link.FetchPatientData("HPX123"), c.found[i]);
            std::vector<std::string> expected = {"execute :1.7 [command(tbl(01,HPX123))]", "wait"};
            // The link ends the wait only when an acknowledgement arrives. A wait that ran out has
            // nothing left to end.
            if (ack) {
                expected.push_back("end wait");
            }
            EXPECT_EQ(bench.log, expected);
            if (c.found[i]) {
                EXPECT_TRUE(bench.prompter.calls.empty());
            } else {
                ASSERT_EQ(bench.prompter.calls.size(), 1u);
                EXPECT_EQ(bench.prompter.calls[0].text, "No patient data found");
                EXPECT_EQ(bench.prompter.calls[0].caption, "Get patient data");
                EXPECT_EQ(bench.prompter.calls[0].buttons, MessageButtons::Ok);
            }
            EXPECT_FALSE(bench.link.waiting());
            EXPECT_EQ(bench.link.awaitedReply(), DatabaseLink::AwaitedReply::None);
        }
    }
}

TEST(DatabaseLinkTest, ACommandThatCannotBeSentCountsAsNotFound) {
    LinkBench bench;
    bench.connect();
    bench.executeFails = true;
    bench.prompter.expectMessage(Answer::Ok);
    EXPECT_FALSE(bench.link.FetchPatientData("HPX123"));
    // No "wait" follows: without a handle no acknowledgement could ever match, so the link goes
    // straight to the message.
    EXPECT_EQ(bench.log, std::vector<std::string>{"execute :1.7 [command(tbl(01,HPX123))]"});
    EXPECT_EQ(bench.prompter.messageTexts(), std::vector<std::string>{"No patient data found"});
}

// The identifier is placed unescaped inside [command(tbl(01,...))], so a bracket could close the
// request and begin another. The link checks before sending, tells the reason in the status line
// and then reports no data as for any failed request.
TEST(DatabaseLinkTest, IdentifiersThatWouldChangeTheCommandAreNeverSent) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"A)]", "bracket"},
        {"A)][command(del(01,B))", "bracket"},
        {"[x", "bracket"},
        {"x(", "bracket"},
        {"A\nB", "control character"},
        {std::string("A\0B", 3), "control character"},
        {"A\x7f", "control character"},
    };
    for (const auto& [identifier, reason] : cases) {
        SCOPED_TRACE(identifier);
        LinkBench bench;
        bench.connect();
        bench.prompter.expectMessage(Answer::Ok);
        EXPECT_FALSE(bench.link.FetchPatientData(identifier));
        ASSERT_EQ(bench.log.size(), 1u);  // no execute, no wait
        EXPECT_EQ(bench.log[0],
                  "status Patient identifier not sent to VANTO-DB-Server: it holds a " + reason + ".");
        EXPECT_EQ(bench.prompter.messageTexts(), std::vector<std::string>{"No patient data found"});
    }
    // An empty identifier may be sent, and so may letters outside ASCII. Their bytes are negative
    // where char is signed, so a plain "less than space" test would wrongly take them for control
    // characters.
    for (const char* fine : {"HPX123", "", "A B-7/x.y", "Müller"}) {
        EXPECT_FALSE(unsendableIdentifierReason(fine).has_value()) << fine;
    }
}

// Handles tell the requests apart. "A" gets handle 1 and gives up, "B" gets 2; an acknowledgement
// for 1 must neither set the result nor end the wait for 2.
TEST(DatabaseLinkTest, AnAcknowledgementAfterItsWaitGaveUpBelongsToNoRequest) {
    LinkBench bench;
    bench.connect();
    bench.prompter.expectMessage(Answer::Ok);
    EXPECT_FALSE(bench.link.FetchPatientData("A"));  // the time limit passes
    const std::uint32_t late = bench.lastHandle;
    bench.link.onExecuteAcknowledged(late, link_status::DataFound);  // arrives after all
    EXPECT_FALSE(bench.link.patientDataFound());

    // The late one arrives while the next request waits: only the next one's counts.
    bench.duringWait = [&] {
        bench.link.onExecuteAcknowledged(late, link_status::DataFound);
        EXPECT_TRUE(bench.link.waiting());
        bench.link.onExecuteAcknowledged(bench.lastHandle, link_status::NotFound);
    };
    bench.prompter.expectMessage(Answer::Ok);
    // False shows that the late "data found" was not counted for this request.
    EXPECT_FALSE(bench.link.FetchPatientData("B"));
}

// Data and acknowledgement are separate: a row from the link's own server beeps whether or not a
// request waits, and only the acknowledgement ends the wait.
TEST(DatabaseLinkTest, DataIsAnsweredByABeepAndDoesNotEndTheWait) {
    LinkBench bench;
    bench.connect();
    bench.link.onData(":1.9");  // not our server
    EXPECT_EQ(bench.prompter.count(Kind::Beep), 0u);
    bench.duringWait = [&] {
        bench.link.onData(":1.7");
        EXPECT_TRUE(bench.link.waiting());
        bench.link.onExecuteAcknowledged(bench.lastHandle, link_status::DataFound);
    };
    EXPECT_TRUE(bench.link.FetchPatientData("A"));
    EXPECT_EQ(bench.prompter.count(Kind::Beep), 1u);
    bench.link.onData(":1.7");  // unasked
    EXPECT_EQ(bench.prompter.count(Kind::Beep), 2u);
}

TEST(DatabaseLinkTest, TerminationByTheServerIsHandledOnce) {
    LinkBench bench;
    bench.connect();
    bench.link.onTerminate(":1.9");  // someone else
    EXPECT_TRUE(bench.link.connected());
    EXPECT_TRUE(bench.log.empty());

    bench.prompter.expectMessage(Answer::Ok);
    bench.link.onTerminate(":1.7");
    // The server's name is still needed for the acknowledgement, so the link may forget it only
    // after that is sent.
    EXPECT_EQ(bench.log, (std::vector<std::string>{"status Lost connection to VANTO-DB-Server.", "ack :1.7",
                                                   "caption VANTO-Graph"}));
    ASSERT_EQ(bench.prompter.calls.size(), 1u);
    EXPECT_EQ(bench.prompter.calls[0].text, "Connection from VANTO-Graph to VANTO-Database terminated");
    EXPECT_EQ(bench.prompter.calls[0].caption, "VANTO-Graph");
    EXPECT_FALSE(bench.link.connected());
    EXPECT_TRUE(bench.link.server().empty());

    bench.log.clear();
    bench.link.onTerminate(":1.7");
    bench.link.onTimer(kInitiateTimerId);  // no new search in this run
    EXPECT_TRUE(bench.log.empty());
    EXPECT_EQ(bench.prompter.calls.size(), 1u);

    // The server name is already empty, so closing the frame afterwards sends no terminate.
    bench.link.EndDatabaseLink();  // nothing left to terminate
    EXPECT_TRUE(bench.log.empty());
}

TEST(DatabaseLinkTest, TerminationDuringARequestEndsItsWait) {
    LinkBench bench;
    bench.connect();
    bench.duringWait = [&] { bench.link.onTerminate(":1.7"); };
    // Two boxes appear: the termination message from inside the wait, then the request's own once
    // the wait is over.
    bench.prompter.expectMessages({Answer::Ok, Answer::Ok});
    EXPECT_FALSE(bench.link.FetchPatientData("A"));
    EXPECT_EQ(bench.prompter.messageTexts(),
              (std::vector<std::string>{"Connection from VANTO-Graph to VANTO-Database terminated",
                                        "No patient data found"}));
}

TEST(DatabaseLinkTest, ClosingTheFrameTerminatesAConnectedLinkOnly) {
    {
        LinkBench bench;
        bench.connect();
        bench.link.EndDatabaseLink();
        EXPECT_EQ(bench.log, std::vector<std::string>{"terminate :1.7"});
        EXPECT_TRUE(bench.link.server().empty());
        bench.link.EndDatabaseLink();
        EXPECT_EQ(bench.log.size(), 1u);
    }
    {
        LinkBench bench;  // still searching: the timer stops, nobody is told
        bench.answerDuringSend = false;
        // The server accepts, but its answer is held back, so the link is still searching when the
        // frame closes.
        bench.initiateAnswers = {0u};
        bench.link.StartDatabaseLink();
        bench.link.onTimer(kInitiateTimerId);
        bench.log.clear();
        bench.link.EndDatabaseLink();
        EXPECT_EQ(bench.log, std::vector<std::string>{"stop timer 999"});
        bench.link.onTimer(kInitiateTimerId);
        // The answer to the last broadcast comes after the close: no connection.
        bench.deliverLaterAnswer();
        EXPECT_EQ(bench.log.size(), 1u);
        EXPECT_FALSE(bench.link.connected());
        EXPECT_TRUE(bench.link.server().empty());
    }
    {
        LinkBench bench;  // the server has gone meanwhile
        bench.connect();
        bench.serverExists = false;
        // The link asks whether the server still exists before it sends a terminate, and here
        // sends none.
        bench.link.EndDatabaseLink();
        EXPECT_TRUE(bench.log.empty());
    }
}

// The request still returns false, but its usual message is left out. The terminate goes out
// before the wait is ended, so the link is already closed when the request resumes.
TEST(DatabaseLinkTest, ClosingTheFrameDuringARequestEndsTheWaitQuietly) {
    LinkBench bench;
    bench.connect();
    bench.duringWait = [&] { bench.link.EndDatabaseLink(); };
    EXPECT_FALSE(bench.link.FetchPatientData("A"));
    EXPECT_EQ(bench.log, (std::vector<std::string>{"execute :1.7 [command(tbl(01,A))]", "wait",
                                                   "terminate :1.7", "end wait"}));
    EXPECT_TRUE(bench.prompter.calls.empty());  // no message while the frame closes
}

// Events run during a wait, so a second request can be made from inside the first. It returns
// false at once, with no message, and leaves the outer request's handle and result alone.
TEST(DatabaseLinkTest, ARequestFromInsideAWaitIsNotSent) {
    LinkBench bench;
    bench.connect();
    bench.duringWait = [&] {
        EXPECT_FALSE(bench.link.FetchPatientData("B"));
        bench.link.onExecuteAcknowledged(bench.lastHandle, link_status::DataFound);
    };
    EXPECT_TRUE(bench.link.FetchPatientData("A"));
    // One handle was given out, so "B" never reached the transport.
    EXPECT_EQ(bench.lastHandle, 1u);
    EXPECT_TRUE(bench.prompter.calls.empty());
}

}  // namespace
}  // namespace vanto::shell
