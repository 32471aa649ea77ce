// The database link over a private session bus against vanto-patientdb.

#include <QDBusContext>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

#include "PatientDatabaseCommand.h"
#include "shell/ui/DatabaseLinkBus.h"
#include "support/PrivateSessionBus.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDirectory.h"

namespace vanto::shell {

// A database that accepts the conversation but never acknowledges a command.
class SilentDatabase : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.vanto.PatientData")
public:
    // Counts the calls that arrive, so a test can tell that a request went out once and was not
    // repeated while it waited.
    int commands = 0;
public slots:
    uint Initiate(const QString&) { return 0x8000; }
    uint Execute(const QString&) {
        ++commands;
        // A delayed reply makes Qt drop the return value below. Without this line the caller would
        // get 0 at once and there would be no wait to test.
        setDelayedReply(true);  // and never replies
        return 0;
    }
};

using testing::PatientDatabaseService;
using testing::PrivateSessionBus;
using testing::runPatientDatabase;

class DatabaseLinkBusTest : public QObject {
    Q_OBJECT

    // One client of the service: the link with what it showed.
    struct Client {
        // Members are built in the order they are declared, so prompter and connection must stay
        // above session, which takes both. The callbacks capture this, so a Client must stay where
        // it was made.
        Client(const PrivateSessionBus& bus, const QString& name)
            : connection(bus.connect(name)), session(prompter, connection) {
            session.statusText = [this](const std::string& text) { statuses.push_back(text); };
            session.caption = [this](const std::string& text) { captions.push_back(text); };
        }
        // Qt keeps named connections in a table of its own; this takes the name out of it. The
        // connection member still holds the connection until the members are destroyed, so session
        // does not outlive it.
        ~Client() { QDBusConnection::disconnectFromBus(connection.name()); }
        DatabaseLink& link() { return session.link(); }

        ScriptedPrompter prompter;
        QDBusConnection connection;
        DatabaseLinkSession session;
        std::vector<std::string> statuses;
        std::vector<std::string> captions;
    };

    std::unique_ptr<PrivateSessionBus> m_bus;
    std::unique_ptr<testing::TempDirectory> m_directory;
    QString m_database;

    // Gives back the service only after it has printed "serving", or null with its output logged.
    // Callers check the pointer with QVERIFY before they connect.
    std::unique_ptr<PatientDatabaseService> startService() {
        auto service = std::make_unique<PatientDatabaseService>(*m_bus, VANTO_PATIENTDB_PROGRAM, m_database);
        if (!service->waitForLine("serving")) {
            qWarning() << service->output() << service->process().readAllStandardError();
            return nullptr;
        }
        return service;
    }

    // Connects at once instead of waiting for the first tick.
    static bool connectNow(Client& client) {
        // The link must be started before the tick, because it ignores answers while none is
        // awaited. The answer comes over the bus, so qWaitFor keeps events running until the link
        // has taken it or 5 s are over.
        client.link().StartDatabaseLink();
        client.link().onTimer(kInitiateTimerId);
        return QTest::qWaitFor([&] { return client.link().connected(); }, 5000);
    }

private slots:
    void init() {
        m_bus = std::make_unique<PrivateSessionBus>();
        if (!m_bus->problem().isEmpty()) {
            QSKIP(qPrintable("no private session bus: " + m_bus->problem()));
        }
        m_directory = std::make_unique<testing::TempDirectory>();
        m_database = QString::fromStdString(m_directory->path("patients.sqlite"));
        // Every test starts with this one patient: HPX123 is found and any other identifier is
        // not. An empty result is what counts as a successful add.
        QCOMPARE(runPatientDatabase({"add", "HPX123", "Jane Doe", "--born", "03/04/1961", "--sex", "f",
                                     "--height", "165", "--db", m_database}),
                 QString());
    }
    void cleanup() {
        m_bus.reset();
        m_directory.reset();
    }

