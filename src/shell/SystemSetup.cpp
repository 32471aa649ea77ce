/*
 * Moves the setup values between the profile, the dialog's SetupValues and the running settings.
 * openSystemSetup fills the values for the dialog; confirmSystemSetup stores them, then tries the
 * analysis files under the new names. The three text checks are not called from either, so
 * confirmSystemSetup takes its values as given.
 */
#include "shell/SystemSetup.h"

#include <algorithm>

#include "platform/Files.h"
#include "platform/Profile.h"
#include "platform/Prompter.h"
#include "platform/Text.h"
#include "shell/StartupLoaders.h"

namespace vanto::shell {

namespace {

std::string readOr(const Profile& profile, const char* key, const std::string& fallback) {
    return profile.readString(kProfileSection, key, fallback);
}

bool allOf(const std::string& text, text::CharTest test) {
    return std::all_of(text.begin(), text.end(), test);
}

}  // namespace

// The returned values hold the profile strings in full, while the settings get them cut to the
// field limits: a HospitalPrefix of "ABCDEFG" is returned whole but becomes "ABCDE" in the
// settings.
SetupValues openSystemSetup(const Profile& profile, Settings& settings, const std::string& defaultInstalled) {
    SetupValues values;
    // The prefix default is the start-up one, so opening the dialog cannot
    // quietly change the prefix of new patient identifiers.
    values.HospitalPrefix = readOr(profile, "HospitalPrefix", "HPX");
    values.UserName = readOr(profile, "UserName", "");
    values.BaseLetter = readOr(profile, "BaseLetter", "A");
    values.installed = readOr(profile, "installed", defaultInstalled);
    values.DAFileName = readOr(profile, "DAFileName", "da1");
    values.NNFileName = readOr(profile, "NNFileName", "nn1");
    values.BaseSystem = profileFlag(profile.readString(kProfileSection, "BaseSystem"));
    values.vdbase = profileFlag(profile.readString(kProfileSection, "vdbase"));

    settings.HospitalPrefix = values.HospitalPrefix.substr(0, kHospitalPrefixLength);
    settings.UserName = values.UserName.substr(0, kUserNameLength);
    settings.BaseLetter = values.BaseLetter.substr(0, kBaseLetterLength);
    return values;
}

// Empty text passes, here and in isLettersAndDigits, because a test over no characters holds.
bool isLettersOnly(const std::string& text) {
    return allOf(text, text::isLetter);
}

bool isLettersAndDigits(const std::string& text) {
    return allOf(text, [](char c) { return text::isLetter(c) || text::isDigit(c); });
}

// The empty test comes first because front() needs a character. "/" is accepted and "data/x" is
// not; whether the directory exists is not looked at.
bool isAcceptedInstallationPath(const std::string& text) {
    return !text.empty() && text.front() == '/' && text.find('\0') == std::string::npos;
}

void confirmSystemSetup(const SetupValues& values, Profile& profile, Settings& settings,
                        frame::GlobalOptions& options, const DiscriminantReload& reload, Prompter& prompter) {
    settings.BaseSystem = values.BaseSystem;
    settings.vdbase = values.vdbase;
    profile.writeString(kProfileSection, "BaseSystem", values.BaseSystem ? "1" : "0");
    profile.writeString(kProfileSection, "vdbase", values.vdbase ? "1" : "0");

    // Each name is raised once and the same string goes to the profile and the settings, so the
    // two agree after "Ok".
    const std::string baseLetter = text::upper(values.BaseLetter);
    const std::string prefix = text::upper(values.HospitalPrefix);
    const std::string userName = text::upper(values.UserName);
    const std::string daFileName = text::upper(values.DAFileName);
    const std::string nnFileName = text::upper(values.NNFileName);
    profile.writeString(kProfileSection, "BaseLetter", baseLetter);
    profile.writeString(kProfileSection, "HospitalPrefix", prefix);
    profile.writeString(kProfileSection, "UserName", userName);
    // Paths keep their case: another case names another directory here.
    profile.writeString(kProfileSection, "installed", values.installed);
    profile.writeString(kProfileSection, "DAFileName", daFileName);
    profile.writeString(kProfileSection, "NNFileName", nnFileName);

    // settings.installed keeps its old value, so the file lookups below still use the directory of
    // this run.
    settings.HospitalPrefix = prefix;
    settings.UserName = userName;
    settings.BaseLetter = baseLetter;
    settings.DAFileName = daFileName;
    settings.NNFileName = nnFileName;

    // A file that was not loaded before is not tried now. The old model is freed before the new
    // one is read, and a missing load function counts as a failed load.
    if (options.discriminantFileLoaded) {
        if (reload.free) {
            reload.free();
        }
        const std::string path = discriminantFilePath(settings, daFileName);
        options.discriminantFileLoaded = reload.load && reload.load(path);
        if (!options.discriminantFileLoaded) {
            prompter.message(
                "Discriminant analysis file : " + settings.installed + "/" + daFileName +
                    ".VDA was corrupted or not found. This will mean you cannot use the analysis "
                    "option.",
                "", MessageIcon::None);
        }
    }

    // With the name "nn1" the two files end in NN1WRW.stm and NN1RWR.stm. One missing file is
    // enough for the message, and the values stay stored all the same.
    const std::string netBase = files::join(settings.installed, nnFileName);
    if (!files::findExisting(netBase + "WRW.stm") || !files::findExisting(netBase + "RWR.stm")) {
        prompter.message("A neural net file is missing, you cannot use this method of analysis", nnFileName,
                         MessageIcon::Exclamation);
    }
}

}  // namespace vanto::shell
