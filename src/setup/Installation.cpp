/*
 * Carries one installation from the typed directory to the started program. The steps build on one
 * another: begin() fixes m_target, on which the later paths rest, openList() fills m_lines,
 * copyNext() walks them with m_next until it answers false, and finish() closes the run.
 * copyLine() reports a failed file through the Prompter and lets the run go on; the failure shows
 * later as m_attempted differing from m_copied, which complete() tests. Once set, m_stop stays
 * set, so a cancelled object cannot be resumed.
 */
#include "setup/Installation.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/Files.h"
#include "platform/Profile.h"
#include "platform/Prompter.h"
#include "setup/Expander.h"
#include "setup/FileList.h"
#include "setup/SettingsChange.h"
#include "setup/SetupTexts.h"
#include "setup/TargetNames.h"

namespace vanto::setup {

namespace {

bool hasControlCharacter(const std::string& text) {
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) {
            return true;
        }
    }
    return false;
}

// One level only, as the installer always did: a parent that does not exist
// means the directory was mistyped.
bool makeTargetDirectory(const std::string& path) {
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
        return false;
    }
    return files::isDirectory(path);
}

}  // namespace

std::string chooseSourceDirectory(const std::vector<std::string>& candidates) {
    for (const std::string& candidate : candidates) {
        if (!candidate.empty() && files::findInDirectory(candidate, kFileListName)) {
            return candidate;
        }
    }
    return candidates.empty() ? std::string(".") : candidates.front();
}

Installation::Installation(InstallEnvironment environment, Prompter& prompter)
    : m_environment(std::move(environment)), m_prompter(prompter) {}

void Installation::setUp() {
    // Stays false when setUp() is not called, and finish() then writes no menu entry.
    m_menuUsable = menuLocationsWritable(m_environment.menu);
    if (!m_menuUsable) {
        m_prompter.message(kNoMenuLinkMessage, kErrorCaption, MessageIcon::Exclamation);
    }
}

bool Installation::begin(const std::string& typedDirectory) {
    std::optional<std::string> target;
    if (!hasControlCharacter(typedDirectory)) {
        target = normaliseTargetDirectory(typedDirectory, m_environment.workingDirectory, m_environment.home);
    }
    if (!target || !makeTargetDirectory(*target)) {
        m_prompter.message(kInvalidDirectoryMessage, "", MessageIcon::Exclamation);
        return false;
    }
    // Set after both checks have passed, so a refused directory leaves the earlier state and
    // begin() can be called again.
    m_target = *target;
    Profile profile(m_environment.profilePath);
    writeInstalledSettings(profile, m_target);  // write failures are not the installation's to report
    return true;
}

bool Installation::openList() {
    // When no list is found the plain path is still handed on, so reading it fails and
    // m_listFailed is set in one place.
    const std::string listPath = files::findInDirectory(m_environment.sourceDirectory, kFileListName)
                                     .value_or(files::join(m_environment.sourceDirectory, kFileListName));
    m_lines = readFileList(listPath);
    m_next = 0;
    m_listFailed = !m_lines.has_value();
    return m_lines.has_value();
}

bool Installation::copyNext() {
    if (m_stop || !m_lines || m_next >= m_lines->size()) {
        return false;
    }
    // The index moves on before the copy, so a failing line is not tried again. For a list of
    // three lines, uncancelled, the calls return true, true, false: the last one still handles a
    // line.
    copyLine((*m_lines)[m_next++]);
    return !m_stop && m_next < m_lines->size();
}

void Installation::copyLine(const std::string& line) {
    // Counted before the first check, so a refused or missing name leaves m_copied behind: 12
    // attempted and 11 copied is incomplete.
    ++m_attempted;
    const std::string notFound = kNotFoundPrefix + line;
    if (!isSafeListName(line)) {
        m_currentSource = files::join(m_environment.sourceDirectory, line);
        m_currentTarget.clear();
        m_prompter.message(notFound, kInstallationErrorCaption, MessageIcon::Exclamation);
        return;
    }
    const std::string named = files::join(m_environment.sourceDirectory, line);
    m_currentSource = files::findExisting(named).value_or(named);
    std::optional<SourceFile> source = inspectSource(m_currentSource);
    // Without a readable source the listed name is used, so the observer still has a target path
    // to show.
    m_currentTarget = targetPathFor(m_target, line, source ? source->expandedName : files::fileNameOf(line));
    if (m_fileObserver) {
        m_fileObserver(m_currentSource, m_currentTarget);
    }
    if (!source || !files::makeDirectory(files::directoryOf(m_currentTarget))) {
        m_prompter.message(notFound, kInstallationErrorCaption, MessageIcon::Exclamation);
        return;
    }
    switch (copyExpanded(m_currentSource, m_currentTarget, m_stopCheck)) {
        case CopyOutcome::Copied:
            ++m_copied;
            break;
        case CopyOutcome::SourceMissing:
        case CopyOutcome::TargetFailed:
            m_prompter.message(notFound, kInstallationErrorCaption, MessageIcon::Exclamation);
            break;
        case CopyOutcome::ExpandFailed:
            m_prompter.message(kUncompressPrefix + m_currentSource, kInstallationErrorCaption,
                               MessageIcon::Exclamation);
            break;
        case CopyOutcome::Cancelled:
            m_stop = true;
            break;
    }
}

bool Installation::complete() const {
    return !m_stop && !m_listFailed && m_lines && m_next >= m_lines->size() && m_attempted == m_copied;
}

std::string Installation::programPath() const {
    // The copy in the target wins over the fallback. With neither, the path it would have in the
    // target is returned without a check that it exists.
    if (auto own = files::findInDirectory(m_target, kProgramName)) {
        return *own;
    }
    return m_environment.fallbackProgram.empty() ? files::join(m_target, kProgramName)
                                                 : m_environment.fallbackProgram;
}

bool Installation::finish(const StartProgram& start) {
    if (!complete()) {
        m_prompter.message(kIncompleteMessage, kSetupCaption, MessageIcon::Exclamation);
        return false;
    }
    const std::string program = programPath();
    const std::string icon = files::findInDirectory(m_target, "vanto.svg").value_or("vanto");
    // The entry is made after the copy, since its program and icon are looked up in the target. A
    // failure costs a message but not the success of the installation.
    const bool menuAdded = m_menuUsable && writeMenuEntry(m_environment.menu, program, m_target, icon);
    if (!menuAdded) {
        m_prompter.message(kMenuFailedMessage, kErrorCaption, MessageIcon::Exclamation);
    }
    m_prompter.message(kSuccessMessage, kSuccessCaption, MessageIcon::None);
    if (start) {
        // The record is passed by its bare name, to be resolved against m_target, which goes along
        // as the working directory.
        start(program, {kExampleRecord}, m_target);
    }
    if (menuAdded) {
        m_prompter.message(kMenuAddedMessage, kMenuAddedCaption, MessageIcon::None);
    }
    return true;
}

}  // namespace vanto::setup
