/*
 * Builds the main window and does the window work for FrameCommands. Menu items, accelerator keys
 * and speed buttons all end in runCommand, which passes the command number on; changes of command
 * state come back through a listener to syncAction, which updates the menus. The status line,
 * speed bar and window area are placed by layoutStrips, not by a Qt layout, so whatever adds or
 * removes a strip must call it. Child windows report their opening and closing to the commands,
 * which must therefore outlive them.
 */
#include "shell/ui/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProxyStyle>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>

#include "frame/Commands.h"
#include "platform/Prompter.h"
#include "shell/HintTexts.h"
#include "shell/SpeedBarLayout.h"
#include "shell/StartupLoaders.h"
#include "shell/SystemSetup.h"
#include "shell/ui/DatabaseLinkBus.h"
#include "shell/ui/InfoBoxes.h"
#include "shell/ui/PrintSetupDialogs.h"
#include "shell/ui/RecordDialogs.h"
#include "shell/ui/SetupDialog.h"
#include "shell/ui/SpeedBar.h"
#include "shell/ui/SpeedBitmaps.h"
#include "shell/ui/StatusWindow.h"

namespace vanto::shell {

namespace {

// Dynamic property that holds a top-level popup's number, read back for its hint when the popup
// opens.
constexpr const char* kHintProperty = "vantoHint";

// The frame's client: it places the strips and the window area itself on
// every resize, as the frame's layout rule says.
class FrameClient : public QWidget {
public:
    using QWidget::QWidget;
    // Empty until the frame has built its strips; a resize before then places nothing.
    std::function<void()> onResize;

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (onResize) {
            onResize();
        }
    }
};

// Greyed menu items can be pointed at too, so that they show their hints.
class FrameMenuStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        // Only this hint is answered here. The others go to the underlying style, so the menus
        // keep their usual look.
        if (hint == QStyle::SH_Menu_AllowActiveAndDisabled) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QIcon frameIcon() {
    // "MMM": the max/min/mean picture on a larger button face.
    QPixmap icon(32, 32);
    // A new pixmap has undefined pixels, so it is filled before anything is drawn on it.
    icon.fill(QColor(192, 192, 192));
    QPainter painter(&icon);
    painter.drawPixmap(QRect(0, 0, 32, 32), speedBitmap(command::AnalysisReport));
    return QIcon(icon);
}

}  // namespace

MainFrame::MainFrame(Settings& settings, GlobalOptions& options, Profile& profile, Prompter& prompter,
                     FrameMode mode, MenuSet menus, QWidget* parent)
    : QMainWindow(parent),
      m_settings(settings),
      m_options(options),
      m_profile(profile),
      m_prompter(prompter),
      m_mode(mode),
      m_menu(menuResource(menus)),
      m_menuStyle(std::make_unique<FrameMenuStyle>()) {
    setObjectName("Graph");
    setWindowTitle("VANTO-Graph");
    setWindowIcon(frameIcon());
    // Created before the menus, because the listener and the first syncAction calls below read the
    // command state from it.
    m_commands = std::make_unique<FrameCommands>(settings, options, profile, prompter, *this);

    auto* client = new FrameClient(this);
    m_client = client;
    setCentralWidget(client);
    m_area = new QMdiArea(client);
    m_area->setObjectName("WindowArea");
    m_area->setBackground(QColor(128, 128, 128));
    // On a small screen a window taller or wider than the area (the entry
    // grid, a report page) must still be reachable to its last button.
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_status = new StatusWindow(client);
    // Evaluation mode runs without a speed bar, so code that uses m_speedBar tests it first.
    if (m_mode != FrameMode::Evaluation) {
        buildSpeedBar();
    }
    // Set only now because layoutStrips places the area, the status line and the speed bar, which
    // must all exist.
    client->onResize = [this] { layoutStrips(); };

    buildMenus();
    // The listener reports later changes only, so the loop after it brings each action in line
    // with the state as it stands now.
    m_commands->commands().setListener([this](int command) { syncAction(command); });
    for (const auto& [command, action] : m_actions) {
        syncAction(command);
    }

    // The accelerators run their command whatever the state of the menu item:
    // the command itself decides (F7 with no record says so).
    const std::pair<Qt::Key, int> keys[] = {{Qt::Key_F5, command::InterpretedMaxMinMean},
                                            {Qt::Key_F6, command::SolarMaxMinMean},
                                            {Qt::Key_F7, command::PlotByDay},
                                            {Qt::Key_F8, command::EditRecord}};
    // The number is copied into the lambda because the key table is gone when the shortcut fires.
    // The window context lets the key work wherever the focus is inside the frame.
    for (const auto& [key, number] : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, number = number] { runCommand(number); });
    }
    resize(1024, 768);
}

