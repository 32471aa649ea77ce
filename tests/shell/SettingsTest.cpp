/*
 * These tests pin down how start-up settings are read from a profile file and how the other
 * start-up decisions follow from them. The settings tests read a temporary vanto.ini, then look
 * both at the returned values and at what was written back to the profile. The system setup tests
 * follow one round trip: read the settings, open the setup values, edit them, confirm, then check
 * the profile, the settings in memory, the reload count and the prompts. The remaining tests feed
 * inputs straight to the configuration file lookup, start request, error text and edit rule
 * functions.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../support/TempDirectory.h"
#include "frame/GlobalOptions.h"
#include "platform/Profile.h"
#include "shell/Settings.h"
#include "shell/StartRequest.h"
#include "shell/SystemSetup.h"
#include "support/ScriptedPrompter.h"

namespace vanto::shell {
namespace {

using testing::TempDirectory;

// No vanto.ini exists when the profile is opened, so every value comes from a default or from the
// directory passed in.
TEST(StartUpSettings, FirstStartWritesTheDefaultsTheOtherProgramsExpect) {
    TempDirectory tree;
    Profile profile(tree.path("vanto.ini"));
    Settings settings = readStartUpSettings(profile, "/home/doctor/VANTO");

    EXPECT_EQ(settings.installed, "/home/doctor/VANTO");
    EXPECT_EQ(settings.HospitalPrefix, "HPX");
    EXPECT_EQ(settings.BaseLetter, "A");
    EXPECT_FALSE(settings.BaseSystem);
    EXPECT_EQ(settings.DAFileName, "da1");
    EXPECT_EQ(settings.NNFileName, "nn1");
    EXPECT_FALSE(settings.vdbase);
    EXPECT_EQ(settings.UserName, "");

    // Sorting frees the comparison from the order in which the profile returns its keys.
    // BaseSystem and UserName are absent from the list: their defaults are returned but not
    // written.
    std::vector<std::string> keys = profile.keys("vanto");
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"BaseLetter", "DAFileName", "HospitalPrefixed", "NNFileName",
                                              "installed", "vdbase"}));
    EXPECT_EQ(profile.readString("vanto", "installed"), "/home/doctor/VANTO");
    EXPECT_EQ(profile.readString("vanto", "HospitalPrefixed"), "???");
    EXPECT_EQ(profile.readString("vanto", "vdbase"), "0");
}

TEST(StartUpSettings, EmptyValuesCountAsMissingAndFlagsNeedExactlyOne) {
    TempDirectory tree;
    // Each line sets up one case: installed is present but empty, the prefix has seven letters,
    // BaseSystem is exactly 1, vdbase is a word instead of 1, and the [other] section has to
    // survive the writing.
    tree.file("vanto.ini",
              "[other]\r\nkeep=me\r\n[vanto]\r\ninstalled=\r\nHospitalPrefix=ABCDEFG\r\nBaseSystem=1\r\n"
              "vdbase=yes\r\nDAFileName=da2\r\n");
    Profile profile(tree.path("vanto.ini"));
    Settings settings = readStartUpSettings(profile, "/opt/VANTO");
    EXPECT_EQ(settings.installed, "/opt/VANTO");
    EXPECT_EQ(settings.HospitalPrefix, "ABCDE");  // the prefix field holds five letters
    EXPECT_TRUE(settings.BaseSystem);
    EXPECT_FALSE(settings.vdbase);
    EXPECT_EQ(settings.DAFileName, "da2");
    // The replacement for the empty value is stored as well, not just returned.
    EXPECT_EQ(profile.readString("vanto", "installed"), "/opt/VANTO");
    // HospitalPrefix is present this time, so no HospitalPrefixed placeholder is written and the
    // key reads as empty.
    EXPECT_EQ(profile.readString("vanto", "HospitalPrefixed"), "");
    EXPECT_EQ(profile.readString("other", "keep"), "me");

    // The same flag that was false for "yes" turns true for "1" when the settings are read again
    // from this profile.
    profile.writeString("vanto", "vdbase", "1");
    EXPECT_TRUE(readStartUpSettings(profile, "/opt/VANTO").vdbase);
}

// A configuration file the installation lacks comes from the first delivered
// folder that has it, so a first start needs no settings written by hand.
TEST(ConfigurationFile, InstallationFirstThenTheDeliveredCopies) {
    TempDirectory tree;
    tree.file("VANTO/DECISION.DTF", "x");
    tree.file("packaged/range.dta", "x");
    tree.file("sources/range.dta", "x");
    tree.file("sources/da1.vda", "x");
    Settings settings;
    settings.installed = tree.path("VANTO");
    // The empty entry and the folder that does not exist are passed over without stopping the
    // search. The order of the rest matters, since range.dta is in both packaged and sources.
    settings.delivered = {"", tree.path("missing"), tree.path("packaged"), tree.path("sources")};
    const struct {
        const char* name;
        std::string expected;
    } cases[] = {
        {"decision.dtf", tree.path("VANTO/DECISION.DTF")},  // the installation's, any letter case
        {"range.dta", tree.path("packaged/range.dta")},     // the first delivered folder that has it
        {"da1.vda", tree.path("sources/da1.vda")},
        {"dac.vda", tree.path("VANTO") + "/dac.vda"},  // none: where the installation would hold it
    };
    for (const auto& c : cases) {
        EXPECT_EQ(configurationFile(settings, c.name), c.expected) << c.name;
    }
}

TEST(StartRequest, FirstParameterDecides) {
    struct Case {
        std::vector<std::string> parameters;
        FrameMode mode;
        StartAction action;
        bool splash;
    };
    // The splash column depends on the number of parameters alone: exactly one hides it, none or
    // two show it. Mode and action come from the first parameter. "12abc" is not wholly a number
    // and so is taken as a record path, while "7", "-4" and the twenty-digit number count as
    // numbers without an action.
    const Case cases[] = {
        {{}, FrameMode::Normal, StartAction::None, true},
        {{"/data/1.VDF"}, FrameMode::Normal, StartAction::OpenRecord, false},
        {{"1"}, FrameMode::Normal, StartAction::NewRecordWithDatabase, false},
        {{"2"}, FrameMode::Evaluation, StartAction::EvaluationMenu, false},
        {{"7"}, FrameMode::Normal, StartAction::None, false},
        {{"2", "extra"}, FrameMode::Normal, StartAction::EvaluationMenu, true},
        {{"/data/1.VDF", "ignored"}, FrameMode::Normal, StartAction::OpenRecord, true},
        {{"12abc"}, FrameMode::Normal, StartAction::OpenRecord, false},
        {{"99999999999999999999"}, FrameMode::Normal, StartAction::None, false},
        {{"-4"}, FrameMode::Normal, StartAction::None, false},
    };
    for (const Case& c : cases) {
        StartRequest request = parseStartRequest(c.parameters);
        // The trace names the failing case, and front() may not be called on the empty parameter
        // list of the first one.
        SCOPED_TRACE(c.parameters.empty() ? "(none)" : c.parameters.front());
        EXPECT_EQ(request.mode, c.mode);
        EXPECT_EQ(request.action, c.action);
        EXPECT_EQ(request.showSplash, c.splash);
    }
    EXPECT_EQ(parseStartRequest({"/data/1.VDF"}).recordPath, "/data/1.VDF");
}

TEST(StartRequest, ErrorHandlerTexts) {
    EXPECT_EQ(errorHandlerMessage(ErrorNeuralConfig), "Error loading a neural configuration file");
    EXPECT_EQ(errorHandlerMessage(7), "Error code = 7");
    // These two codes give no text at all, unlike an unlisted code such as 7, which gets the
    // general wording.
    EXPECT_FALSE(errorHandlerMessage(ErrorAlreadyRunning));
    EXPECT_FALSE(errorHandlerMessage(0));
}

// Members are initialised in the order declared, and later ones use earlier ones: profile needs
// tree, and settings needs both. Reordering them would read members that are not yet constructed.
// The reload callback captures this to count its calls, so it has to stay with the fixture object.
class SystemSetupTest : public ::testing::Test {
protected:
    TempDirectory tree;
    Profile profile{tree.path("vanto.ini")};
    Settings settings = readStartUpSettings(profile, tree.path("VANTO"));
    frame::GlobalOptions options;
    ScriptedPrompter prompter;
    int loads = 0;
    DiscriminantReload reload{{}, [this](const std::string&) {
                                  ++loads;
                                  return true;
                              }};
};

TEST_F(SystemSetupTest, OkStoresNamesUpperCaseAndKeepsThePathsCase) {
    // The two net files differ in letter case from each other and from the stored name NN1, so
    // finding both proves that case is ignored.
    tree.file("VANTO/NN1WRW.stm");
    tree.file("VANTO/nn1rwr.STM");
    SetupValues values = openSystemSetup(profile, settings, tree.path("VANTO"));
    EXPECT_EQ(values.HospitalPrefix, "HPX");
    EXPECT_EQ(values.installed, tree.path("VANTO"));
    values.BaseLetter = "b";
    values.HospitalPrefix = "abc";
    values.UserName = "kwp";
    // The mixed case here is deliberate: the path must come back unchanged, while the names edited
    // around it are stored in capitals.
    values.installed = tree.path("Vanto/Records");
    values.BaseSystem = true;
    values.DAFileName = "da2";
    confirmSystemSetup(values, profile, settings, options, reload, prompter);

    EXPECT_EQ(profile.readString("vanto", "BaseLetter"), "B");
    EXPECT_EQ(profile.readString("vanto", "HospitalPrefix"), "ABC");
    EXPECT_EQ(profile.readString("vanto", "UserName"), "KWP");
    EXPECT_EQ(profile.readString("vanto", "DAFileName"), "DA2");
    // NNFileName was not edited, yet its default "nn1" is also stored in capitals on confirming.
    EXPECT_EQ(profile.readString("vanto", "NNFileName"), "NN1");
    EXPECT_EQ(profile.readString("vanto", "installed"), tree.path("Vanto/Records"));
    EXPECT_EQ(profile.readString("vanto", "BaseSystem"), "1");
    EXPECT_EQ(settings.HospitalPrefix, "ABC");
    EXPECT_TRUE(settings.BaseSystem);
    EXPECT_EQ(settings.installed, tree.path("VANTO"))
        << "the installation directory changes at the next start";
    EXPECT_EQ(loads, 0) << "a file that failed at start-up is not retried";
    EXPECT_TRUE(prompter.calls.empty()) << "both net files exist, matched without regard to case";
}

TEST_F(SystemSetupTest, ReloadsALoadedAnalysisFileAndReportsAMissingNetFile) {
    // One of the two net files is enough to pass the lookup only for itself; the absent one causes
    // the second message.
    tree.file("VANTO/nn1WRW.stm");
    // A reload is attempted only for a file marked as loaded. The load function below then fails,
    // which has to clear this flag again.
    options.discriminantFileLoaded = true;
    reload.load = [](const std::string&) { return false; };
    // Two answers are scripted because two messages are due, the analysis file's first and the net
    // file's second.
    prompter.expectMessages({Answer::Ok, Answer::Ok});
    SetupValues values = openSystemSetup(profile, settings, tree.path("VANTO"));
    confirmSystemSetup(values, profile, settings, options, reload, prompter);

    EXPECT_FALSE(options.discriminantFileLoaded);
    // The count is asserted, not just expected, because the lines below index both calls.
    ASSERT_EQ(prompter.calls.size(), 2u);
    EXPECT_EQ(prompter.calls[0].text,
              "Discriminant analysis file : " + tree.path("VANTO") +
                  "/DA1.VDA was corrupted or not found. This will mean you cannot use "
                  "the analysis option.");
    EXPECT_EQ(prompter.calls[1].text, "A neural net file is missing, you cannot use this method of analysis");
    EXPECT_EQ(prompter.calls[1].caption, "NN1");
}

TEST(SystemSetupChecks, EditRules) {
    EXPECT_TRUE(isLettersOnly("Abc"));
    EXPECT_FALSE(isLettersOnly("A1"));
    EXPECT_TRUE(isLettersAndDigits("da1"));
    EXPECT_FALSE(isLettersAndDigits("da-1"));
    // Letters are ASCII ones whatever the desktop's locale says of other bytes.
    EXPECT_FALSE(isLettersOnly("Ab\xE9"));
    EXPECT_FALSE(isLettersAndDigits("da\xB9"));
    // A path has to be absolute: the bare name and the empty string are both refused.
    EXPECT_TRUE(isAcceptedInstallationPath("/home/doctor/VANTO"));
    EXPECT_FALSE(isAcceptedInstallationPath("VANTO"));
    EXPECT_FALSE(isAcceptedInstallationPath(""));
}

}  // namespace
}  // namespace vanto::shell
