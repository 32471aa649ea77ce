// vgraph started with "1" beside vanto-patientdb on a private session bus:
// the frame connects, saving notifies, the analysis fetches the patient and
// the service stopping shows the termination message. And the vgraph
// program itself connects when started so.

#include <QDBusContext>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QProcess>
#include <QtTest>

#include "../support/VgraphFrame.h"
#include "PatientDatabaseCommand.h"
#include "frame/Commands.h"
#include "plot/ui/PlotWindow.h"
#include "shell/ui/DatabaseLinkBus.h"
#include "shell/ui/StatusWindow.h"
#include "support/PrivateSessionBus.h"
#include "support/ScriptedPrompter.h"

using namespace vanto;
using namespace vanto::shell;
namespace command = vanto::frame::command;

// A database that accepts the conversation but never acknowledges a command.
class SilentDatabase : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.vanto.PatientData")
public slots:
    uint Initiate(const QString&) { return 0x8000; }
    uint Execute(const QString&) {
        setDelayedReply(true);
        return 0;
    }
};
using testing::PatientDatabaseService;
using testing::PrivateSessionBus;
using testing::runPatientDatabase;

class DatabaseLinkFrameTest : public QObject {
    Q_OBJECT

    std::unique_ptr<PrivateSessionBus> m_bus;
    int m_connections = 0;

    // A connection of its own for each test: a name left over from a failed
    // test would still point at that test's bus.
    QDBusConnection connectFrame() { return m_bus->connect(QString("frame%1").arg(++m_connections)); }
    std::unique_ptr<testing::TempDirectory> m_directory;
    QString m_database;

    // Open, the example record chosen in the Select dialog, then F5 for its
    // view of interpreted days; true when a plot window shows it.
    static bool openTheExampleRecord(testing::VgraphFrame& vgraph) {
        MainFrame& frame = *vgraph.frame;
        frame.dialogs.select = [](const std::vector<std::string>& titles) {
            return SelectChoice{SelectChoice::Action::Ok, titles.size() - 1};
        };
        vgraph.prompter.expectOpenFile(vgraph.tree.path("VANTO/1.VDF"));
        frame.runCommand(command::Open);
        QTest::keyClick(&frame, Qt::Key_F5);
        return !vgraph.windows<plot::PlotWindow>().empty();
    }

private slots:
    void init() {
        m_bus = std::make_unique<PrivateSessionBus>();
        if (!m_bus->problem().isEmpty()) {
            QSKIP(qPrintable("no private session bus: " + m_bus->problem()));
        }
        m_directory = std::make_unique<testing::TempDirectory>();
        m_database = QString::fromStdString(m_directory->path("patients.sqlite"));
        // The example record's patient.
        QCOMPARE(
            runPatientDatabase({"add", "EXAMPLE 1", "Example Patient", "--sex", "m", "--db", m_database}),
            QString());
    }
    void cleanup() {
        m_bus.reset();
        m_directory.reset();
    }

    void theFrameStartedWithOneUsesTheDatabase() {
        PatientDatabaseService service(*m_bus, VANTO_PATIENTDB_PROGRAM, m_database);
        QVERIFY(service.waitForLine("serving"));
        QDBusConnection connection = connectFrame();
        {
            testing::VgraphFrame vgraph(true, std::vector<std::string>{"1"},
                                        [&](MainFrame& frame) { frame.openDatabaseLink(connection); });
            MainFrame& frame = *vgraph.frame;
            QCOMPARE(frame.windowTitle(), QString("VANTO-Graph"));
            QTRY_COMPARE_WITH_TIMEOUT(frame.windowTitle(), QString("VANTO-DB-Graph"), 5000);
            QCOMPARE(frame.statusWindow()->shownText(), QString("Connected to VANTO-DB-Server."));
            QVERIFY(service.waitForLine("connected :"));

            // The start made a new record in its entry window.
            QCOMPARE(vgraph.frame->commands().records().size(), std::size_t{1});
            // The example record in its interpreted view, saved, then analysed.
            QVERIFY(openTheExampleRecord(vgraph));
            frame.runCommand(command::Save);
            QVERIFY(service.waitForLine("record saved by"));
            QCOMPARE(runPatientDatabase({"saved", "--db", m_database}).count('\n'), 1);

            frame.runCommand(command::AnalysisReport);
            QVERIFY(service.waitForLine("tbl(01,EXAMPLE 1) for"));
            QVERIFY(service.output().contains(": found"));
            QVERIFY(vgraph.prompter.messageTexts().empty());  // data found: no message

            vgraph.prompter.expectMessage(Answer::Ok);
            QVERIFY(service.stop());
            QTRY_COMPARE(frame.windowTitle(), QString("VANTO-Graph"));
            QCOMPARE(frame.statusWindow()->shownText(), QString("Lost connection to VANTO-DB-Server."));
            QTest::qWait(200);
            QCOMPARE(vgraph.prompter.messageTexts(),
                     std::vector<std::string>{"Connection from VANTO-Graph to VANTO-Database terminated"});
            frame.windowArea()->closeAllSubWindows();  // the frame goes with closed windows not yet deleted
        }
        QDBusConnection::disconnectFromBus(connection.name());
    }

