// The frame's widgets: menus, speed bar, status line, hints and the SETUP dialog.

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include "../support/TempDirectory.h"
#include "platform/Profile.h"
#include "shell/HintTexts.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/SetupDialog.h"
#include "shell/ui/SpeedBitmaps.h"
#include "support/ScriptedPrompter.h"

using namespace vanto;
using namespace vanto::shell;

namespace {

// A frame over a temporary installation, started as vgraph starts it.
struct Started {
    // Brings up a whole frame in the order the rest relies on: the profile is written first, the
    // settings are read back from it, and the parsed parameters then choose both the frame's mode
    // and its menu set. Each test gets its own temporary installation, so nothing carries over
    // from one to the next.
    explicit Started(const std::vector<std::string>& parameters, bool vdbase = false) {
        profile.writeString("vanto", "installed", tree.path("VANTO"));
        // Must be written before readStartUpSettings() reads the profile; a later write would
        // leave the menu set chosen without it.
        profile.writeString("vanto", "vdbase", vdbase ? "1" : "0");
        tree.directory("VANTO");
        settings = readStartUpSettings(profile, tree.path("VANTO"));
        StartRequest request = parseStartRequest(parameters);
        frame = std::make_unique<MainFrame>(settings, options, profile, prompter, request.mode,
                                            menuSetFor(request, settings));
        // Counts splash calls instead of opening a window. It has to be in place before setUp(),
        // which may show the splash during start-up.
        frame->dialogs.splash = [this] { ++splashes; };
        frame->resize(900, 600);
        frame->show();
        prompter.expectMessage(Answer::Ok);  // no analysis file in the installation
        // setUp() receives the splash as a callback and decides from the request whether to run
        // it: no parameters run it once, {"2"} not at all, {"2", "3"} once.
        frame->commands().setUp(request, [this] { frame->showSplash(); });
    }
    // Declaration order matters here: profile's initializer calls tree.path(), so tree must be
    // built first. The frame comes after everything passed to its constructor, and is therefore
    // destroyed before those members.
    testing::TempDirectory tree;
    Profile profile{tree.path("vanto.ini")};
    Settings settings;
    GlobalOptions options;
    ScriptedPrompter prompter;
    std::unique_ptr<MainFrame> frame;
    int splashes = 0;
};

// A child window that answers nothing, standing for a plot window.
class QuietChild : public QWidget, public ChildWindow {
public:
    long onBroadcast(int, BroadcastArg) override { return broadcast::NotMe; }
    // RecordChild inherits this kind, and its windows are the ones openRecordWindows() counts in
    // frameEndsWithWindowsStillOpen.
    ChildKind childKind() const override { return ChildKind::PlotWindow; }
};

// A record window that notes, as it goes, what of the frame it still reaches:
// its record in the frame's list and the frame's count of record windows.
class RecordChild : public QuietChild {
public:
    // Keeps references only, so the frame, the record and the log must all outlive the window.
    RecordChild(MainFrame& frame, const PefRecord& record, std::vector<std::string>& log)
        : m_frame(frame), m_record(record), m_log(log) {}
    ~RecordChild() override {
        // Reads the title through the stored reference, so the record must still exist at this
        // moment. The entry is title, records left in the list, record windows still counted:
        // "first 2 1" means both records remain and one window is yet to go.
        m_log.push_back(m_record.title + " " + std::to_string(m_frame.commands().records().size()) + " " +
                        std::to_string(m_frame.commands().openRecordWindows()));
    }

private:
    MainFrame& m_frame;
    const PefRecord& m_record;
    std::vector<std::string>& m_log;
};

// Titles come in menu bar order with their "&" marks kept, so a comparison also checks the order
// and the access keys.
QStringList menuTitles(QMainWindow& window) {
    QStringList titles;
    for (QAction* action : window.menuBar()->actions()) {
        titles << action->text();
    }
    return titles;
}

}  // namespace