    // The steps build on one another over a single connection. The message count near the end
    // includes the two failed requests, so a request added in between changes it.
    void connectsNotifiesFetchesAndLosesTheServer() {
        auto service = startService();
        QVERIFY(service);
        Client client(*m_bus, "client");
        QVERIFY(connectNow(client));
        QCOMPARE(client.statuses, std::vector<std::string>{"Connected to VANTO-DB-Server."});
        QCOMPARE(client.captions, std::vector<std::string>{"VANTO-DB-Graph"});
        QVERIFY(service->waitForLine("connected :"));

        client.link().NotifyRecordSaved();
        // The service handles the notice in its own process, so its line is awaited before the
        // saved records are read. One line of output then stands for one save.
        QVERIFY(service->waitForLine("record saved by"));
        QCOMPARE(runPatientDatabase({"saved", "--db", m_database}).count('\n'), 1);

        QVERIFY(client.link().FetchPatientData("HPX123"));
        // The row and the acknowledgement travel separately, so the beep may or may not have come
        // when the request returns. A message box would be wrong in either case.
        QVERIFY(client.prompter.calls.empty() ||
                client.prompter.calls.front().kind == ScriptedPrompter::CallKind::Beep);
        QTRY_COMPARE(client.prompter.count(ScriptedPrompter::CallKind::Beep), 1u);  // the row came

        client.prompter.expectMessage(Answer::Ok);
        QVERIFY(!client.link().FetchPatientData("NOPE"));
        QCOMPARE(client.prompter.messageTexts(), std::vector<std::string>{"No patient data found"});

        // An identifier that would close the request and add one of its own never leaves.
        client.prompter.expectMessage(Answer::Ok);
        QVERIFY(!client.link().FetchPatientData("X)][command(tbl(01,HPX123))"));
        QVERIFY(service->waitForLine("NOPE"));
        // The two are the requests for HPX123 and NOPE. A third would mean that the identifier
        // with brackets had left the client.
        QCOMPARE(service->output().count("tbl(01,"), 2);
        QVERIFY(!service->output().contains("X)"));

        // The answer is queued before the service stops, because the termination message appears
        // as soon as events run.
        client.prompter.expectMessage(Answer::Ok);
        QVERIFY(service->stop());
        QTRY_COMPARE(client.captions.back(), std::string("VANTO-Graph"));
        QCOMPARE(client.statuses.back(), std::string("Lost connection to VANTO-DB-Server."));
        QTest::qWait(300);  // the name leaving the bus as well changes nothing more
        QCOMPARE(client.prompter.messageTexts().size(), 3u);  // two requests without data, then this
        QCOMPARE(client.prompter.messageTexts().back(),
                 std::string("Connection from VANTO-Graph to VANTO-Database terminated"));
        QVERIFY(!client.link().connected());
    }

    // Calls Execute directly instead of through the link. The link refuses such identifiers
    // itself, so only this way does the service's own check get tested.
    void theServiceRefusesAnyTextBesidesOneRequest() {
        auto service = startService();
        QVERIFY(service);
        Client client(*m_bus, "client");
        QVERIFY(connectNow(client));
        const QString server = QString::fromStdString(client.link().server());
        const auto execute = [&](const QString& command) {
            QDBusMessage call =
                QDBusMessage::createMethodCall(server, kDatabaseObjectPath, kDatabaseInterface, "Execute");
            call << command;
            // An error reply or one without a number also becomes 0 here, just like a refusal. The
            // 0x8001 expected first shows that the call itself gets through.
            return client.connection.call(call).arguments().value(0).toUInt();
        };
        QCOMPARE(execute("[command(tbl(01,HPX123))]"), 0x8001u);
        // The refused texts are a first request with a missing bracket and a second behind it, two
        // complete requests, and one with a line break in the identifier.
        QCOMPARE(execute("[command(tbl(01,X)][command(tbl(01,HPX123))]"), 0u);
        QCOMPARE(execute("[command(tbl(01,HPX123))][command(del(01,HPX123))]"), 0u);
        QCOMPARE(execute("[command(tbl(01,HPX\n123))]"), 0u);

        // A program that did not initiate is not served, and gets no row.
        Client stranger(*m_bus, "stranger");
        QDBusMessage call =
            QDBusMessage::createMethodCall(server, kDatabaseObjectPath, kDatabaseInterface, "Execute");
        call << QString("[command(tbl(01,HPX123))]");
        QCOMPARE(stranger.connection.call(call).arguments().value(0).toUInt(), 0u);
    }

