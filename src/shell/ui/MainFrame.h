#pragma once
// The frame window of vgraph: menu bar, speed bar, window area and status
// line. It turns menu commands, accelerators and speed-bar clicks into
// FrameCommands::execute and gives the commands their windows and dialogs.
//
// Child windows (plot, record entry, report windows) are QWidgets that also
// implement ChildWindow. The frame does not know them: the program registers
// their factories (commands().windows()), and a factory puts its window into
// the window area through addChildWindow, which keeps the frame's count of
// record windows and command groups right.

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/FrameCommands.h"
#include "shell/HintTexts.h"
#include "shell/MenuResource.h"

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QStyle;
class QDBusConnection;

#include "shell/ui/SpeedBar.h"
#include "shell/ui/StatusWindow.h"

namespace vanto::shell {

class DatabaseLinkSession;

class MainFrame : public QMainWindow, public FrameHost {
    Q_OBJECT
public:
    MainFrame(Settings& settings, GlobalOptions& options, Profile& profile, Prompter& prompter,
              FrameMode mode, MenuSet menus, QWidget* parent = nullptr);
    ~MainFrame() override;

    FrameCommands& commands() { return *m_commands; }
    Prompter& prompter() { return m_prompter; }
    GlobalOptions& options() { return m_options; }
    StatusWindow* statusWindow() const { return m_status; }
    SpeedBar* speedBar() const { return m_speedBar; }
    QMdiArea* windowArea() const { return m_area; }
    const MenuBar& menuDefinition() const { return m_menu; }
    // The menu action of a command (the first when it appears twice), or null.
    QAction* action(int command) const;
    // The menu-bar popup at a position, or null.
    QMenu* popup(int position) const;

    // Puts a child window into the window area; `widget` implements ChildWindow.
    QMdiSubWindow* addChildWindow(QWidget* widget);

    // Dialog runners; tests replace them, the defaults show the dialogs.
    struct Dialogs {
        std::function<SelectChoice(const std::vector<std::string>&)> select;
        std::function<std::optional<std::string>(const TaggedList&)> tagged;
        std::function<std::optional<std::string>()> fileFind;
        std::function<void()> splash;
        std::function<void()> setup;
    };
    Dialogs dialogs;

    // FrameHost
    std::vector<ChildWindow*> childWindows() override;
    void setBusy(bool busy) override;
    void setStatusText(const std::string& text) override;
    void setSpeedButtonEnabled(int command, bool enabled) override;
    void closeFrame() override;
    void arrangeWindows(int command) override;
    SelectChoice runSelectDialog(const std::vector<std::string>& titles) override;
    std::optional<std::string> runTaggedDialog(const TaggedList& list) override;
    std::optional<std::string> runFileFindDialog() override;
    void runSetupDialog() override;
    void runAboutBox() override;
    void runPrinterSetup() override;
    void runDayPrintSetup() override;
    void runMmmPrintSetup() override;

    // Maximised on the whole available screen.
    void showMaximized();

    // The splash box as the start-up shows it.
    void showSplash();

public slots:
    void runCommand(int command);
    // Message 2025: removes the speed bar, or builds it again (never in
    // evaluation mode).
    void toggleSpeedBar();
    // A second copy of the program asked this one to come forward.
    void activateFromOtherInstance();

public:
    // The patient-database link of a start with "1", over the given bus;
    // the commands start it at set-up and end it when the frame closes.
    void openDatabaseLink(const QDBusConnection& bus);
    DatabaseLinkSession* databaseLink() const { return m_databaseLink.get(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void fillMenu(QMenu* menu, const std::vector<MenuEntry>& entries);
    void syncAction(int command);
    void showMenuHint(const MenuSelection& selection);
    void fillWindowList(QMenu* menu);
    void layoutStrips();
    void buildSpeedBar();

    Settings& m_settings;
    GlobalOptions& m_options;
    Profile& m_profile;
    Prompter& m_prompter;
    FrameMode m_mode;
    MenuBar m_menu;
    std::unique_ptr<QStyle> m_menuStyle;  // for the frame's menus
    std::unique_ptr<FrameCommands> m_commands;

    QWidget* m_client = nullptr;
    QMdiArea* m_area = nullptr;
    StatusWindow* m_status = nullptr;
    QPointer<SpeedBar> m_speedBar;
    bool m_exitConfirmed = false;  // File > Exit asked before closing
    std::multimap<int, QAction*> m_actions;
    std::vector<QMenu*> m_popups;
    QMenu* m_windowMenu = nullptr;
    std::vector<QAction*> m_windowListActions;
    std::unique_ptr<DatabaseLinkSession> m_databaseLink;
};

}  // namespace vanto::shell