// Qt Test runs each private slot as a separate test. Every slot that needs a frame builds its own
// Started, so the slots can be run alone or in another order.
class MainFrameTest : public QObject {
    Q_OBJECT
private slots:
    void normalStartHasMainMenuSpeedBarAndSplash() {
        Started started({});
        MainFrame& frame = *started.frame;
        QCOMPARE(frame.windowTitle(), QString("VANTO-Graph"));
        QCOMPARE(menuTitles(frame), QStringList({"&File", "&Record", "&Graph", "&Analysis", "&Conversions",
                                                 "&Window", "&Help"}));
        // Discriminant is only in the main menu and OverlayInformation only in the database one,
        // so this pair tells which menu set was loaded. action() gives null for a command the
        // loaded menu lacks.
        QVERIFY(frame.action(command::Discriminant) != nullptr);
        QVERIFY(frame.action(command::OverlayInformation) == nullptr);
        QVERIFY(frame.action(command::Discriminant)->isChecked());
        // No child window is open yet: plotting by day is greyed while opening a file is already
        // possible.
        QVERIFY(!frame.action(command::PlotByDay)->isEnabled());
        QVERIFY(frame.action(command::Open)->isEnabled());
        QVERIFY(frame.speedBar() != nullptr);
        QCOMPARE(started.splashes, 1);
        // The one call is the message about the analysis file that Started expects; a further
        // question during start-up would fail here.
        QCOMPARE(started.prompter.calls.size(), std::size_t(1));
    }

    void databaseSetUpSelectsMainDB() {
        // The second argument writes vdbase as "1", which turns the menu set from Main to MainDB.
        // The parameter "5" also starts without a splash.
        Started started({"5"}, true);
        QVERIFY(started.frame->action(command::OverlayInformation) != nullptr);
        QVERIFY(started.frame->action(command::ShortReport) != nullptr);
        QVERIFY(started.frame->action(command::Discriminant) == nullptr);
        QCOMPARE(started.splashes, 0);
    }

    void parameterTwoGivesEvaluationMenuWithoutSpeedBar() {
        Started started({"2"});
        QCOMPARE(menuTitles(*started.frame), QStringList({"&File", "&Options"}));
        QVERIFY(started.frame->speedBar() == nullptr);
        QCOMPARE(started.splashes, 0);
        // In this mode there is no bar to bring back, so toggling must leave the pointer null
        // rather than create one.
        started.frame->toggleSpeedBar();
        QVERIFY(started.frame->speedBar() == nullptr);
    }

    void twoParametersShowTheSplash() {
        // Menu set and start mode are decided separately. The first parameter alone still picks
        // the evaluation menu, but a second one brings the speed bar and the splash that {"2"}
        // goes without.
        Started started({"2", "3"});
        QCOMPARE(started.splashes, 1);
        QVERIFY(started.frame->speedBar() != nullptr);
    }

    void speedBarGeometryAndGreyedButtons() {
        Started started({"3"});
        SpeedBar* bar = started.frame->speedBar();
        QCOMPARE(bar->barHeight(), 26);
        QCOMPARE(bar->buttons().size(), std::size_t(10));
        // The numbers match those planned by planSpeedBar(): the first button covers x 8 to 27,
        // and the next starts at 38 after a gap of 10.
        QCOMPARE(bar->button(command::NewRecord)->geometry(), QRect(8, 4, 20, 20));
        QCOMPARE(bar->button(command::Open)->x(), 38);
        for (int greyed : {command::AdjustedPef, command::AnalysisReport, command::PrintPreview,
                           command::Print, command::CopyPlot}) {
            // drawnEnabled() concerns the picture only. The widget itself has to stay enabled,
            // because Qt gives no mouse presses to a disabled one and the hint on press would be
            // lost.
            QVERIFY(!bar->button(greyed)->drawnEnabled());
        }
        QVERIFY(bar->button(command::NewRecord)->drawnEnabled());
        QCOMPARE(bar->geometry().top(), -1);
        // The bar starts one pixel above the frame's area and is 26 high, so the window area
        // begins at -1 + 26 = 25.
        QCOMPARE(started.frame->windowArea()->geometry().top(), 25);

        // Ungreys a button so that the end of the test can show the change is not carried over:
        // the bar made by the second toggle starts with AnalysisReport greyed again.
        bar->enableSpeedButton(command::AnalysisReport);
        started.frame->toggleSpeedBar();
        // From here on the bar has to be fetched again through speedBar(); the pointer taken at
        // the start belongs to the bar that was toggled off.
        QVERIFY(started.frame->speedBar() == nullptr);
        QCOMPARE(started.frame->windowArea()->geometry().top(), 0);
        started.frame->toggleSpeedBar();
        QVERIFY(!started.frame->speedBar()->button(command::AnalysisReport)->drawnEnabled());
    }

