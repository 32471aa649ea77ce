// One installer run over a small distribution: the messages in order, the
// counts, the settings with their backup, the menu entry, the first start.

#include <gtest/gtest.h>

#include <sstream>

#include "SetupFixture.h"
#include "platform/Files.h"
#include "platform/Profile.h"
#include "setup/DeliveredFiles.h"
#include "setup/FirstStart.h"
#include "setup/Installation.h"
#include "setup/MenuEntry.h"
#include "setup/SettingsChange.h"
#include "setup/SetupTexts.h"
#include "setup/Unattended.h"
#include "support/ScriptedPrompter.h"

using namespace vanto;
using namespace vanto::setup;
using vanto::testing::TempDirectory;

namespace {

// InstallRun keeps a temporary root, an environment pointing into it, a scripted prompter and the
// traces of one run. A test fills dist and queues the answers, then calls install, which takes an
// Installation through setUp, begin, openList, copyNext until it returns false, and finish. The
// start of vgraph is recorded by a callback instead of being carried out. Afterwards the test
// compares messages, counts and files. Other tests call the settings, menu, unattended, source and
// first-start functions directly.
struct InstallRun {
    TempDirectory root;
    InstallEnvironment environment;
    ScriptedPrompter prompter;

    InstallRun() {
        // Only dist is made here. The home, config and data paths do not exist yet, so a run has
        // to create the folders it writes to.
        root.directory("dist");
        environment.sourceDirectory = root / "dist";
        // A relative name typed by the user is taken from here: "inst" becomes the inst folder
        // under root.
        environment.workingDirectory = root.path();
        environment.home = root / "home";
        environment.profilePath = root / "config/vanto/vanto.ini";
        // Launcher and directory file are expected under the first path, the menu file under the
        // second.
        environment.menu = {root / "data", root / "config"};
    }
    // Runs setup, Continue and the whole copy; the recorded start of vgraph goes to `started`.
    bool install(const std::string& typed, int stopAfterFiles = -1) {
        Installation installation(environment, prompter);
        // The status display hears of each file before it is copied.
        installation.setFileObserver([this](const std::string& source, const std::string& target) {
            // Looks at the disk at the moment of the call: "before" means that the target is not
            // there yet.
            shown.push_back(vanto::files::fileNameOf(source) +
                            (vanto::files::exists(target) ? " after" : " before"));
        });
        installation.setUp();
        // A refused directory ends the run here, with both counts still 0 and finish not called.
        if (!installation.begin(typed)) {
            return false;
        }
        // Without a list no file is copied, but finish below still runs and reports the incomplete
        // installation.
        if (installation.openList()) {
            for (int files = 0;; ++files) {
                // Asked before each copy: with stopAfterFiles 1 the first file is copied at files
                // 0, then cancel comes at files 1 and copyNext returns false. The default -1 never
                // matches.
                if (files == stopAfterFiles) {
                    installation.cancel();
                }
                if (!installation.copyNext()) {
                    break;
                }
            }
        }
        attempted = installation.attempted();
        copiedCount = installation.copied();
        return installation.finish([this](const std::string& program,
                                          const std::vector<std::string>& arguments,
                                          const std::string& directory) {
            // at(0) throws on an empty argument list, so vgraph has to be started with a file to
            // open.
            started = program + " " + arguments.at(0) + " in " + directory;
        });
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> lines;
        for (const auto& call : prompter.calls) {
            // Caption and text are joined in the order of the calls, so one comparison checks
            // wording, number and order.
            lines.push_back(call.caption + "|" + call.text);
        }
        return lines;
    }
    // Counts the list lines that were tried, including missing and empty ones; copiedCount has
    // only those that arrived.
    int attempted = 0;
    int copiedCount = 0;
    // Stays empty when finish did not start a program.
    std::string started;
    std::vector<std::string> shown;
};

// Built with the same bar between caption and text as in messages(), so that the two compare
// equal.
const std::string kIncomplete = std::string(kSetupCaption) + "|" + kIncompleteMessage;
const std::string kSuccess = std::string(kSuccessCaption) + "|" + kSuccessMessage;
const std::string kMenuAdded = std::string(kMenuAddedCaption) + "|" + kMenuAddedMessage;

}  // namespace

