// The net runtime through its C interface, as the analysis loads it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "NetFileBytes.h"
#include "evaluation/nshell2/NetFile.h"
#include "evaluation/nshell2/nshell2.h"
#include "support/TempDirectory.h"

namespace vanto {
namespace {

using testing::netFileBytes;
using testing::TempDirectory;
using testing::tinyNet;
using testing::TinyNetSpec;

// Binary mode keeps the bytes as laid out. The stream is a temporary that closes at the end of its
// statement, so the file is complete before a test opens it. Writing to a name again replaces the
// old contents.
std::string writeBytes(const TempDirectory& directory, const std::string& name, const std::string& bytes) {
    const std::string path = directory / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// Opens with any handle; the handle, or -1 after the code was checked by the caller.
int16_t openAny(const std::string& path, int16_t& handle, int16_t& inputs, int16_t& outputs) {
    // The handle is both request and result: OPENNET reads it as the slot wanted and writes back
    // the slot given. It must be reset before each call, or the last result would be taken as a
    // request for that slot.
    handle = NSHELL2_ANY_HANDLE;
    return OPENNET(path.c_str(), &handle, &inputs, &outputs);
}

// The functions take no context, so open nets live in a table shared by the whole process. Each
// test closes what it opened, since later tests count on free slots.
TEST(Nshell2, TinyNetGivesTheAnswerWorkedOutByHand) {
    TempDirectory directory;
    const std::string path = writeBytes(directory, "tiny.def", netFileBytes(tinyNet()));
    int16_t handle = 0, inputs = 0, outputs = 0;
    ASSERT_EQ(openAny(path, handle, inputs, outputs), NSHELL2_OK);
    EXPECT_EQ(inputs, 2);
    EXPECT_EQ(outputs, 1);

    // Inputs 5 and 5 scale to 0.5 and 0.25.
    // Hidden: logistic(1 x 0.5 - 2 x 0.25 + 0.5) = logistic(0.5) = 0.622459331;
    //         logistic(2 x 0.5 + 4 x 0.25 - 1) = logistic(1) = 0.731058579.
    // Output: 0.622459331 - 0.731058579 + 0.25 = 0.141400753, scaled to 1 + 3 x that.
    const double in[2] = {5, 5};
    double out[1] = {0};
    ASSERT_EQ(FIRENET(&handle, in, out), NSHELL2_OK);
    // All the weights are exact as floats, so storing them in the file costs no precision and the
    // tolerance can be this narrow.
    EXPECT_NEAR(out[0], 1.424202258, 1e-8);
    EXPECT_EQ(CLOSENET(&handle), NSHELL2_OK);
    // The closed handle is still a number within the table, so the code is "not open" and not "bad
    // handle".
    EXPECT_EQ(FIRENET(&handle, in, out), NSHELL2_NOT_OPEN);
    EXPECT_EQ(CLOSENET(&handle), NSHELL2_NOT_OPEN);
}

TEST(Nshell2, FilesThatAreNotNetsGiveTheirCodes) {
    TempDirectory directory;
    // This file is 626 bytes long: 530 of header, 9 weights and 6 minima and maxima at 4 bytes
    // each, and 36 of scaling block. The shortened cases below cut it at chosen points; 540, for
    // one, ends inside the third weight.
    const std::string good = netFileBytes(tinyNet());
    std::string notThirtyTwo = good;
    // Words are stored low byte first, so this turns the header's second word from 32 into 31.
    notThirtyTwo[2] = 31;
    TinyNetSpec lvq = tinyNet();
    lvq.paradigm = 6;
    // A probabilistic net stores its role-2 slab's values, which these bytes lack.
    TinyNetSpec pnn = tinyNet();
    pnn.paradigm = 8;
    TinyNetSpec wrongRole = tinyNet();
    wrongRole.roles = {1, 3, 3};
    TinyNetSpec wrongCount = tinyNet();
    // The link from 2 neurons to 1 needs (2 + 1) x 1 = 3 weights. The file is written with a count
    // of 2 and just two weights, so its length agrees with its header and only the count rule is
    // broken.
    wrongCount.links[1].weights.pop_back();
    TinyNetSpec backwards = tinyNet();
    backwards.links[1].from = 2;
    backwards.links[1].to = 1;
    TinyNetSpec unknownTransfer = tinyNet();
    unknownTransfer.transfers[1] = 9;
    TinyNetSpec unfed = tinyNet();
    // The links still run 0 to 1 and 1 to 2, so slab 3, which has the output role here, receives
    // nothing. The old output slab becomes a hidden one of the same size, which keeps the weight
    // counts right.
    unfed.neurons = {2, 2, 1, 1};
    unfed.roles = {1, 2, 2, 3};
    unfed.transfers = {0, 1, 0, 0};
    TinyNetSpec unknownScaling = tinyNet();
    unknownScaling.outputScaling = 7;
    TinyNetSpec infiniteMaximum = tinyNet();
    infiniteMaximum.inputMaxima[1] = INFINITY;

    const struct {
        const char* name;
        std::string bytes;
        int16_t code;
    } cases[] = {
        {"empty", "", NSHELL2_BAD_FILE},
        {"shorter than the header", good.substr(0, 529), NSHELL2_BAD_FILE},
        {"header not starting 32, 32", notThirtyTwo, NSHELL2_BAD_FILE},
        {"weights cut short", good.substr(0, 540), NSHELL2_BAD_FILE},
        {"scaling block cut short", good.substr(0, good.size() - 1), NSHELL2_BAD_FILE},
        {"learning vector quantisation net", netFileBytes(lvq), NSHELL2_BAD_PARADIGM},
        {"probabilistic net without its slab values", netFileBytes(pnn), NSHELL2_BAD_FILE},
        {"hidden slab with the output role", netFileBytes(wrongRole), NSHELL2_BAD_SLABS},
        {"weight count not (from + 1) x to", netFileBytes(wrongCount), NSHELL2_BAD_LINKS},
        {"link feeding backwards", netFileBytes(backwards), NSHELL2_BAD_LINKS},
        {"unknown transfer code", netFileBytes(unknownTransfer), NSHELL2_BAD_TRANSFER},
        {"slab that no link feeds", netFileBytes(unfed), NSHELL2_UNCONNECTED},
        {"unknown scaling code", netFileBytes(unknownScaling), NSHELL2_BAD_SCALING},
        {"infinite maximum", netFileBytes(infiniteMaximum), NSHELL2_BAD_SCALING},
    };
    for (const auto& c : cases) {
        // One file name serves all cases. This works because a refused file is not kept open: a
        // net still held under this path would be answered with its existing handle instead of
        // being read again.
        const std::string path = writeBytes(directory, "net.def", c.bytes);
        int16_t handle = 0, inputs = 0, outputs = 0;
        EXPECT_EQ(openAny(path, handle, inputs, outputs), c.code) << c.name;
    }
    int16_t handle = NSHELL2_ANY_HANDLE;
    // The count pointers are null here, and the code returned is still the one for the file.
    EXPECT_EQ(OPENNET((directory / "absent.def").c_str(), &handle, nullptr, nullptr), NSHELL2_BAD_FILE);
    // Only a regular file is a net: a directory is refused, and a pipe
    // without a writer is refused rather than waited on.
    EXPECT_EQ(OPENNET(directory.path().c_str(), &handle, nullptr, nullptr), NSHELL2_BAD_FILE);
    ASSERT_EQ(::mkfifo((directory / "pipe.def").c_str(), 0600), 0);
    EXPECT_EQ(OPENNET((directory / "pipe.def").c_str(), &handle, nullptr, nullptr), NSHELL2_BAD_FILE);
    // Nothing failed to open is left holding a handle.
    const std::string path = writeBytes(directory, "good.def", good);
    int16_t inputs = 0, outputs = 0;
    ASSERT_EQ(openAny(path, handle, inputs, outputs), NSHELL2_OK);
    // The first slot is given out, so none of the refused files above took it.
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(CLOSENET(&handle), NSHELL2_OK);
}

TEST(Nshell2, HandlesOutsideTheTableOrInUseAreRefused) {
    TempDirectory directory;
    const std::string first = writeBytes(directory, "first.def", netFileBytes(tinyNet()));
    const std::string second = writeBytes(directory, "second.def", netFileBytes(tinyNet()));
    int16_t inputs = 0, outputs = 0;
    // Valid handles run from 0 to 127. These are the first number past the end, a negative one and
    // the largest the type can hold.
    for (int16_t outside : {int16_t{128}, int16_t{-2}, int16_t{32767}}) {
        int16_t handle = outside;
        EXPECT_EQ(OPENNET(first.c_str(), &handle, &inputs, &outputs), NSHELL2_BAD_HANDLE) << outside;
        // Null arrays are reported before the handle is looked at, so the bad handle shows only in
        // the next call, which passes real arrays.
        EXPECT_EQ(FIRENET(&handle, nullptr, nullptr), NSHELL2_NULL_ARGUMENT);
        const double in[2] = {0, 0};
        double out[1];
        EXPECT_EQ(FIRENET(&handle, in, out), NSHELL2_BAD_HANDLE);
        EXPECT_EQ(CLOSENET(&handle), NSHELL2_BAD_HANDLE);
    }
    int16_t handle = 7;
    ASSERT_EQ(OPENNET(first.c_str(), &handle, &inputs, &outputs), NSHELL2_OK);
    // A free slot asked for by number is the one given, even though lower ones are free.
    EXPECT_EQ(handle, 7);
    int16_t other = 7;
    // This must be a different file: the one already open would be answered with its handle and no
    // error, as below.
    EXPECT_EQ(OPENNET(second.c_str(), &other, &inputs, &outputs), NSHELL2_HANDLE_IN_USE);

    // The same file again, by another spelling of its path: its handle, and
    // the counts are left alone.
    int16_t again = 3;
    // The value 99 is no count of this net, so any write to these variables would show.
    int16_t inputsAgain = 99, outputsAgain = 99;
    const std::string otherSpelling = directory.path() + "/./first.def";
    ASSERT_EQ(OPENNET(otherSpelling.c_str(), &again, &inputsAgain, &outputsAgain), NSHELL2_OK);
    // Slot 3 was asked for and is free, but a file that is already open keeps its one handle, 7.
    EXPECT_EQ(again, 7);
    EXPECT_EQ(inputsAgain, 99);
    EXPECT_EQ(outputsAgain, 99);
    // Two successful opens gave the same handle, and this one close ends both. The test that fills
    // the table needs slot 7 free when it runs in the same process.
    EXPECT_EQ(CLOSENET(&handle), NSHELL2_OK);
    EXPECT_EQ(OPENNET(nullptr, &handle, &inputs, &outputs), NSHELL2_NULL_ARGUMENT);
}

TEST(Nshell2, HoldsAHundredAndTwentyEightNetsAtOnce) {
    TempDirectory directory;
    const std::string bytes = netFileBytes(tinyNet());
    std::vector<int16_t> handles;
    for (int i = 0; i < NSHELL2_MAX_NETS; ++i) {
        // Each net needs a file of its own, as opening one path again would return the same handle
        // and never fill the table.
        const std::string path = writeBytes(directory, std::to_string(i) + ".def", bytes);
        int16_t handle = 0, inputs = 0, outputs = 0;
        ASSERT_EQ(openAny(path, handle, inputs, outputs), NSHELL2_OK) << i;
        handles.push_back(handle);
    }
    std::sort(handles.begin(), handles.end());
    EXPECT_EQ(handles.front(), 0);
    EXPECT_EQ(handles.back(), 127);
    // With the handles sorted, equal ones would be neighbours. 128 different values between 0 and
    // 127 mean that every slot is taken.
    EXPECT_EQ(std::adjacent_find(handles.begin(), handles.end()), handles.end());

    const std::string extra = writeBytes(directory, "extra.def", bytes);
    int16_t handle = 0, inputs = 0, outputs = 0;
    // Asking for any handle when none is free gives the same code as asking for one that is taken.
    EXPECT_EQ(openAny(extra, handle, inputs, outputs), NSHELL2_HANDLE_IN_USE);
    const double in[2] = {5, 5};
    double out[1] = {0};
    for (int16_t open : handles) {
        ASSERT_EQ(FIRENET(&open, in, out), NSHELL2_OK);
        ASSERT_NEAR(out[0], 1.424202258, 1e-8);
    }
    // A handle given back is taken again.
    int16_t freed = 40;
    ASSERT_EQ(CLOSENET(&freed), NSHELL2_OK);
    EXPECT_EQ(openAny(extra, handle, inputs, outputs), NSHELL2_OK);
    // Slot 40 is the only free one, so it must be the one given.
    EXPECT_EQ(handle, 40);
    // The list still contains 40, which now belongs to the extra net, so this loop empties the
    // whole table.
    for (int16_t open : handles) {
        EXPECT_EQ(CLOSENET(&open), NSHELL2_OK);
    }
}

TEST(Nshell2, InputsThatAreNotNumbersGiveNoAnswer) {
    TempDirectory directory;
    const std::string path = writeBytes(directory, "tiny.def", netFileBytes(tinyNet()));
    int16_t handle = 0, inputs = 0, outputs = 0;
    ASSERT_EQ(openAny(path, handle, inputs, outputs), NSHELL2_OK);
    const double in[2] = {NAN, 1};
    // The value -7 is there to show that a refused call leaves the output array untouched.
    double out[1] = {-7};
    EXPECT_EQ(FIRENET(&handle, in, out), NSHELL2_NOT_A_NUMBER);
    EXPECT_EQ(out[0], -7);
    CLOSENET(&handle);
}

TEST(NetFile, WrittenNetReadsBackAndRunsTheSame) {
    TinyNetSpec spec = tinyNet();
    // With this kind, each link's weights are followed by as many zeros. That adds 9 floats, so
    // the file grows from 626 to 662 bytes.
    spec.kind = 2;  // two weight arrays per link
    const std::string bytes = netFileBytes(spec);
    const nshell2::NetFileRead read =
        nshell2::readNetFile(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_EQ(read.code, 0);
    EXPECT_EQ(read.net.weights[0].size(), 6u);
    EXPECT_EQ(read.net.secondWeights[0].size(), 6u);
    // Comparing bytes also covers what the other checks do not look at, such as the second weight
    // arrays and the scaling block.
    EXPECT_EQ(nshell2::formatNetFile(read.net), bytes);
    EXPECT_EQ(nshell2::inputCount(read.net.header), 2);
    EXPECT_EQ(nshell2::outputCount(read.net.header), 1);
}

// A four-slab net whose links 0 and 2 both feed slab 1 (a recurrent net: the
// fourth slab is its context) answers from its third slab, and its trailer
// holds that slab's minima and maxima.
TEST(NetFile, FourSlabNetFeedingSlabOneTwiceAnswersFromTheThirdSlab) {
    // Each link has (from + 1) x to weights: 3 x 2 = 6, 3 x 1 = 3, 4 x 2 = 8 and 2 x 3 = 6.
    TinyNetSpec spec;
    spec.neurons = {2, 2, 1, 3};
    spec.roles = {1, 2, 3, 2};
    spec.transfers = {0, 1, 1, 1};
    spec.links = {{0, 1, std::vector<float>(6, 0.5f)},
                  {1, 2, std::vector<float>(3, 0.5f)},
                  {3, 1, std::vector<float>(8, 0.5f)},
                  {2, 3, std::vector<float>(6, 0.5f)}};
    spec.inputMinima = {0, 0};
    spec.inputMaxima = {10, 10};
    spec.outputMinima = {1};
    spec.outputMaxima = {4};
    const std::string bytes = netFileBytes(spec);
    const nshell2::NetFileRead read =
        nshell2::readNetFile(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_EQ(read.code, 0);
    // The third slab has one neuron and the fourth three. Had the last slab been taken for the
    // output, six output limits would be expected where the file holds two.
    EXPECT_EQ(nshell2::outputCount(read.net.header), 1);
    EXPECT_EQ(read.net.outputMaxima, std::vector<float>{4});
    // The scaling codes come after the minima and maxima, so they read correctly only if the right
    // number of limits was read before them.
    EXPECT_EQ(read.net.scaling.inputScaling(), 1);
    EXPECT_EQ(nshell2::formatNetFile(read.net), bytes);
}

}  // namespace
}  // namespace vanto
