#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <memory>
#include <string>

#include "PatientStore.h"
#include "ServiceCommand.h"
#include "support/TempDirectory.h"

namespace vanto::patientdb {
namespace {

TEST(PatientStoreTest, KeepsPatientsAndSavedRecordsAcrossOpenings) {
    testing::TempDirectory directory;
    const std::string path = directory.path("new/folder/patients.sqlite");
    std::string error;
    {
        std::unique_ptr<PatientStore> store = PatientStore::open(path, error);
        ASSERT_TRUE(store) << error;
        ASSERT_TRUE(store->add({"HPX2", "Jane Doe", "03/04/1961", "f", 165, "baker", "flour dust"}, error));
        ASSERT_TRUE(store->add({"HPX1", "O'Brien; DROP TABLE patients", "", "", 0, "", ""}, error));
        EXPECT_FALSE(store->add({"HPX2", "Someone else", "", "", 0, "", ""}, error));
        EXPECT_EQ(error, "patient HPX2 already exists");
        EXPECT_TRUE(store->addSavedRecord(":1.7"));
    }
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);  // patient data: the owner's alone

    std::unique_ptr<PatientStore> store = PatientStore::open(path, error);
    ASSERT_TRUE(store);
    ASSERT_EQ(store->patients().size(), 2u);
    EXPECT_EQ(store->patients()[0].name, "O'Brien; DROP TABLE patients");
    const std::optional<Patient> jane = store->find("HPX2");
    ASSERT_TRUE(jane);
    EXPECT_EQ(patientRow(*jane), "HPX2\tJane Doe\t03/04/1961\tf\t165\tbaker\tflour dust");
    EXPECT_EQ(patientRow(*store->find("HPX1")), "HPX1\tO'Brien; DROP TABLE patients\t\t\t\t\t");
    ASSERT_EQ(store->savedRecords().size(), 1u);
    EXPECT_EQ(store->savedRecords()[0].client, ":1.7");
    EXPECT_FALSE(store->find("hpx2"));
    EXPECT_TRUE(store->remove("HPX2"));
    EXPECT_FALSE(store->remove("HPX2"));
    EXPECT_FALSE(store->find("HPX2"));
}

TEST(PatientStoreTest, AFileThatIsNoDatabaseIsReported) {
    testing::TempDirectory directory;
    directory.file("patients.sqlite",
                   "this is not a database, but long enough to look like a header........");
    std::string error;
    EXPECT_FALSE(PatientStore::open(directory.path("patients.sqlite"), error));
    EXPECT_NE(error.find("cannot use"), std::string::npos) << error;
}

TEST(ServiceCommandTest, OnlyOneWholeTableRequestIsUnderstood) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"[command(tbl(01,HPX123))]", "HPX123"},
        {"[command(tbl(01,))]", ""},
        {"[command(tbl(01,A B/7))]", "A B/7"},
        {"[command(tbl(01,X)][command(tbl(01,HPX123))]", std::nullopt},
        {"[command(tbl(01,HPX123))][command(del(01,HPX123))]", std::nullopt},
        {"[command(tbl(01,HPX\n123))]", std::nullopt},
        {"[command(tbl(02,HPX123))]", std::nullopt},
        {"[command(tbl(01,HPX123))", std::nullopt},
        {"tbl(01,HPX123)", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [command, identifier] : cases) {
        EXPECT_EQ(parseTableRequest(command), identifier) << command;
    }
}

TEST(ServiceCommandTest, FieldChecks) {
    EXPECT_FALSE(identifierProblem("HPX123"));
    EXPECT_FALSE(identifierProblem("EXAMPLE 1"));
    for (const std::string bad : {"", "1234567890123456", "A)", "A]", "A\tB"}) {
        EXPECT_TRUE(identifierProblem(bad)) << bad;
    }
    EXPECT_TRUE(textProblem("name", "A\tB", 29));
    EXPECT_TRUE(textProblem("name", std::string(30, 'x'), 29));
    EXPECT_FALSE(textProblem("name", "Jane Doe", 29));
    for (const char* good : {"03/04/1961", "29/02/2000", "31/12/1999"}) {
        EXPECT_TRUE(validBirthDate(good)) << good;
    }
    for (const char* bad :
         {"29/02/1900", "31/04/1961", "00/01/1961", "1/1/1961", "03-04-1961", "03/13/1961", ""}) {
        EXPECT_FALSE(validBirthDate(bad)) << bad;
    }
}

}  // namespace
}  // namespace vanto::patientdb

namespace vanto::patientdb {
namespace {

// The command line: what it refuses, and what list and remove show.
struct CommandLine {
    testing::TempDirectory directory;
    std::string output;

    int run(const std::string& arguments) {
        const std::string command = std::string("'") + VANTO_PATIENTDB_PROGRAM + "' " + arguments +
                                    " --db '" + directory.path("p.sqlite") + "' 2>/dev/null";
        output.clear();
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) {
            return -1;
        }
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            output += buffer;
        }
        const int status = ::pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST(PatientDatabaseCommandLineTest, AddChecksItsFieldsListAndRemoveShowThem) {
    CommandLine cli;
    EXPECT_EQ(cli.run("add 'EXAMPLE 1' 'Example Patient' --born 03/04/1961 --sex m --height 180 "
                      "--occupation baker --exposure 'flour dust'"),
              0);
    for (const char* refused : {
             "add 'EXAMPLE 1' 'Again'",       // taken
             "add 'A)]' Name",                // would end a request early
             "add A ''",                      // no name
             "add A Name --born 30/02/1961",  // no such day
             "add A Name --sex x",            // m or f
             "add A Name --height 12x",       // centimetres
             "add A Name --colour blue",      // no such option
             "add A",                         // no name
             "remove NOBODY",                 // not there
             "list extra",                    // list takes no words
             "frobnicate",                    // no such command
         }) {
        EXPECT_EQ(cli.run(refused), 1) << refused;
    }
    EXPECT_EQ(cli.run("list"), 0);
    EXPECT_EQ(cli.output, "EXAMPLE 1\tExample Patient\t03/04/1961\tm\t180\tbaker\tflour dust\n");
    EXPECT_EQ(cli.run("remove 'EXAMPLE 1'"), 0);
    EXPECT_EQ(cli.run("list"), 0);
    EXPECT_EQ(cli.output, "");
}

}  // namespace
}  // namespace vanto::patientdb
