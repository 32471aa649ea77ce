// Where the listed files go: the list lines, expanded names and target paths.

#include <gtest/gtest.h>

#include "setup/FileList.h"
#include "setup/TargetNames.h"

using namespace vanto::setup;

TEST(FileList, LinesAreCutAndKeptAsTheyCome) {
    const std::string longName(100, 'a');
    const auto lines = parseFileList("ONE.EX_\r\n\r\ntwo.dta\n" + longName + "\nlast");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "ONE.EX_");
    EXPECT_EQ(lines[1], "");  // an empty line is a name that will not be found
    EXPECT_EQ(lines[2], "two.dta");
    EXPECT_EQ(lines[3], std::string(79, 'a'));
    EXPECT_EQ(lines[4], "last");
    EXPECT_EQ(parseFileList("a\r\n").size(), 1u);
    EXPECT_TRUE(parseFileList("").empty());
}

TEST(TargetNames, ExpandedNameAndTargetFileName) {
    struct Case {
        std::string source;
        char missing;
        std::string expanded;
        std::string target;
    };
    const Case cases[] = {
        {"VGRAPH.EX_", 'E', "VGRAPH.EXE", "VGRAPH.EXE"},  // the underscore stands for the last letter
        {"decision.dt_", 'f', "decision.dtf", "decision.dtf"},
        {"decision.dt_", 'F', "decision.dtf", "decision.dtf"},    // the name's case wins
        {"decision.dtf_", '\0', "decision.dtf", "decision.dtf"},  // "_" appended to the whole name
        {"vgraph_", '\0', "vgraph", "vgraph"},                    // a program without extension
        {"1.VDF", '\0', "1.VDF", "1.VDF"},                        // a plain file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(expandedNameOf(c.source, c.missing), c.expanded);
        EXPECT_EQ(targetFileName(c.source, c.expanded), c.target);
    }
    // The source's name part with the expanded name's extension.
    EXPECT_EQ(targetFileName("SETUP.IN_", "OTHER.INI"), "SETUP.INI");
    EXPECT_EQ(targetPathFor("/opt/v", "manual/index.htm_", "index.html"), "/opt/v/manual/index.html");
    EXPECT_EQ(targetPathFor("/opt/v", "1.VDF", "1.VDF"), "/opt/v/1.VDF");
}

TEST(TargetNames, ListNamesStayInsideTheirDirectories) {
    for (const char* safe : {"1.VDF", "manual/index.html", "a/b/c.dta"}) {
        EXPECT_TRUE(isSafeListName(safe)) << safe;
    }
    for (const char* unsafe : {"", "/etc/passwd", "../x", "manual/../../x", "./1.VDF", "manual/"}) {
        EXPECT_FALSE(isSafeListName(unsafe)) << unsafe;
    }
}

TEST(TargetNames, TypedDirectoryBecomesAbsoluteWithoutTrailingSlash) {
    EXPECT_EQ(normaliseTargetDirectory("  /opt/vanto/ ", "/w", "/h"), "/opt/vanto");
    EXPECT_EQ(normaliseTargetDirectory("VANTO", "/w", "/h"), "/w/VANTO");
    EXPECT_EQ(normaliseTargetDirectory("~/VANTO", "/w", "/h"), "/h/VANTO");
    EXPECT_EQ(normaliseTargetDirectory("/a/./b/../c", "/w", "/h"), "/a/c");
    EXPECT_EQ(normaliseTargetDirectory("/", "/w", "/h"), "/");
    EXPECT_FALSE(normaliseTargetDirectory("   ", "/w", "/h"));
    EXPECT_FALSE(normaliseTargetDirectory("~/x", "/w", ""));
}