    void greyedButtonShowsItsHintAndStillSendsItsCommand() {
        Started started({"3"});
        SpeedButton* print = started.frame->speedBar()->button(command::Print);
        StatusWindow* status = started.frame->statusWindow();
        // Press and release are sent separately because the hint stands only while the button is
        // held down.
        QTest::mousePress(print, Qt::LeftButton);
        QCOMPARE(status->shownText(), QString("Print current window using appropriate output format"));
        QTest::mouseRelease(print, Qt::LeftButton);
        QCOMPARE(status->shownText(), status->defaultText());

        // Quick File Find runs from its button.
        int finds = 0;
        // Replaces the file find dialog with a counter. The empty optional gives the command no
        // name to look for, so the click ends there.
        started.frame->dialogs.fileFind = [&finds] {
            ++finds;
            return std::optional<std::string>();
        };
        QTest::mouseClick(started.frame->speedBar()->button(command::QuickFileFind), Qt::LeftButton);
        QCOMPARE(finds, 1);
    }

    void speedButtonsShowTheirHintsAsToolTips() {
        Started started({"3"});
        for (SpeedButton* button : started.frame->speedBar()->buttons()) {
            const std::string hint = hintText(button->command());
            QVERIFY2(!button->toolTip().isEmpty(), button->objectName().toUtf8());
            // Some commands may have no hint text. Their buttons still need a tool tip, but its
            // wording is left open.
            if (!hint.empty()) {
                QCOMPARE(button->toolTip().toStdString(), hint);
            }
        }
    }

    // Closing the frame window asks as File > Exit does; only Yes closes it,
    // and Exit's own Yes is not asked twice.
    void closingTheFrameAsksAreYouSure() {
        struct Case {
            Answer answer;
            bool closes;
        };
        for (const Case& c :
             {Case{Answer::No, false}, Case{Answer::Cancel, false}, Case{Answer::Yes, true}}) {
            // A fresh frame for each answer, since Yes closes the one it is given to.
            Started started({"3"});
            // Drops the start-up message from the record of calls, so that the list compared below
            // holds the closing question alone.
            started.prompter.calls.clear();
            started.prompter.expectMessage(c.answer);
            // QWidget::close() returns whether the window accepted the close, so No and Cancel
            // must both give false.
            QCOMPARE(started.frame->close(), c.closes);
            QCOMPARE(started.prompter.messageTexts(), std::vector<std::string>{"Are you sure ?"});
            QCOMPARE(started.prompter.calls.back().caption, std::string("Exit VANTO"));
        }
        Started started({"3"});
        started.prompter.calls.clear();
        // Only one answer is scripted. Exit asks and then closes the frame, and the count of 1
        // below shows that this close did not put the question again.
        started.prompter.expectMessage(Answer::Yes);
        started.frame->commands().execute(command::Exit);
        QVERIFY(started.frame->isHidden());
        QCOMPARE(started.prompter.messageTexts().size(), std::size_t(1));
    }

    void pressedButtonShiftsItsPicture() {
        Started started({"3"});
        SpeedButton* open = started.frame->speedBar()->button(command::Open);
        const QImage up = open->grab().toImage();
        // setDown() changes the look without emitting pressed or clicked, so the Open command does
        // not run.
        open->setDown(true);
        const QImage down = open->grab().toImage();
        open->setDown(false);
        // The pressed picture is the raised one moved by (1, 1): pixel (0, 0) must turn up at (1,
        // 1). Stopping at 17 keeps x + 1 at 18 or less, inside the 20 by 20 button and off its
        // last row and column.
        for (int y = 0; y < 18; ++y) {
            for (int x = 0; x < 18; ++x) {
                QCOMPARE(QColor(down.pixel(x + 1, y + 1)), QColor(up.pixel(x, y)));
            }
        }
    }

    void statusLineKeeps110Characters() {
        Started started({"3"});
        StatusWindow* status = started.frame->statusWindow();
        status->setStatusText(QString(150, 'x'));
        // Text beyond 110 characters is cut when it is set, so text() never returns the full 150.
        QCOMPARE(status->text().size(), 110);
        status->clearStatusText();
        // Only the fixed front of the default text is compared, because a notice follows it.
        QVERIFY(status->shownText().startsWith("VANTO-2 Oct95 beta 1.000 "));
    }