TEST(Installation, CompleteDistributionInstallsAndStartsVgraph) {
    REQUIRE_MSCOMPRESS();
    InstallRun run;
    TempDirectory& root = run.root;
    const std::string table = vanto::testing::longText(3000);
    root.file("dist/decision.dtf", table);
    vanto::testing::compressInPlace(root / "dist", "decision.dtf");
    root.file("dist/1.VDF", "record");
    root.file("dist/manual/index.html", "<html>");
    root.file("dist/vgraph", "program");
    // The list names the compressed file with its underscore and writes 1.vdf in small letters,
    // while the disk has 1.VDF.
    root.file("dist/FILES.LST", "decision.dtf_\r\n1.vdf\r\nmanual/index.html\r\nvgraph\r\n");
    run.prompter.expectMessages({Answer::Ok, Answer::Ok});

    EXPECT_TRUE(run.install("inst"));
    EXPECT_EQ(run.messages(), (std::vector<std::string>{kSuccess, kMenuAdded}));
    EXPECT_EQ(run.attempted, 4);
    EXPECT_EQ(run.copiedCount, 4);
    // The names come from the source paths as found on disk, hence 1.VDF and not the 1.vdf of the
    // list.
    EXPECT_EQ(run.shown, (std::vector<std::string>{"decision.dtf_ before", "1.VDF before",
                                                   "index.html before", "vgraph before"}));
    EXPECT_EQ(root.read("inst/decision.dtf"), table);
    EXPECT_EQ(root.read("inst/1.VDF"), "record");  // found whatever the list's letter case
    EXPECT_EQ(root.read("inst/manual/index.html"), "<html>");
    // The slash operator binds tighter than the plus, so each path is built first and then joined
    // to the text.
    EXPECT_EQ(run.started, root / "inst/vgraph" + " 1.VDF in " + root / "inst");

    Profile profile(run.environment.profilePath);
    EXPECT_EQ(profile.keys("vanto"), std::vector<std::string>{"installed"});
    EXPECT_EQ(profile.readString("vanto", "installed"), root / "inst");
    EXPECT_NE(root.read("data/applications/vanto-graph.desktop").find("Exec=\"" + root / "inst/vgraph\"\n"),
              std::string::npos);
    EXPECT_TRUE(root.exists("data/desktop-directories/vanto-system.directory"));
    EXPECT_TRUE(root.exists("config/menus/applications-merged/vanto-system.menu"));
}

// One compressed file with the old naming, one plain, one missing and an
// empty line: each missing one is reported, the run ends incomplete, vgraph
// is not started and the settings written before the copy stay.
TEST(Installation, MissingFilesMakeTheInstallationIncomplete) {
    REQUIRE_MSCOMPRESS();
    InstallRun run;
    TempDirectory& root = run.root;
    const std::string table = vanto::testing::longText(3000);
    root.file("dist/decision.dtf", table);
    vanto::testing::compressInPlace(root / "dist", "decision.dtf");
    // The file is now decision.dt_, yet it must arrive as decision.dtf: the lost letter has to
    // come from the compressed file itself.
    vanto::testing::useOldNaming(root / "dist", "decision.dtf_");
    root.file("dist/range.dta", "1 2");
    root.file("dist/FILES.LST", "decision.dt_\r\nmissing.dta\r\n\r\nrange.dta\r\n../outside.dta\r\n");
    // The file does exist beside dist, so the report for ../outside.dta shows that a path leading
    // out of the source is refused, not merely absent.
    root.file("outside.dta", "not to be read");
    run.prompter.expectMessages({Answer::Ok, Answer::Ok, Answer::Ok, Answer::Ok});

    EXPECT_FALSE(run.install(root / "inst"));
    const std::string error = std::string(kInstallationErrorCaption) + "|" + kNotFoundPrefix;
    // The second message ends after the prefix because it belongs to the empty line, which has no
    // name to add.
    EXPECT_EQ(run.messages(), (std::vector<std::string>{error + "missing.dta", error,
                                                        error + "../outside.dta", kIncomplete}));
    // All five lines count as attempted, the empty one too; decision.dtf and range.dta are the two
    // that were copied.
    EXPECT_EQ(run.attempted, 5);
    EXPECT_EQ(run.copiedCount, 2);
    EXPECT_EQ(vanto::testing::entriesOf(root / "inst"),
              (std::vector<std::string>{"decision.dtf", "range.dta"}));
    EXPECT_EQ(root.read("inst/decision.dtf"), table);
    EXPECT_TRUE(run.started.empty());
    EXPECT_EQ(Profile(run.environment.profilePath).readString("vanto", "installed"), root / "inst");
    // An incomplete installation gets no menu entry.
    EXPECT_FALSE(root.exists("data/applications/vanto-graph.desktop"));
}