    void aServerThatVanishesEndsTheLinkOnce() {
        auto service = startService();
        QVERIFY(service);
        Client client(*m_bus, "client");
        QVERIFY(connectNow(client));
        client.prompter.expectMessage(Answer::Ok);
        service->kill();
        QTRY_COMPARE(client.captions.back(), std::string("VANTO-Graph"));
        // Leaves time for a second notice of the same loss. The comparison with a list of exactly
        // one message would then fail.
        QTest::qWait(200);
        QCOMPARE(client.prompter.messageTexts(),
                 std::vector<std::string>{"Connection from VANTO-Graph to VANTO-Database terminated"});
    }

    void aRequestWaitsWithinItsLimitAndTheProgramRunsMeanwhile() {
        // The silent server lives in this same thread, so its slots run only while events are
        // dispatched. A wait that blocked the thread would leave its command count at 0.
        QDBusConnection serverConnection = m_bus->connect("silent");
        SilentDatabase silent;
        // The object is registered before the name, so that whoever finds the name also finds the
        // object behind it.
        QVERIFY(
            serverConnection.registerObject(kDatabaseObjectPath, &silent, QDBusConnection::ExportAllSlots));
        QVERIFY(serverConnection.registerService(kDatabaseBusName));
        {
            Client client(*m_bus, "client");
            // With a limit of 300 ms the request must take at least 250 ms, which leaves room for
            // timer inaccuracy. A 20 ms ticker could fire about 15 times meanwhile; 3 are enough
            // on a slow machine.
            client.session.setAcknowledgeTimeLimit(300);
            QVERIFY(connectNow(client));

            int ticks = 0;
            QTimer ticker;
            QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
            ticker.start(20);
            client.prompter.expectMessage(Answer::Ok);
            QElapsedTimer clock;
            clock.start();
            QVERIFY(!client.link().FetchPatientData("HPX123"));
            QVERIFY(clock.elapsed() >= 250);
            QVERIFY(ticks >= 3);  // events were dispatched while it waited
            QCOMPARE(client.prompter.messageTexts(), std::vector<std::string>{"No patient data found"});
            QCOMPARE(silent.commands, 1);

            // Closing the frame ends the wait at once, without a message.
            client.session.setAcknowledgeTimeLimit(60000);
            QTimer::singleShot(50, [&] { client.link().EndDatabaseLink(); });
            clock.restart();
            QVERIFY(!client.link().FetchPatientData("HPX123"));
            QVERIFY(clock.elapsed() < 10000);
            QCOMPARE(client.prompter.messageTexts().size(), 1u);
        }
        QDBusConnection::disconnectFromBus("silent");
    }

    void searchesUntilTheServiceStartsAndClosingTerminates() {
        Client client(*m_bus, "client");
        client.link().StartDatabaseLink();  // the real 1.5 s timer, nobody serving yet
        // Shorter than the 1.5 s to the first tick, so no broadcast has gone out yet.
        QTest::qWait(200);
        QVERIFY(!client.link().connected());
        auto service = startService();
        QVERIFY(service);
        // Ticks come every 1.5 s, so 5 s hold at least three broadcasts that the service can
        // answer.
        QTRY_VERIFY_WITH_TIMEOUT(client.link().connected(), 5000);
        QCOMPARE(client.captions, std::vector<std::string>{"VANTO-DB-Graph"});

        client.link().EndDatabaseLink();
        QVERIFY(service->waitForLine("disconnected"));
        QVERIFY(client.prompter.calls.empty());
    }
};

}  // namespace vanto::shell

// Runs the tests with a QCoreApplication: there is an event loop for D-Bus and the timers, but no
// display is needed.
QTEST_GUILESS_MAIN(vanto::shell::DatabaseLinkBusTest)
#include "DatabaseLinkBusTest.moc"