MainFrame::~MainFrame() {
    // Child windows still open go first, while the commands and services
    // they report to exist; the widget tree would delete them after.
    // Closed windows still waiting for their deletion go too: the window
    // list no longer names them, but they would report to the commands.
    const QList<QMdiSubWindow*> windows = m_area->findChildren<QMdiSubWindow*>();
    // The list was taken before the first deletion, so the loop is not disturbed by windows
    // leaving the area. Each deletion still reaches childWindowClosed through the destroyed
    // signal.
    for (QMdiSubWindow* window : windows) {
        delete window;
    }
    // The commands hold a plain pointer to a link that the frame's session owns, so it is taken
    // back before either is destroyed.
    m_commands->setDatabaseLink(nullptr);
    // The command state outlives the actions only briefly: stop mirroring it.
    m_commands->commands().setListener({});
    // The menus go before the style they were given.
    delete menuBar();
}

// The status line must exist already, since the bar is given it.
void MainFrame::buildSpeedBar() {
    m_speedBar = new SpeedBar(m_status, m_client);
    connect(m_speedBar, &SpeedBar::commandChosen, this, &MainFrame::runCommand);
    // Needed when toggleSpeedBar builds the bar later: a child added to a visible parent stays
    // hidden until it is shown.
    m_speedBar->show();
}

// Fills the menu bar from m_menu. The lookup lists are emptied together with the bar, or action(),
// popup() and syncAction would still find the old entries.
void MainFrame::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->clear();
    m_actions.clear();
    m_popups.clear();
    for (const MenuEntry& popupEntry : m_menu.popups) {
        QMenu* menu = bar->addMenu(QString::fromStdString(popupEntry.text));
        menu->setProperty(kHintProperty, popupEntry.number);
        m_popups.push_back(menu);
        fillMenu(menu, popupEntry.entries);
        connect(menu, &QMenu::aboutToShow, this, [this, menu] {
            showMenuHint({MenuSelection::Kind::Popup, menu->property(kHintProperty).toInt()});
        });
        connect(menu, &QMenu::aboutToHide, this, [this] { showMenuHint({MenuSelection::Kind::Closed, 0}); });
        // This popup also carries the list of open windows. It is refilled on each opening because
        // windows come, go and change their titles in between.
        if (popupEntry.number == 1006) {
            m_windowMenu = menu;
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillWindowList(menu); });
        }
    }
    // The corner entry is optional. Its action is entered in m_actions like a menu item, so
    // syncAction greys it too, and the button follows its default action.
    if (m_menu.corner) {
        auto* about = new QAction(QString::fromStdString(m_menu.corner->text), this);
        about->setData(m_menu.corner->number);
        connect(about, &QAction::triggered, this,
                [this, number = m_menu.corner->number] { runCommand(number); });
        m_actions.emplace(m_menu.corner->number, about);
        auto* button = new QToolButton(bar);
        button->setObjectName(QString("id%1").arg(m_menu.corner->number));
        button->setDefaultAction(about);
        button->setAutoRaise(true);
        bar->setCornerWidget(button, Qt::TopRightCorner);
    }
}

// Calls itself for sub-popups, so each level gets the menu style and the hint connection. The
// style belongs to the frame, not to the menu, and must outlive it.
void MainFrame::fillMenu(QMenu* menu, const std::vector<MenuEntry>& entries) {
    menu->setStyle(m_menuStyle.get());
    connect(menu, &QMenu::hovered, this, [this](QAction* action) {
        if (action->menu()) {
            // A sub-popup has no hint of its own.
            showMenuHint({MenuSelection::Kind::Popup, 0});
        } else {
            showMenuHint({MenuSelection::Kind::Item, action->data().toInt()});
        }
    });
    for (const MenuEntry& entry : entries) {
        switch (entry.kind) {
            case MenuEntry::Kind::Separator:
                menu->addSeparator();
                break;
            case MenuEntry::Kind::Popup: {
                QMenu* sub = menu->addMenu(QString::fromStdString(entry.text));
                // Sub-popups carry number 0 and enter neither m_popups nor m_actions, so they
                // cannot be looked up or greyed by number.
                sub->menuAction()->setData(0);
                fillMenu(sub, entry.entries);
                break;
            }
            case MenuEntry::Kind::Item: {
                QAction* action = menu->addAction(QString::fromStdString(entry.text));
                // The data is what the hover handler reads to find the hint for this item.
                action->setData(entry.number);
                action->setObjectName(QString("id%1").arg(entry.number));
                // The mark only makes the item checkable and sets its first look; the syncAction
                // calls in the constructor then replace it with the command state.
                if (entry.checked) {
                    action->setCheckable(true);
                    action->setChecked(true);
                }
                connect(action, &QAction::triggered, this,
                        [this, number = entry.number] { runCommand(number); });
                m_actions.emplace(entry.number, action);
                break;
            }
        }
    }
}