TEST(Installation, NoListOrCancelEndsIncomplete) {
    InstallRun noList;
    // One answer is enough, as the missing list brings no message of its own besides the
    // incomplete one.
    noList.prompter.expectMessage(Answer::Ok);
    EXPECT_FALSE(noList.install("inst"));
    EXPECT_EQ(noList.messages(), std::vector<std::string>{kIncomplete});

    InstallRun cancelled;
    cancelled.root.file("dist/a.dta", "a");
    cancelled.root.file("dist/b.dta", "b");
    cancelled.root.file("dist/FILES.LST", "a.dta\nb.dta\n");
    cancelled.prompter.expectMessage(Answer::Ok);
    // Cancels after the first of the two files. That file stays in place and the second is not
    // attempted.
    EXPECT_FALSE(cancelled.install("inst", 1));
    EXPECT_EQ(cancelled.messages(), std::vector<std::string>{kIncomplete});
    EXPECT_EQ(cancelled.attempted, 1);
    EXPECT_EQ(vanto::testing::entriesOf(cancelled.root / "inst"), std::vector<std::string>{"a.dta"});
}

TEST(Installation, InvalidDirectoryKeepsTheDialogAndTheSettings) {
    // A folder whose parent is missing, a name taken by a file, blanks only, and a line break
    // inside the name.
    for (const char* typed : {"missing-parent/inst", "a-file", "  ", "bad\nname"}) {
        SCOPED_TRACE(typed);
        InstallRun run;
        run.root.file("a-file", "x");
        run.prompter.expectMessage(Answer::Ok);
        Installation installation(run.environment, run.prompter);
        EXPECT_FALSE(installation.begin(typed));
        // The message has an empty caption, so the joined text starts with the bar.
        EXPECT_EQ(run.messages(), std::vector<std::string>{std::string("|") + kInvalidDirectoryMessage});
        // The directory has to be checked before the settings are written, or they would point to
        // a folder that cannot be used.
        EXPECT_FALSE(run.root.exists("config/vanto/vanto.ini"));
    }
}

// Without a usable menu folder the installation still goes on; the menu
// entry is reported as failed and vgraph is started all the same.
TEST(Installation, UnwritableMenuFoldersAreReportedAtStartAndEnd) {
    InstallRun run;
    // A plain file in the place of the data folder makes creating anything below it fail, even for
    // root, whom permissions would not stop.
    run.root.file("data", "a file where the folder should be");
    run.root.file("dist/1.VDF", "record");
    run.root.file("dist/FILES.LST", "1.VDF\n");
    // The distribution has no vgraph, so this program is started instead, still with 1.VDF and in
    // the new folder.
    run.environment.fallbackProgram = "/usr/bin/vgraph";
    run.prompter.expectMessages({Answer::Ok, Answer::Ok, Answer::Ok});
    EXPECT_TRUE(run.install("inst"));
    // The menu failure is reported before the success here, while the added entry in the complete
    // run is reported after it.
    EXPECT_EQ(run.messages(),
              (std::vector<std::string>{std::string(kErrorCaption) + "|" + kNoMenuLinkMessage,
                                        std::string(kErrorCaption) + "|" + kMenuFailedMessage, kSuccess}));
    EXPECT_EQ(run.started, "/usr/bin/vgraph 1.VDF in " + run.root / "inst");
}