    void closingTheFrameEndsTheConversation() {
        PatientDatabaseService service(*m_bus, VANTO_PATIENTDB_PROGRAM, m_database);
        QVERIFY(service.waitForLine("serving"));
        QDBusConnection connection = connectFrame();
        {
            testing::VgraphFrame vgraph(true, std::vector<std::string>{"1"},
                                        [&](MainFrame& frame) { frame.openDatabaseLink(connection); });
            QTRY_COMPARE_WITH_TIMEOUT(vgraph.frame->windowTitle(), QString("VANTO-DB-Graph"), 5000);
            vgraph.prompter.expectMessage(Answer::Yes);  // "Are you sure ?"
            QVERIFY(vgraph.frame->close());
            QVERIFY(service.waitForLine("disconnected :"));
        }
        QDBusConnection::disconnectFromBus(connection.name());
    }

    // The title bar's close while the analysis waits for the database: the
    // wait ends at once, the frame closes and nothing is left to crash on.
    void closingTheFrameWhileTheAnalysisWaits() {
        QDBusConnection serverConnection = m_bus->connect("silent");
        SilentDatabase silent;
        QVERIFY(
            serverConnection.registerObject(kDatabaseObjectPath, &silent, QDBusConnection::ExportAllSlots));
        QVERIFY(serverConnection.registerService(kDatabaseBusName));
        QDBusConnection connection = connectFrame();
        {
            testing::VgraphFrame vgraph(true, std::vector<std::string>{"1"},
                                        [&](MainFrame& frame) { frame.openDatabaseLink(connection); });
            MainFrame& frame = *vgraph.frame;
            QTRY_COMPARE_WITH_TIMEOUT(frame.windowTitle(), QString("VANTO-DB-Graph"), 5000);
            frame.databaseLink()->setAcknowledgeTimeLimit(60000);
            QVERIFY(openTheExampleRecord(vgraph));

            vgraph.prompter.expectMessage(Answer::Yes);  // "Are you sure ?"
            bool closed = false;
            QTimer::singleShot(200, &frame, [&] { closed = frame.close(); });
            QElapsedTimer clock;
            clock.start();
            frame.runCommand(command::AnalysisReport);
            QVERIFY(clock.elapsed() < 30000);
            QVERIFY(closed);
            QVERIFY(!frame.isVisible());
            QTest::qWait(100);  // the closed windows are deleted
            QVERIFY(vgraph.windows<plot::PlotWindow>().empty());
            QCOMPARE(vgraph.prompter.messageTexts(), std::vector<std::string>{"Are you sure ?"});
        }
        QDBusConnection::disconnectFromBus(connection.name());
        QDBusConnection::disconnectFromBus("silent");
    }

    void theProgramStartedWithOneConnects() {
        PatientDatabaseService service(*m_bus, VANTO_PATIENTDB_PROGRAM, m_database);
        QVERIFY(service.waitForLine("serving"));
        m_directory->directory("VANTO");
        for (const char* name : {"decision.dtf", "da1.vda"}) {
            std::filesystem::copy_file(std::string(VANTO_DATA_DIR) + "/" + name,
                                       m_directory->path("VANTO/") + name);
        }
        m_directory->file("vanto.ini", "[vanto]\r\ninstalled=" + m_directory->path("VANTO") + "\r\n");
        QProcess vgraph;
        QProcessEnvironment environment = m_bus->environment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("VANTO_INI", QString::fromStdString(m_directory->path("vanto.ini")));
        environment.insert("TMPDIR",
                           QString::fromStdString(m_directory->path()));  // its own single-instance socket
        vgraph.setProcessEnvironment(environment);
        vgraph.start(VGRAPH_PROGRAM, {"1"});
        QVERIFY(vgraph.waitForStarted(5000));
        const bool connected = service.waitForLine("connected :", 10000);
        vgraph.kill();
        vgraph.waitForFinished(5000);
        QVERIFY2(connected, qPrintable(service.output()));
    }
};

QTEST_MAIN(DatabaseLinkFrameTest)
#include "DatabaseLinkFrameTest.moc"
