// vanto nn-train, nn-show and analyse --method net, with the delivered nets.

#include <gtest/gtest.h>

#include "platform/Files.h"
#include "support/RunVanto.h"
#include "support/TempDirectory.h"

namespace vanto {
namespace {

using testing::Outcome;
using testing::TempDirectory;

// Puts --installed before the command and its arguments. Without a second argument the delivered
// data directory is used, with its configuration and nets.
Outcome runTool(std::vector<std::string> arguments, const std::string& installed = VANTO_DATA_DIR) {
    arguments.insert(arguments.begin(), {"--installed", installed});
    return testing::runVanto(arguments);
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(NetCommands, DeliveredNetsScoreTheExampleRecord) {
    const std::string record = std::string(VANTO_DATA_DIR) + "/1.VDF";
    const Outcome net = runTool({"analyse", "--method", "net", record});
    ASSERT_EQ(net.status, 0) << net.err;
    const Outcome discriminant = runTool({"analyse", record});
    ASSERT_EQ(discriminant.status, 0) << discriminant.err;
    // The same complexes in the same lines; the net's scores and no group pairs.
    EXPECT_EQ(net.out.substr(0, 24), discriminant.out.substr(0, 24));
    // The group pairs are printed as zeros, not left out, so the line keeps the columns of the
    // discriminant output.
    EXPECT_TRUE(contains(net.out, "\t0 0.0000\t0 0.0000\t0 0.0000\t0 0.0000\n"));
    EXPECT_TRUE(contains(net.out, "work effect index = 4.00\n"));
    EXPECT_FALSE(contains(net.out, "could not be scored"));
    EXPECT_TRUE(contains(net.out, "upper 99% limit = "));

    const Outcome brief = runTool({"analyse", "--brief", "--method", "net", record});
    // The brief form is path, index and 12, which agrees with the twelve complexes of this record
    // that go unscored in the test without nets below.
    EXPECT_EQ(brief.out, record + "\t4.00\t12\n");
}

// The net path leaves Blank days out anyway and applies no factor, unless
// --exclude-cfs leaves out the days of every factor as the discriminant
// path does; the other measures take the days the net's index took.
TEST(NetCommands, ExcludeAllFactorsLeavesOutTheirDays) {
    TempDirectory directory;
    directory.file("1.VDF", testing::readBytes(std::string(VANTO_DATA_DIR) + "/1.VDF"));
    // Start, end and three lengths: 19 + 2 + 4 + 10 = 35. The third period, from 25 to 35, is
    // exactly the holiday written below, so leaving out its days must remove this complex. The
    // blanks around the numbers keep them from matching inside longer ones.
    const std::string holidayComplex = " 19  35   2   4  10   2 ";
    // Both marks must give the same results: without the option the holiday stays even when marked
    // for exclusion, and with it the holiday goes even when unmarked.
    for (const char* mark : {"0", "1"}) {
        // The example record's ten-day holiday, marked for exclusion or not.
        directory.file("1.CFF", std::string("0 0 25 35 ") + mark + "\r\n");
        const Outcome plain = runTool({"analyse", "--method", "net", directory / "1.VDF"});
        ASSERT_EQ(plain.status, 0) << plain.err;
        EXPECT_TRUE(contains(plain.out, holidayComplex)) << mark;
        // The score is the second sign of which days were taken: 56.3 with the holiday's days and
        // 44.2 without them, so the other measures follow the net's choice of days.
        EXPECT_TRUE(contains(plain.out, "\nABC score = 56.3 l/min/h\n")) << mark;

        const Outcome excluded =
            runTool({"analyse", "--method", "net", "--exclude-cfs", "--exclude-blanks", directory / "1.VDF"});
        ASSERT_EQ(excluded.status, 0) << excluded.err;
        EXPECT_FALSE(contains(excluded.out, holidayComplex)) << mark;
        EXPECT_TRUE(contains(excluded.out, "\nABC score = 44.2 l/min/h\ntime points significant = 6 of 6\n"))
            << mark;
    }
}

TEST(NetCommands, ComplexesWithoutTheirNetAreLeftUnscored) {
    TempDirectory directory;
    // A net name whose configuration is there but whose nets are not.
    directory.file("vanto.ini", "[vanto]\nNNFileName=xx\n");
    const std::optional<std::string> configuration =
        files::readFile(std::string(VANTO_DATA_DIR) + "/nn1rwr.stm");
    ASSERT_TRUE(configuration);
    directory.file("xxrwr.stm", *configuration);
    const Outcome outcome = runTool({"--ini", directory / "vanto.ini", "analyse", "--method", "net",
                                     std::string(VANTO_DATA_DIR) + "/1.VDF"},
                                    directory.path());
    // A missing net is not an error: the analysis still ends with status 0 and lists its
    // complexes.
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // The complex keeps its line, 0 + 5 + 2 + 5 = 12, with -1 where the score would stand.
    EXPECT_TRUE(contains(outcome.out, "  0  12   5   2   5   0 -1\t"));
    // Unscored complexes do not count towards the index, which stays 0.00, and the message says
    // how many there were.
    EXPECT_TRUE(contains(outcome.out,
                         "work effect index = 0.00\n12 complexes could not be scored by the neural net"));

    // Without a configuration nothing is analysed.
    const Outcome missing = runTool({"analyse", "--method", "net", "--config", directory / "none.stm",
                                     std::string(VANTO_DATA_DIR) + "/1.VDF"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(contains(missing.err, "Error loading neural configuration file\n"));
}

TEST(NetCommands, ShowsANetFile) {
    const Outcome outcome = runTool({"nn-show", std::string(VANTO_DATA_DIR) + "/nn1rwr.def"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // The weight counts include one bias for each receiving neuron: (9 + 1) * 6 = 60 for the first
    // link and (6 + 1) * 1 = 7 for the second.
    for (const char* line :
         {"kind 1, paradigm 1 (back-propagation), variant 0, arithmetic mode 0\n",
          "slabs 3, links 2, inputs 9, outputs 1, word 528 0\n",
          "slab 0: 9 neurons, role 1, transfer 0 (linear)\n",
          "slab 1: 6 neurons, role 2, transfer 2 (tanh)\n",
          "slab 2: 1 neurons, role 3, transfer 1 (logistic)\n", "link 0: slab 0 -> slab 1, 60 weights\n",
          "link 1: slab 1 -> slab 2, 7 weights\n", "output minima 1\noutput maxima 4\n",
          "the runtime runs this net\n"}) {
        EXPECT_TRUE(contains(outcome.out, line)) << line << outcome.out;
    }
    // A record file is readable but is not a net, so the command must refuse it with a result code
    // instead of showing nonsense.
    const Outcome notANet = runTool({"nn-show", std::string(VANTO_DATA_DIR) + "/1.VDF"});
    EXPECT_EQ(notANet.status, 1);
    EXPECT_TRUE(contains(notANet.err, "is not a net file (result code 41)"));
}

TEST(NetCommands, TrainsFromSimulatedDiariesAndFromSearchFiles) {
    TempDirectory directory;
    // A fixed seed and few epochs keep the training short and repeatable; the test checks the form
    // of the net, not how well it scores.
    const Outcome simulated = runTool({"nn-train", "--simulate", "8", "--kind", "wrw", "--seed", "5",
                                       "--epochs", "20", "-o", directory / "sim.def"});
    ASSERT_EQ(simulated.status, 0) << simulated.err;
    EXPECT_TRUE(contains(simulated.out, " WRW complexes, per group "));
    EXPECT_TRUE(contains(simulated.out, "trained 9-6-1 net, 20 epochs, seed 5"));
    // The trained net is read back from its file, which shows that writer and reader agree and
    // that the runtime accepts its layout.
    EXPECT_TRUE(contains(runTool({"nn-show", directory / "sim.def"}).out, "the runtime runs this net"));

    // Two complexes in the form of a search result. Each has two input values, and its last line
    // starts with its group, 1 and 4, which gives the counts "1 0 0 1".
    directory.file(
        "search/NNRWR.TXT",
        "\r\n[a1]\t0\t0\t1\t2\t4\t5\t6\r\n\r\n-2.5\t-51.0\t\r\nBaseline = \t451.50\r\n/A.VDF\r\n1\t5\r\n"
        "\r\n[a2]\t0\t0\t1\t2\t4\t5\t6\r\n\r\n-1.0\t-90.0\t\r\nBaseline = \t451.50\r\n/A.VDF\r\n4\t90\r\n");
    const Outcome search = runTool({"nn-train", "--from-search", directory / "search", "--kind", "rwr",
                                    "--hidden", "2", "-o", directory / "search.def"});
    // Two inputs from the file, the two hidden neurons asked for and one output make the 2-2-1
    // net.
    ASSERT_EQ(search.status, 0) << search.err;
    EXPECT_TRUE(
        contains(search.out, "NNRWR.TXT: 2 complexes\n2 RWR complexes, per group 1 0 0 1\ntrained 2-2-1"));
    // The directory holds only the RWR file, so asking for the WRW kind leaves nothing to train
    // from and must fail.
    EXPECT_EQ(runTool({"nn-train", "--from-search", directory / "search", "--kind", "wrw", "-o",
                       directory / "w.def"})
                  .status,
              1);
    // The two sources of training data exclude each other; giving both is an error, not a mixture.
    EXPECT_EQ(runTool({"nn-train", "--simulate", "2", "--from-search", directory.path(), "--kind", "rwr",
                       "-o", directory / "x.def"})
                  .status,
              1);
}

}  // namespace
}  // namespace vanto