    void statusLineIsABorderedStripWithASunkenFrame() {
        Started started({"3"});
        StatusWindow* status = started.frame->statusWindow();
        const QImage image = status->grab().toImage();
        const int w = image.width();
        const int h = image.height();
        // The additional row is the black line on top: a line height of 24 gives a strip 25 high.
        QCOMPARE(h, status->lineHeight() + 1);
        // QRect::bottom() is the last row inside the rectangle, so equality with the height means
        // that the strip reaches one row below the visible area. With a height of 600, the strip
        // runs from 576 to 600 while the last visible row is 599.
        QCOMPARE(status->geometry().bottom(), started.frame->centralWidget()->height());
        const QColor black(0, 0, 0), dark(128, 128, 128), light(255, 255, 255);
        // Its border: the black line above the status line.
        QCOMPARE(QColor(image.pixel(w / 2, 0)), black);
        // Inside the border, the frame stands 4 in, 2 down, 4 from the right and 3 from the bottom.
        const int x = w - 20;
        // Column 5 is one border pixel plus the 4 in, and row 3 one plus the 2 down; from the far
        // sides, w - 1 - 4 gives w - 5 and h - 1 - 3 gives h - 4. Dark on the left and top with
        // light on the right and bottom is what makes the frame look sunken.
        QCOMPARE(QColor(image.pixel(5, h / 2)), dark);
        QCOMPARE(QColor(image.pixel(x, 3)), dark);
        QCOMPARE(QColor(image.pixel(w - 5, h / 2)), light);
        QCOMPARE(QColor(image.pixel(x, h - 4)), light);
        // One row inside the frame the plain background must show, so x has to stay clear of the
        // status text; 20 from the right end serves for that.
        QCOMPARE(QColor(image.pixel(x, 4)), QColor(192, 192, 192));
    }

    void menuHints() {
        Started started({"3"});
        StatusWindow* status = started.frame->statusWindow();
        QMenu* file = started.frame->popup(0);
        // The menu's signals are emitted by hand, so the hints are checked without opening the
        // menu or moving a mouse.
        emit file->aboutToShow();
        QCOMPARE(status->shownText(), QString("File management options (open,save & print etc..)"));
        emit file->hovered(started.frame->action(command::Exit));
        QCOMPARE(status->shownText(), QString("Exit from VANTO"));
        QAction* fileOptions = nullptr;
        for (QAction* action : file->actions()) {
            // Only an entry that opens a sub-popup has a menu of its own; this finds it without
            // relying on its position or text.
            if (action->menu()) {
                fileOptions = action;
            }
        }
        QVERIFY(fileOptions);
        // A sub-popup has no hint, and an empty hint must bring back the default text instead of
        // leaving the Exit hint standing.
        emit file->hovered(fileOptions);
        QCOMPARE(status->shownText(), status->defaultText());
        emit file->aboutToHide();
        QCOMPARE(status->shownText(), status->defaultText());
    }

    void frameEndsWithWindowsStillOpen() {
        // At exit the windows close first, in their order, while the records
        // they show and the frame's commands are still there.
        Started started({"3"});
        std::vector<std::string> closed;
        for (const char* title : {"first", "second"}) {
            PefRecord* record = started.frame->commands().records().CreateRecord();
            record->title = title;
            // The frame takes charge of the new window: resetting the frame below runs the
            // window's destructor, which writes into closed.
            started.frame->addChildWindow(new RecordChild(*started.frame, *record, closed));
        }
        QCOMPARE(started.frame->commands().openRecordWindows(), 2);
        // Destroys the frame while closed is still alive. Left to the end of the function, closed
        // would go first, being declared after started, and the windows would write into a dead
        // vector.
        started.frame.reset();
        // Each window's own frame window has gone, and been counted, before the
        // window itself: the records are there for both.
        QCOMPARE(closed, (std::vector<std::string>{"first 2 1", "second 2 0"}));
    }

    void windowLargerThanTheAreaCanBeScrolledTo() {
        Started started({"3"});
        QMdiSubWindow* sub = started.frame->addChildWindow(new QuietChild);
        auto* area = started.frame->findChild<QMdiArea*>("WindowArea");
        QVERIFY(area != nullptr);
        // Twice the area in both directions, so that neither scroll bar can be spared.
        sub->resize(area->width() * 2, area->height() * 2);
        // The scroll bars appear only once the event loop has run, so the check is repeated until
        // it holds or times out.
        QTRY_VERIFY(area->verticalScrollBar()->isVisible());
        QVERIFY(area->horizontalScrollBar()->isVisible());
    }