// Copies enabled and checked state to each action found under the number. A number without actions
// gives an empty range and nothing happens.
void MainFrame::syncAction(int command) {
    const CommandState& state = m_commands->commands();
    auto [first, last] = m_actions.equal_range(command);
    for (auto it = first; it != last; ++it) {
        QAction* action = it->second;
        action->setEnabled(state.isEnabled(command));
        // An item becomes checkable when its command is first checked and stays so. After checked,
        // then unchecked, isCheckable() still holds and the mark is removed; an item whose command
        // was never checked stays plain.
        if (action->isCheckable() || state.isChecked(command)) {
            action->setCheckable(true);
            action->setChecked(state.isChecked(command));
        }
    }
}

QAction* MainFrame::action(int command) const {
    auto found = m_actions.find(command);
    return found == m_actions.end() ? nullptr : found->second;
}

// Positions count the top-level popups from 0 in bar order, without the corner entry. A position
// outside the list gives null.
QMenu* MainFrame::popup(int position) const {
    return position >= 0 && static_cast<std::size_t>(position) < m_popups.size()
               ? m_popups[static_cast<std::size_t>(position)]
               : nullptr;
}

void MainFrame::showMenuHint(const MenuSelection& selection) {
    if (!m_status) {
        return;
    }
    m_status->setStatusText(QString::fromStdString(menuSelectionHint(selection)));
}

// Replaces the entries of the last opening, separator included. They are deleted later rather than
// at once, in case one is still delivering a signal.
void MainFrame::fillWindowList(QMenu* menu) {
    for (QAction* old : m_windowListActions) {
        menu->removeAction(old);
        old->deleteLater();
    }
    m_windowListActions.clear();
    const QList<QMdiSubWindow*> windows = m_area->subWindowList();
    if (windows.isEmpty()) {
        return;
    }
    m_windowListActions.push_back(menu->addSeparator());
    int number = 0;
    for (QMdiSubWindow* window : windows) {
        // Nine entries are the limit, so that each has a one-digit access key; further windows are
        // not listed.
        if (number == 9) {
            break;
        }
        // The third window gets "&3" before its title and the data FirstWindowListEntry + 2. The
        // title is filled in last, so a "%1" within it is left alone.
        QAction* entry = menu->addAction(QString("&%1 %2").arg(number + 1).arg(window->windowTitle()));
        entry->setData(command::FirstWindowListEntry + number);
        entry->setCheckable(true);
        entry->setChecked(window == m_area->activeSubWindow());
        // Activates the window directly, without runCommand. Keeping the bare pointer relies on
        // the list being rebuilt each time the menu opens.
        connect(entry, &QAction::triggered, this, [this, window] { m_area->setActiveSubWindow(window); });
        m_windowListActions.push_back(entry);
        ++number;
    }
}

// A missing strip counts as height 0, and layoutFrame divides the client between the rest. A strip
// it leaves out keeps its old place, while the window area is placed on each call.
void MainFrame::layoutStrips() {
    const int statusHeight = m_status ? m_status->lineHeight() : 0;
    const int speedHeight = m_speedBar ? m_speedBar->barHeight() : 0;
    const FrameLayout layout = layoutFrame(m_client->width(), m_client->height(), statusHeight, speedHeight);
    auto place = [](QWidget* widget, const Rect& rect) {
        widget->setGeometry(rect.x, rect.y, rect.width, rect.height);
    };
    if (m_status && layout.statusLine) {
        // The fixed height comes before the geometry, which Qt would otherwise clamp to the height
        // fixed earlier.
        m_status->setFixedHeight(layout.statusLine->height);
        place(m_status, *layout.statusLine);
    }
    if (m_speedBar && layout.speedBar) {
        m_speedBar->setFixedHeight(layout.speedBar->height);
        place(m_speedBar, *layout.speedBar);
    }
    place(m_area, layout.clientArea);
}

