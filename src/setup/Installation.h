#pragma once
// One run of the installer, shared by the dialog program and the unattended
// run: the target directory, the settings, the copy of the listed files one
// at a time (so a dialog stays responsive between them), and the closing
// messages, menu entry and start of vgraph. Every message goes through the
// Prompter.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "setup/MenuEntry.h"

namespace vanto {
class Prompter;
}

namespace vanto::setup {

struct InstallEnvironment {
    std::string sourceDirectory;   // where FILES.LST and the files are
    std::string workingDirectory;  // relative target directories start here
    std::string home;
    std::string profilePath;  // the settings file
    MenuLocations menu;
    // The vgraph to start and file in the menu when the distribution holds
    // none of its own (a packaged vgraph beside the installer).
    std::string fallbackProgram;
};

// Where the files come from: the first of the candidates that holds
// FILES.LST, else the first candidate.
std::string chooseSourceDirectory(const std::vector<std::string>& candidates);

class Installation {
public:
    using StartProgram =
        std::function<void(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& workingDirectory)>;

    Installation(InstallEnvironment environment, Prompter& prompter);

    // Dialog set-up: checks that the menu entry can be made and says so when not;
    // the installation can go on either way.
    void setUp();
    // "Continue": makes the target directory (its parent must exist) and
    // writes the settings. false after "Invalid directory": the dialog stays.
    bool begin(const std::string& typedDirectory);
    // Opens the file list; false when it cannot be read (nothing is copied).
    bool openList();
    // One idle turn: the next line of the list. false once the copy has ended.
    bool copyNext();
    // "Cancel ": the copy stops after the current file.
    void cancel() { m_stop = true; }

    // The paths of the file being copied, for the status dialog.
    const std::string& currentSource() const { return m_currentSource; }
    const std::string& currentTarget() const { return m_currentTarget; }
    int attempted() const { return m_attempted; }
    int copied() const { return m_copied; }
    bool stopped() const { return m_stop; }
    const std::string& targetDirectory() const { return m_target; }
    // Every line copied, none cancelled, the list read to its end.
    bool complete() const;

    // After the copy: the incomplete warning; or the menu entry, the success
    // message, vgraph started on the example record and the menu message.
    // Returns complete().
    bool finish(const StartProgram& start);

    // Told the source and target paths of each file before it is copied, so a
    // status display shows the file while it is being copied.
    void setFileObserver(std::function<void(const std::string& source, const std::string& target)> observer) {
        m_fileObserver = std::move(observer);
    }

    // The copy stops between blocks of a file too (a cancel from another
    // thread, or a test); by default only between files.
    void setStopCheck(std::function<bool()> check) { m_stopCheck = std::move(check); }

private:
    void copyLine(const std::string& line);
    std::string programPath() const;

    InstallEnvironment m_environment;
    Prompter& m_prompter;
    bool m_menuUsable = false;
    std::string m_target;
    std::optional<std::vector<std::string>> m_lines;
    std::size_t m_next = 0;
    bool m_stop = false;
    bool m_listFailed = false;
    int m_attempted = 0;
    int m_copied = 0;
    std::string m_currentSource;
    std::string m_currentTarget;
    std::function<bool()> m_stopCheck;
    std::function<void(const std::string&, const std::string&)> m_fileObserver;
};

}  // namespace vanto::setup