    void menuItemRunsItsCommand() {
        Started started({"3"});
        QMenu* analysis = started.frame->popup(3);
        QAction* blanks = started.frame->action(command::ExcludeBlankDays);
        QVERIFY(!blanks->isChecked());
        // Opens the popup through the menu bar, as a user would, so that the click below goes
        // through a real, visible menu.
        started.frame->menuBar()->setActiveAction(analysis->menuAction());
        QVERIFY(QTest::qWaitForWindowExposed(analysis));
        // actionGeometry() is relative to the menu, which is also the widget that receives the
        // click.
        QTest::mouseClick(analysis, Qt::LeftButton, {}, analysis->actionGeometry(blanks).center());
        // The command has to reach the options object handed to the frame, not just tick the menu
        // item.
        QTRY_VERIFY(started.options.excludeAllBlankDays);
        QVERIFY(blanks->isChecked());
        QVERIFY(analysis->isHidden());
    }

    void greyedMenuItemsShowTheirHints() {
        Started started({"3"});
        QMenu* record = started.frame->popup(1);
        QAction* plotByDay = started.frame->action(command::PlotByDay);
        QVERIFY(!plotByDay->isEnabled());
        record->popup(QPoint(0, 0));
        QVERIFY(QTest::qWaitForWindowExposed(record));
        // A greyed item cannot be chosen, yet pointing at it must still explain it. The text
        // arrives through the event loop, hence the repeated check that follows.
        QTest::mouseMove(record, record->actionGeometry(plotByDay).center());
        QTRY_COMPARE(started.frame->statusWindow()->shownText(), QString("Plot PEF record by date & time"));
        record->close();
    }

    void greyedBitmapFollowsTheCheckerboard() {
        QImage bitmap(2, 1, QImage::Format_RGB32);
        bitmap.setPixel(0, 0, qRgb(0, 0, 0));
        bitmap.setPixel(1, 0, qRgb(0, 0, 0));
        // Both source pixels are black, so any difference between the results comes from their
        // position on the checkerboard alone: x 0 gives 128 and x 1 the background's 192.
        QImage greyed = greyedBitmap(bitmap, QColor(192, 192, 192));
        QCOMPARE(QColor(greyed.pixel(0, 0)), QColor(128, 128, 128));  // grey square: darkened
        QCOMPARE(QColor(greyed.pixel(1, 0)), QColor(192, 192, 192));  // white square: background
        for (int command : {command::NewRecord, command::Open, command::Save, command::ConvertFrom,
                            command::AdjustedPef, command::AnalysisReport, command::PrintPreview,
                            command::CopyPlot, command::Print, command::QuickFileFind}) {
            // All ten speed bar commands need a bitmap of this size: planSpeedBar() leaves out a
            // button whose bitmap is missing, and the bar would come out shorter.
            QCOMPARE(speedBitmap(command).size(), QSize(20, 20));
        }
    }

    void setupDialogControls() {
        SetupValues values;
        values.BaseLetter = "A";
        values.installed = "/home/doctor/Vanto";
        values.DAFileName = "da1";
        values.NNFileName = "nn1";
        SetupDialog dialog(values);
        // The controls carry their numbers as object names, so a renamed control gives null here
        // and stops the test at the combined check below.
        auto* letter = dialog.findChild<QLineEdit*>("id101");
        auto* prefix = dialog.findChild<QLineEdit*>("id102");
        auto* installed = dialog.findChild<QLineEdit*>("id104");
        auto* ok = dialog.findChild<QPushButton*>("id1");
        QVERIFY(letter && prefix && installed && ok && dialog.findChild<QCheckBox*>("id106"));
        QCOMPARE(letter->maxLength(), 1);
        QCOMPARE(prefix->maxLength(), 5);
        QCOMPARE(dialog.findChild<QLineEdit*>("id107")->maxLength(), 8);
        prefix->clear();
        // Typed key by key, because setText() bypasses a line edit's validator. The digit is
        // dropped and the letters around it stay: "ab1cd" becomes "abcd".
        QTest::keyClicks(prefix, "ab1cd");
        QCOMPARE(prefix->text(), QString("abcd"));
        QVERIFY(ok->isEnabled());
        // Ok follows the text of the directory field at once: a relative path greys it, and
        // restoring the absolute one frees it again.
        installed->setText("relative/path");
        QVERIFY(!ok->isEnabled());
        installed->setText("/home/doctor/Vanto");
        QVERIFY(ok->isEnabled());
        QCOMPARE(dialog.values().installed, std::string("/home/doctor/Vanto"));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file has to be included below
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(MainFrameTest)
#include "MainFrameTest.moc"
