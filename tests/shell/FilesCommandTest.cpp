/*
 * Runs the "files" subcommands in process through cli::run, against a temporary directory tree
 * that stands for the installation. Each test lays out files, calls the command with captured
 * output streams, and then checks the exit status, the exact text and the files left on disk.
 * Because the tree outlives a single call, several commands in one test see each other's results.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "../support/TempDirectory.h"
#include "vanto/Cli.h"

namespace vanto {
namespace {

using testing::TempDirectory;

struct Ran {
    int status;
    std::string out;
    std::string err;
};

// Puts the two path options in front of the test's own words, so that the settings and the
// installation both come from the temporary tree.
Ran run(const TempDirectory& tree, std::vector<std::string> arguments) {
    // The settings file is written just once per tree, so a second call in the same test, or a
    // file the test made itself, keeps its content.
    if (!tree.exists("vanto.ini")) {
        tree.file("vanto.ini", "[vanto]\r\n");
    }
    arguments.insert(arguments.begin(), {"--ini", tree.path("vanto.ini"), "--installed", tree.path("VANTO")});
    std::ostringstream out;
    std::ostringstream err;
    int status = cli::run(arguments, out, err);
    return {status, out.str(), err.str()};
}

TEST(FilesCommand, SuggestReportAndRename) {
    TempDirectory tree;
    tree.file("VANTO/D1/1.VDF");
    tree.file("VANTO/smith.VDF", "record");
    tree.file("VANTO/smith.DID", "days");

    // D1 already holds 1.VDF, so the next name there is 2.VDF. Without --base-system the
    // suggestion lies directly in the installation directory and starts with a letter.
    Ran suggest = run(tree, {"files", "suggest", "--base-system"});
    EXPECT_EQ(suggest.status, 0);
    EXPECT_EQ(suggest.out, tree.path("VANTO/D1/2.VDF") + "\n");
    EXPECT_EQ(run(tree, {"files", "suggest"}).out, tree.path("VANTO") + "/A2.VDF\n");

    Ran report = run(tree, {"files", "report"});
    EXPECT_EQ(report.status, 0);
    EXPECT_EQ(report.out.substr(0, 2), "* ");
    // The report goes both to standard output and to vfiles.txt, with identical text.
    EXPECT_EQ(tree.read("VANTO/vfiles.txt"), report.out);

    Ran rename = run(tree, {"files", "rename"});
    EXPECT_EQ(rename.status, 0) << rename.err;
    // The record lands on the name suggested earlier, so suggesting reserves nothing. "->" marks
    // the record itself and "=>" the file that moves along with it.
    EXPECT_EQ(rename.out, tree.path("VANTO/smith.VDF") + " -> " + tree.path("VANTO/D1/2.VDF") + "\r\n" +
                              tree.path("VANTO/smith.DID") + " => " + tree.path("VANTO/D1/2.DID") + "\r\n");
    EXPECT_EQ(tree.read("VANTO/D1/2.DID"), "days");
}

TEST(FilesCommand, SuggestThatCannotMakeTheDirectoryFails) {
    TempDirectory tree;
    // With 1 to 40 taken in D1 the next place is in D2, where a plain file of that name blocks the
    // directory.
    for (int i = 1; i <= 40; ++i) {
        tree.file("VANTO/D1/" + std::to_string(i) + ".VDF");
    }
    tree.file("VANTO/D2", "a file where the new directory goes");
    Ran suggest = run(tree, {"files", "suggest", "--base-system", "--create-directory"});
    EXPECT_EQ(suggest.status, 1);
    EXPECT_EQ(suggest.err, "Unable to create new directory " + tree.path("VANTO/D2") + "\n");
}

TEST(FilesCommand, RenameFinishesARunCutShortAndSaysSo) {
    TempDirectory tree;
    tree.file("VANTO/D1/1.VDF");
    tree.file("VANTO/D1/2.VDF", "record");
    tree.file("VANTO/smith.DID", "days");
    tree.file("VANTO/renamed.txt", "an earlier move");
    // The journal lists old and new path, tab separated, one move per line. The tree is in the
    // state between the two moves: 2.VDF is already in place, while smith.DID still has its old
    // name.
    tree.file("VANTO/renamed.jnl", tree.path("VANTO/smith.VDF") + "\t" + tree.path("VANTO/D1/2.VDF") +
                                       "\r\n" + tree.path("VANTO/smith.DID") + "\t" +
                                       tree.path("VANTO/D1/2.DID") + "\r\n");
    Ran rename = run(tree, {"files", "rename"});
    EXPECT_EQ(rename.status, 0) << rename.err;
    // Finishing the old run counts as success, so the status is 0 although the notice goes to the
    // error stream.
    EXPECT_EQ(rename.err, "The renaming cut short at " + tree.path("VANTO/smith.VDF") +
                              " was finished: it is now " + tree.path("VANTO/D1/2.VDF") + "\n");
    EXPECT_EQ(tree.read("VANTO/D1/2.DID"), "days");
    // The existing log had no line end, so one is added before the new entries, which would
    // otherwise run on from the old text.
    EXPECT_EQ(tree.read("VANTO/renamed.txt"),
              "an earlier move\r\n" + tree.path("VANTO/smith.VDF") + " -> " + tree.path("VANTO/D1/2.VDF") +
                  "\r\n" + tree.path("VANTO/smith.DID") + " => " + tree.path("VANTO/D1/2.DID") + "\r\n");
}

TEST(FilesCommand, RenameClashFailsWithTheReason) {
    TempDirectory tree;
    tree.file("VANTO/D1/1.VDF");
    tree.file("VANTO/D1/2.VDF.keep");
    // The lower-case extension is deliberate to the case: smith.SDF would become 2.SDF, which must
    // count as a clash with 2.sdf even where file names are case sensitive.
    tree.file("VANTO/D1/2.sdf", "other");
    tree.file("VANTO/smith.VDF", "record");
    tree.file("VANTO/smith.SDF", "mine");
    Ran rename = run(tree, {"files", "rename"});
    EXPECT_EQ(rename.status, 1);
    EXPECT_NE(rename.err.find("already exists"), std::string::npos) << rename.err;
    // The record keeps its old name although 2.VDF itself was free, so a clash on a companion file
    // holds back the whole set.
    EXPECT_EQ(tree.read("VANTO/smith.VDF"), "record");
    EXPECT_EQ(tree.read("VANTO/D1/2.sdf"), "other");
    // A surplus argument is an error too, not ignored.
    EXPECT_EQ(run(tree, {"files", "report", "extra"}).status, 1);
}

}  // namespace
}  // namespace vanto
