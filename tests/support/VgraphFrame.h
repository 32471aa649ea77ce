#pragma once
// vgraph's frame as it starts over an installation holding the decision table
// and a copy of the example record, which the command line opens.

#include <QtTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MdiWindows.h"
#include "TempDirectory.h"
#include "VgraphWindows.h"
#include "platform/Profile.h"
#include "shell/StartupLoaders.h"
#include "shell/ui/MainFrame.h"
#include "support/ScriptedPrompter.h"

namespace vanto::testing {

struct VgraphFrame {
    // With `discriminantFile` the installation also holds the delivered
    // discriminant analysis file and the frame loads it; without, the frame
    // starts as though one were loaded.
    //
    // With `parameters` the frame starts with them instead of the example
    // record, and `beforeSetUp` runs on it first.
    explicit VgraphFrame(bool discriminantFile,
                         std::optional<std::vector<std::string>> parameters = std::nullopt,
                         const std::function<void(shell::MainFrame&)>& beforeSetUp = {}) {
        tree.directory("VANTO");
        std::vector<std::string> names = {"decision.dtf", "1.VDF"};
        if (discriminantFile) {
            names.push_back("da1.vda");
        }
        for (const std::string& name : names) {
            std::filesystem::copy_file(std::string(VANTO_DATA_DIR) + "/" + name, tree.path("VANTO/" + name));
        }
        profile.writeString("vanto", "installed", tree.path("VANTO"));
        settings = shell::readStartUpSettings(profile, tree.path("VANTO"));
        frame = std::make_unique<shell::MainFrame>(settings, options, profile, prompter,
                                                   shell::FrameMode::Normal, shell::MenuSet::Main);
        options.discriminantFileLoaded =
            discriminantFile ? frame->commands().loadDiscriminantAnalysisFile(tree.path("VANTO/da1.vda"))
                             : true;
        const DecisionTable table = shell::loadDecisionTableAtStartUp(settings);
        frame->commands().decisionTable = table;
        vgraph::registerVgraphWindows(*frame);
        frame->dialogs.select = [](const std::vector<std::string>&) {
            return SelectChoice{SelectChoice::Action::Ok, 0};
        };
        // "Enter Record Details" of a new record: confirmed as it is first shown.
        frame->commands().recordDetails = [this](PefRecord& record) {
            record.patientIdentifier = settings.HospitalPrefix;
            record.title = record.patientIdentifier;
            return recordDetailsConfirmed;
        };
        frame->resize(1280, 900);
        frame->show();
        frame->activateWindow();
        frameActive = QTest::qWaitForWindowActive(frame.get());
        if (beforeSetUp) {
            beforeSetUp(*frame);
        }
        frame->commands().setUp(shell::parseStartRequest(
            parameters.value_or(std::vector<std::string>{tree.path("VANTO/1.VDF")})));
    }

    // The frame's windows of one kind, in the order they were opened.
    template <typename Window>
    std::vector<Window*> windows() const {
        return windowsIn<Window>(*frame->windowArea());
    }

    testing::TempDirectory tree;
    Profile profile{tree.path("vanto.ini")};
    shell::Settings settings;
    frame::GlobalOptions options;
    ScriptedPrompter prompter;
    std::unique_ptr<shell::MainFrame> frame;
    bool frameActive = false;
    bool recordDetailsConfirmed = true;
};

}  // namespace vanto::testing