void MainFrame::toggleSpeedBar() {
    if (!m_speedBar && m_mode != FrameMode::Evaluation) {
        buildSpeedBar();
    } else if (m_speedBar) {
        // Deleted at once and set to null, so that layoutStrips below gives its height to the
        // window area.
        delete m_speedBar;
        m_speedBar = nullptr;
    } else {
        return;
    }
    layoutStrips();
}

void MainFrame::showMaximized() {
    // Without a window manager a maximised window keeps its size: fill the screen.
    if (QScreen* shown = screen()) {
        setGeometry(shown->availableGeometry());
    }
    QMainWindow::showMaximized();
}

void MainFrame::activateFromOtherInstance() {
    // Only the minimised flag is cleared and the maximised one added; other state flags stay.
    // Raising and activating then bring the frame in front and ask for the focus.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    showMaximized();
    raise();
    activateWindow();
}

void MainFrame::runCommand(int command) {
    m_commands->execute(command);
}

// Puts the widget into a sub-window of the area, which takes ownership. Opening and closing are
// reported in pairs; a widget that is no ChildWindow counts as ChildKind::Other.
QMdiSubWindow* MainFrame::addChildWindow(QWidget* widget) {
    auto* child = dynamic_cast<ChildWindow*>(widget);
    const ChildKind kind = child ? child->childKind() : ChildKind::Other;
    QMdiSubWindow* window = m_area->addSubWindow(widget);
    // Closing deletes the window, which is what sends the destroyed signal. The kind is captured
    // beforehand because the widget can no longer be asked for it by then.
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &QObject::destroyed, this, [this, kind] { m_commands->childWindowClosed(kind); });
    m_commands->childWindowOpened(kind);
    window->show();
    return window;
}

// Windows whose widget is no ChildWindow are left out, so the result can be shorter than the
// window list.
std::vector<ChildWindow*> MainFrame::childWindows() {
    std::vector<ChildWindow*> children;
    for (QMdiSubWindow* window : m_area->subWindowList()) {
        if (auto* child = dynamic_cast<ChildWindow*>(window->widget())) {
            children.push_back(child);
        }
    }
    return children;
}