TEST(SettingsChange, OldSectionGoesToTheBackupFirst) {
    TempDirectory root;
    root.file("vanto.ini",
              "; mine\r\n[other]\r\nkeep=1\r\n[vanto]\r\nUserName=KWP\r\nHospitalPrefix=ABC\r\n");
    Profile profile(root / "vanto.ini");
    // The order matters: the old section is emptied only when its copy is in the backup, so the
    // user's keys are at no point lost.
    const SettingsChangeResult result = writeInstalledSettings(profile, "/opt/Vanto");
    EXPECT_TRUE(result.backedUp && result.emptied && result.written);
    // UserName and HospitalPrefix are gone from the section; they are looked for in the backup
    // below.
    EXPECT_EQ(profile.keys("vanto"), std::vector<std::string>{"installed"});
    EXPECT_EQ(profile.readString("vanto", "installed"), "/opt/Vanto");  // the case stays on Linux
    EXPECT_EQ(profile.readString("other", "keep"), "1");
    Profile backup(settingsBackupPath(profile.path()));
    EXPECT_EQ(backup.readString("vanto", "UserName"), "KWP");
    EXPECT_EQ(backup.readString("vanto", "HospitalPrefix"), "ABC");

    // When no backup can be written the old keys stay.
    TempDirectory locked;
    locked.file("vanto.ini", "[vanto]\r\nUserName=KWP\r\ninstalled=/old\r\n");
    // A directory under the backup's name keeps the backup file from being written.
    locked.directory("vanto.ini.bak");
    Profile kept(locked / "vanto.ini");
    const SettingsChangeResult refused = writeInstalledSettings(kept, "/new");
    // Without a backup the section is not emptied, but the installed key is still replaced, as the
    // last check shows.
    EXPECT_FALSE(refused.backedUp || refused.emptied);
    EXPECT_EQ(kept.readString("vanto", "UserName"), "KWP");
    EXPECT_EQ(kept.readString("vanto", "installed"), "/new");
}

TEST(MenuEntry, FolderNamesCannotBecomeCommands) {
    EXPECT_EQ(quoteExecArgument("/opt/vanto/vgraph"), "\"/opt/vanto/vgraph\"");
    // Dollar, backquote, double quote and backslash each get a backslash inside the quotes, and
    // the percent sign is doubled so that %f is not taken as a field code.
    EXPECT_EQ(quoteExecArgument("/a b/$(rm -rf ~)`x`\"%f\\/vgraph"),
              "\"/a b/\\$(rm -rf ~)\\`x\\`\\\"%%f\\\\/vgraph\"");
    // The launcher's string values escape the backslashes once more.
    const std::string text = launcherText("/a\\b/vgraph", "/a\\b", "vanto");
    // The one backslash of the folder is doubled by the quoting and again by the string escape,
    // giving four. Path is not quoted, so it has only two.
    EXPECT_NE(text.find("Exec=\"/a\\\\\\\\b/vgraph\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Path=/a\\\\b\n"), std::string::npos);
    EXPECT_NE(text.find("Name=VANTO-Graph\n"), std::string::npos);
    EXPECT_NE(directoryText().find("Name=VANTO System\n"), std::string::npos);
    // The menu finds the launcher by this file name, so the two must be changed together.
    EXPECT_NE(menuText().find("<Filename>vanto-graph.desktop</Filename>"), std::string::npos);
}

