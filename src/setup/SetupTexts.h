#pragma once
// The installer's fixed texts and captions, shared by the dialogs and the
// unattended run.

namespace vanto::setup {

inline constexpr const char* kSetupCaption = "VANTO-Graph setup";
inline constexpr const char* kDialogCaption = "VANTO-Plot setup";
inline constexpr const char* kIntroText =
    "This program will set up the VANTO-Plot program to run on your computer.";
inline constexpr const char* kDirectoryLabel = "Default VANTO directory :-";
inline constexpr const char* kStatusCaption = "Setup Status";

inline constexpr const char* kVersionMessage = "This application requires Qt 6.4 or later";
inline constexpr const char* kIncompleteMessage = "WARNING : installation incomplete.";
inline constexpr const char* kErrorCaption = "Error";
inline constexpr const char* kNoMenuLinkMessage = "Cannot establish DDE link to Program Manager.";
inline constexpr const char* kMenuFailedMessage = "Program Manager DDE execute failed.";
inline constexpr const char* kInvalidDirectoryMessage = "Invalid directory";
inline constexpr const char* kInstallationErrorCaption = "Installation error";
inline constexpr const char* kNotFoundPrefix = "Unable to find file : ";
inline constexpr const char* kUncompressPrefix = "Error uncompressing file : ";
inline constexpr const char* kSuccessCaption = "Success";
inline constexpr const char* kSuccessMessage =
    "VANTO copied to target directory. VANTO-Graph should now start with an example PEF record.";
inline constexpr const char* kMenuAddedCaption = "VANTO Group Add";
inline constexpr const char* kMenuAddedMessage =
    "VANTO group & program item successfully added. To run VANTO-Graph double click on its icon";

// The menu the launcher is filed under and the launcher's title.
inline constexpr const char* kMenuTitle = "VANTO System";
inline constexpr const char* kLauncherTitle = "VANTO-Graph";
// The list of files on the distribution and the example record vgraph opens.
inline constexpr const char* kFileListName = "FILES.LST";
inline constexpr const char* kExampleRecord = "1.VDF";
inline constexpr const char* kProgramName = "vgraph";

}  // namespace vanto::setup
