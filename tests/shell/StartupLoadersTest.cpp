/*
 * Checks that loading a discriminant file replaces the model shared through
 * loadedDiscriminantModel, and that a failed load leaves that model null.
 */
#include "shell/StartupLoaders.h"

#include <gtest/gtest.h>

#include "../support/TempDirectory.h"
#include "platform/AtomicFile.h"
#include "platform/Files.h"

namespace vanto::shell {
namespace {

TEST(StartupLoadersTest, DeliveredDiscriminantFileLoadsAndABadOneDropsIt) {
    ASSERT_TRUE(loadDiscriminantAnalysisFile(discriminantFilePath(VANTO_DATA_DIR, "da1")));
    // Asserted because the next line follows the pointer.
    ASSERT_NE(loadedDiscriminantModel(), nullptr);
    EXPECT_GT(loadedDiscriminantModel()->wrwMeasureCount(), 0);

    // A damaged replacement must not leave the old model in use.
    testing::TempDirectory tree;
    // The damaged file has the usual name in another folder, so its contents alone make the load
    // fail.
    std::string damaged = files::join(tree.path(), "da1.vda");
    ASSERT_TRUE(writeFileAtomically(damaged, "not a discriminant file\r\n"));
    EXPECT_FALSE(loadDiscriminantAnalysisFile(damaged));
    EXPECT_EQ(loadedDiscriminantModel(), nullptr);
    EXPECT_FALSE(loadDiscriminantAnalysisFile(files::join(tree.path(), "missing.vda")));
}

}  // namespace
}  // namespace vanto::shell