// Override cursors are stacked, so each call with true needs one with false, or the wait cursor
// stays.
void MainFrame::setBusy(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void MainFrame::setStatusText(const std::string& text) {
    if (m_status) {
        m_status->setStatusText(QString::fromStdString(text));
    }
}

void MainFrame::setSpeedButtonEnabled(int command, bool enabled) {
    if (!m_speedBar) {
        return;
    }
    if (enabled) {
        m_speedBar->enableSpeedButton(command);
    } else {
        m_speedBar->disableSpeedButton(command);
    }
}

void MainFrame::closeFrame() {
    // File > Exit has asked already.
    m_exitConfirmed = true;
    // close() runs closeEvent before it returns, so the flag has to be set first. If the close is
    // refused the flag is dropped, and the next attempt asks again.
    if (!close()) {
        m_exitConfirmed = false;
    }
}

void MainFrame::arrangeWindows(int command) {
    switch (command) {
        case command::Tile:
            m_area->tileSubWindows();
            break;
        case command::Cascade:
            m_area->cascadeSubWindows();
            break;
        case command::CloseAll:
            m_area->closeAllSubWindows();
            break;
        case command::IconizeAll:
            for (QMdiSubWindow* window : m_area->subWindowList()) {
                window->showMinimized();
            }
            break;
        case command::RestoreAll:
            for (QMdiSubWindow* window : m_area->subWindowList()) {
                window->showNormal();
            }
            break;
        case command::ArrangeIcons: {
            // Minimised windows in a row along the bottom of the window area.
            int x = 0;
            // Two minimised windows 160 wide land at x 0 and 160, their lower edges on the bottom
            // of the viewport. Windows that are not minimised are passed over and take no room.
            for (QMdiSubWindow* window : m_area->subWindowList()) {
                if (window->isMinimized()) {
                    window->move(x, m_area->viewport()->height() - window->height());
                    x += window->width();
                }
            }
            break;
        }
        default:
            break;
    }
}

// A function set in dialogs takes the place of the real dialog, here and in the other methods that
// test it; its answer is returned as it is.
SelectChoice MainFrame::runSelectDialog(const std::vector<std::string>& titles) {
    if (dialogs.select) {
        return dialogs.select(titles);
    }
    SelectDialog dialog(titles, this);
    dialog.exec();
    return dialog.choice();
}

std::optional<std::string> MainFrame::runTaggedDialog(const TaggedList& list) {
    if (dialogs.tagged) {
        return dialogs.tagged(list);
    }
    TaggedDialog dialog(list, this);
    // "Ok" with nothing chosen counts as a cancel, so the dialog never yields an empty path.
    if (dialog.exec() != QDialog::Accepted || dialog.chosenPath().empty()) {
        return std::nullopt;
    }
    return dialog.chosenPath();
}

std::optional<std::string> MainFrame::runFileFindDialog() {
    if (dialogs.fileFind) {
        return dialogs.fileFind();
    }
    FileFindDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // An accepted empty name is passed on, unlike the empty path in runTaggedDialog.
    return dialog.typedName();
}

void MainFrame::runSetupDialog() {
    if (dialogs.setup) {
        dialogs.setup();
        return;
    }
    // Opening already refreshes some of the settings, so this call has an effect even if the
    // dialog is cancelled.
    SetupValues values = openSystemSetup(m_profile, m_settings, defaultInstalledDirectory());
    SetupDialog dialog(values, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // The free step is left empty, and confirmSystemSetup skips it; only the load function is
    // called.
    DiscriminantReload reload{
        {}, [this](const std::string& path) { return m_commands->loadDiscriminantAnalysisFile(path); }};
    confirmSystemSetup(dialog.values(), m_profile, m_settings, m_options, reload, m_prompter);
}

void MainFrame::runAboutBox() {
    AboutBox box(this);
    box.exec();
}

void MainFrame::runPrinterSetup() {
    QPrinter printer;
    // PDF output needs no printer device, so it is let through where an invalid printer is not.
    if (!printer.isValid() && printer.outputFormat() != QPrinter::PdfFormat) {
        m_prompter.message("Unable to obtain printer settings", "", MessageIcon::Exclamation);
        return;
    }
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle("Select Printer");
    dialog.exec();
}

// The dialog starts from the current options, and they are replaced only on acceptance, so a
// cancel leaves them as they were. runMmmPrintSetup works the same way.
void MainFrame::runDayPrintSetup() {
    DayPrintSetupDialog dialog(m_options.dayPrint, m_prompter, this);
    if (dialog.exec() == QDialog::Accepted) {
        m_options.dayPrint = dialog.settings();
    }
}

void MainFrame::runMmmPrintSetup() {
    MmmPrintSetupDialog dialog(m_options.mmmPrint, m_prompter, this);
    if (dialog.exec() == QDialog::Accepted) {
        m_options.mmmPrint = dialog.settings();
    }
}

void MainFrame::showSplash() {
    if (dialogs.splash) {
        dialogs.splash();
        return;
    }
    SplashBox splash(this);
    splash.exec();
}

// Asks first, then closes the children, then ends the database link; a refusal at either of the
// first two steps keeps the frame open.
void MainFrame::closeEvent(QCloseEvent* event) {
    // The title bar's close asks as File > Exit does.
    if (!m_exitConfirmed && !m_commands->confirmExit()) {
        event->ignore();
        return;
    }
    // Cleared before the children are asked, so that a child's refusal does not leave the next
    // close without its question.
    m_exitConfirmed = false;
    // Every child may refuse (a record window asks to save its changes).
    m_area->closeAllSubWindows();
    // Closed windows have left this list even if they still wait for deletion, so one that remains
    // has refused.
    if (!m_area->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    // Ended only once nothing can refuse any more; a cancelled exit keeps the conversation going.
    m_commands->endDatabaseLink();
    event->accept();
}

// The frame owns the session and lends its link to the commands. Both callbacks are set before
// that, so the first status text or caption already reaches the frame.
void MainFrame::openDatabaseLink(const QDBusConnection& bus) {
    m_databaseLink = std::make_unique<DatabaseLinkSession>(m_prompter, bus);
    m_databaseLink->statusText = [this](const std::string& text) {
        setStatusText(text);
        if (m_status) {
            m_status->repaint();  // at once, not when the loop gets round to it
        }
    };
    m_databaseLink->caption = [this](const std::string& text) {
        setWindowTitle(QString::fromStdString(text));
    };
    m_commands->setDatabaseLink(&m_databaseLink->link());
}

}  // namespace vanto::shell
