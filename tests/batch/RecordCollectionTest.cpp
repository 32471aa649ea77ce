// Finding the records of a collection and splitting it into shards.

#include <gtest/gtest.h>

#include <filesystem>

#include "../support/TempDirectory.h"
#include "batch/RecordCollection.h"

namespace vanto::batch {
namespace {

// Keeps the collection's own order, so comparing with a plain vector checks the sorting as well as
// the contents.
std::vector<std::string> pathsOf(const RecordCollection& collection) {
    std::vector<std::string> paths;
    for (const RecordEntry& entry : collection.records) {
        paths.push_back(entry.path);
    }
    return paths;
}

// Six files are made and four are expected. The extension is matched whole and without regard to
// case, so .Vdf and .VD1 count while .txt and .VDF.bak do not. The files under b are listed once,
// by their real directory and not through the link c, and the dangling link is left out although
// its name ends in .VDF.
TEST(RecordCollection, FindsRecordFilesInAnyCaseSortedAndSkipsLinkLoops) {
    testing::TempDirectory tree;
    for (const char* name :
         {"b/2.vdf", "b/1.VD1", "a/deep/er/9.Vdf", "a/notes.txt", "a/1.VDF.bak", "z.VDF"}) {
        tree.file(name);
    }
    std::filesystem::create_directory_symlink("..", tree / "a/deep/up");  // loops back to the top
    std::filesystem::create_directory_symlink(tree / "b", tree / "c");    // a second way into b
    std::filesystem::create_symlink(tree / "gone", tree / "a/dangling.VDF");

    const RecordCollection collection = findRecordFiles({tree.path()});
    ASSERT_TRUE(collection.ok) << collection.error;
    EXPECT_EQ(pathsOf(collection), (std::vector<std::string>{tree / "a/deep/er/9.Vdf", tree / "b/1.VD1",
                                                             tree / "b/2.vdf", tree / "z.VDF"}));
    // The relative name is counted from the directory that was handed in, not from the file's own
    // directory.
    EXPECT_EQ(collection.records[0].relative, "a/deep/er/9.Vdf");
}

TEST(RecordCollection, TakesFilesNamedThemselvesOnceAndFailsOnMissingPaths) {
    testing::TempDirectory tree;
    tree.file("d/1.VDF");
    tree.file("other.dat");
    // A file named outright is taken whatever its extension, while 1.VDF, reached both through d
    // and by its own name, is listed once. The result is sorted, so the order of the arguments
    // does not matter.
    const RecordCollection collection = findRecordFiles({tree / "other.dat", tree / "d", tree / "d/1.VDF"});
    ASSERT_TRUE(collection.ok);
    EXPECT_EQ(pathsOf(collection), (std::vector<std::string>{tree / "d/1.VDF", tree / "other.dat"}));
    // A file named by itself has no searched directory above it, so its relative name is just the
    // file name.
    EXPECT_EQ(collection.records[1].relative, "other.dat");

    // One missing path fails the whole search, even though d exists and holds a record.
    const RecordCollection missing = findRecordFiles({tree / "d", tree / "nothing"});
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error, tree / "nothing" + ": no such file or directory");
}

TEST(RecordCollection, ShardsSplitTheListWithoutGapsOrOverlaps) {
    struct Case {
        const char* text;
        bool valid;
    };
    // A shard is written k/n with k from 1 to n, both plain whole numbers with nothing after them.
    for (const Case& c : {Case{"1/1", true}, Case{"3/4", true}, Case{"4/4", true}, Case{"0/4", false},
                          Case{"5/4", false}, Case{"1/0", false}, Case{"1/", false}, Case{"/2", false},
                          Case{"a/b", false}, Case{"1/2x", false}, Case{"2", false}, Case{"-1/2", false}}) {
        EXPECT_EQ(parseShard(c.text).has_value(), c.valid) << c.text;
    }
    // Shard k of n starts at position k-1 and steps by n: 2/3 over ten items gives 1, 4 and 7.
    EXPECT_EQ(shardPositions(10, *parseShard("2/3")), (std::vector<std::size_t>{1, 4, 7}));
    // The third shard would start at position 2, past the end of a two-item list, so it is empty
    // rather than an error.
    EXPECT_TRUE(shardPositions(2, *parseShard("3/3")).empty());
    std::vector<int> taken(11, 0);
    // Eleven items over four shards split as 3, 3, 3 and 2. Counting how often each position is
    // taken shows gaps as 0 and overlaps as 2 or more.
    for (std::size_t k = 1; k <= 4; ++k) {
        for (std::size_t i : shardPositions(taken.size(), {k, 4})) {
            ++taken[i];
        }
    }
    EXPECT_EQ(taken, std::vector<int>(11, 1));
}

}  // namespace
}  // namespace vanto::batch