TEST(Unattended, ArgumentsAndExitStatus) {
    std::string error;
    auto options = parseUnattendedArguments({"--target", "/t", "--source", "/s"}, error);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->target, "/t");
    EXPECT_EQ(options->source, "/s");
    // An empty result has two meanings, told apart by error: empty for no arguments, filled for
    // wrong ones.
    EXPECT_FALSE(parseUnattendedArguments({}, error));
    EXPECT_TRUE(error.empty());  // no arguments: the dialogs
    // An option without its value, a source without the required target, and an unknown option.
    // The first entry spells out its type because the compiler cannot deduce it from bare braces.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--target"}, {"--source", "/s"}, {"--target", "/t", "-x"}}) {
        EXPECT_FALSE(parseUnattendedArguments(bad, error));
        EXPECT_FALSE(error.empty());
    }

    InstallRun run;
    run.root.file("dist/1.VDF", "record");
    run.root.file("dist/FILES.LST", "1.VDF\nnone.dta\n");
    std::ostringstream err;
    // Without a source of its own the run takes the one in the environment, here dist. One missing
    // file is enough for exit status 1.
    EXPECT_EQ(runUnattended({"inst", std::nullopt, false}, run.environment, err), 1);
    EXPECT_EQ(err.str(), std::string(kInstallationErrorCaption) + ": " + kNotFoundPrefix + "none.dta\n" +
                             kSetupCaption + ": " + kIncompleteMessage + "\n");
    run.root.file("dist/FILES.LST", "1.VDF\n");
    // Drops the text of the first run, so that the position checked below counts from the start of
    // the second.
    err.str("");
    EXPECT_EQ(runUnattended({"inst", std::nullopt, false}, run.environment, err), 0);
    // The position is the caption's length plus two for the colon and blank, so the success line
    // must be the very first output.
    EXPECT_EQ(err.str().find(kSuccessMessage), std::string(kSuccessCaption).size() + 2);
}

TEST(Installation, SourceIsTheFirstDirectoryWithAList) {
    TempDirectory root;
    // The list is found in small letters too.
    root.file("packaged/files.lst", "1.VDF\n");
    EXPECT_EQ(chooseSourceDirectory({root / "cwd", root / "packaged"}), root / "packaged");
    // When no candidate has a list the first one is returned, so the caller still gets a
    // directory.
    EXPECT_EQ(chooseSourceDirectory({root / "cwd", root / "other"}), root / "cwd");
}

TEST(FirstStart, DeliveredFilesBecomeTheInstallationOnce) {
    TempDirectory root;
    root.file("share/FILES.LST", "1.VDF\ndecision.dtf\nmanual/index.html\n");
    root.file("share/1.VDF", "record");
    root.file("share/decision.dtf", "table");
    root.file("share/manual/index.html", "<html>");
    // A file already in the user's folder must not be overwritten by the delivered one of the same
    // name.
    root.file("home/VANTO/decision.dtf", "the user's own table");

    const auto example = prepareFirstStart(root / "config/vanto.ini", root / "home/VANTO", root / "share");
    // The returned path is the example to open, already in the user's folder and not in the shared
    // one.
    EXPECT_EQ(example, root / "home/VANTO/1.VDF");
    EXPECT_EQ(root.read("home/VANTO/1.VDF"), "record");
    EXPECT_EQ(root.read("home/VANTO/manual/index.html"), "<html>");
    EXPECT_EQ(root.read("home/VANTO/decision.dtf"), "the user's own table");

    // From here on the settings file exists, which marks the first start as done: the new list is
    // not acted on.
    root.file("config/vanto.ini", "[vanto]\n");
    root.file("share/new.dta", "new");
    root.file("share/FILES.LST", "new.dta\n");
    EXPECT_FALSE(prepareFirstStart(root / "config/vanto.ini", root / "home/VANTO", root / "share"));
    EXPECT_FALSE(root.exists("home/VANTO/new.dta"));
    // Without settings but also without delivered files there is nothing to prepare, and the
    // result is empty as well.
    EXPECT_FALSE(prepareFirstStart(root / "none.ini", root / "home/VANTO", root / "no-share"));
}

TEST(DeliveredFiles, ManualOfTheFirstFolderThatHasOne) {
    TempDirectory root;
    root.file("packaged/manual/index.html", "<html>");
    EXPECT_EQ(findManual({"", root / "installed", root / "packaged"}), root / "packaged/manual/index.html");
    // Now both folders have a manual, and the order of the candidates decides.
    root.file("installed/manual/index.html", "<html>");
    EXPECT_EQ(findManual({root / "installed", root / "packaged"}), root / "installed/manual/index.html");
    EXPECT_EQ(findManual({root / "none"}), "");
}
