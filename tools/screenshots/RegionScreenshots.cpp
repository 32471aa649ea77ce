// Screenshots of the significance regions and confounding factors, taken
// from the real plot window and dialogs (run under Xvfb or offscreen):
//   region_screenshots OUTPUT_DIR DATA_DIR
// writes regions-solar.png (the solar view with two regions made by hand),
// regions-analysed.png (a simulated diary with an infection week, its
// detected candidate excluded and the record analysed), sign-dialog.png,
// details-dialog.png and cfactor-dialog.png.

#include <QApplication>
#include <QDialog>
#include <QPixmap>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "analysis/DiscriminantAnalysis.h"
#include "analysis/DiscriminantModel.h"
#include "interpretation/DecisionTable.h"
#include "platform/Files.h"
#include "platform/Prompter.h"
#include "plot/ui/PlotWindow.h"
#include "plot/ui/RegionDialogs.h"
#include "records/RecordFile.h"
#include "simulation/Simulator.h"

namespace fs = std::filesystem;
using namespace vanto;
using namespace vanto::plot;

namespace {

// Lets the windows run unattended: a message goes to standard output and is answered No whatever
// buttons were asked for, and both file requests return no file. No call waits for a user.
class QuietPrompter : public Prompter {
public:
    Answer message(const std::string& text, const std::string&, MessageIcon, MessageButtons) override {
        std::cout << "message: " << text << std::endl;
        return Answer::No;
    }
    void beep() override {}
    std::optional<std::string> openFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> saveFile(const FileDialogRequest&) override { return std::nullopt; }
};

// Shows the widget without making it modal and lets the pending layout and paint events run before
// grabbing it. The widget stays visible afterwards.
bool save(QWidget& widget, const fs::path& path) {
    widget.show();
    QApplication::processEvents();
    const bool saved = widget.grab().save(QString::fromStdString(path.string()));
    std::cout << (saved ? "wrote " : "could not write ") << path << std::endl;
    return saved;
}

// Goes through regionOfDrag(), as a drag with the mouse would, instead of building a region by
// hand. A drag that yields no region adds nothing.
void addRegion(PlotWindow& window, int fromColumn, int toColumn, int score) {
    if (auto region = window.model().regionOfDrag(fromColumn, toColumn)) {
        window.model().addRegion(*region, score);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: region_screenshots OUTPUT_DIR DATA_DIR\n";
        return 1;
    }
    // No platform is chosen here, so the run needs a display or QT_QPA_PLATFORM set from outside.
    QApplication application(argc, argv);
    const fs::path output = argv[1];
    const fs::path data = argv[2];
    fs::create_directories(output);
    const DecisionTable table = loadDecisionTableFile((data / "decision.dtf").string());
    QuietPrompter prompter;
    PlotWindowServices services;
    // The services hold plain pointers to the prompter and the table. Both are declared before the
    // plot windows and so outlive them.
    services.prompter = &prompter;
    services.decisionTable = &table;
    services.diagnostics = [](const std::string&) {};

    // 1. The example record's solar days with two regions.
    PefRecord example;
    if (!loadRecordFromPath(example, (data / "1.VDF").string()).ok) {
        std::cerr << "cannot load the example record\n";
        return 1;
    }
    std::unique_ptr<PlotWindow> solar = OpenPlotWindow(example, ViewMode::Solar, services);
    solar->resize(1100, 650);
    addRegion(*solar, 6, 12, 75);
    addRegion(*solar, 26, 33, 30);
    save(*solar, output / "regions-solar.png");

    // The SIGN dialog of the first region, and the Details of its first day.
    SignDialog sign(signDialogContentFor(solar->model().significance().front(), true, false));
    save(sign, output / "sign-dialog.png");
    // The index counts from 0 while the drag columns count from 1, so the region starting at
    // column 6 has its first day at index 5.
    CommentDialog details(dayDetailsFor(example, solar->model().summaries(), 5));
    save(details, output / "details-dialog.png");

    // 2. A simulated diary with an infection week, its candidate excluded
    // as the user would tick it, analysed.
    SimulationParameters parameters;
    // A fixed seed gives the same diary on each run, so the pictures can be compared.
    parameters.seed = seriesSeed(7, 0);
    parameters.effectLitres = 12;
    parameters.pattern = ShiftPattern::Afternoon;
    parameters.infection = SimulationParameters::Infection{20, 7, 12};
    SimulatedRecord simulated = simulateRecord(parameters);
    const fs::path scratch = fs::temp_directory_path() / "vanto-region-shots";
    fs::create_directories(scratch);
    simulated.record.filePath = (scratch / "infected.VDF").string();
    std::unique_ptr<PlotWindow> analysed = OpenPlotWindow(simulated.record, ViewMode::Interpreted, services);
    analysed->resize(1100, 650);
    // Stays empty when no infection candidate is detected, and then cfactor-dialog.png is not
    // written. With several candidates each is excluded and the last one fills the dialog.
    std::optional<FactorDialogContent> cfactor;
    // Taken by reference, not by copy, so that the exclusion set below reaches the model's own
    // factor, which the analysis then reads.
    for (ConfoundingFactor& factor : analysed->model().factors()) {
        if (factor.factorKind == ConfoundingKind::RespiratoryTractInfection) {
            FactorDialogContent content;
            content.typeText = std::string(confoundingKindText(factor.factorKind).dialogType);
            // A factor without findings gives null, and the dialog content then keeps its default
            // candidature and checks.
            if (const FactorFindings* findings = analysed->model().findingsOf(factor.factorId)) {
                content.candidature = findings->candidature;
                content.featureChecks = findings->featureChecks;
            }
            // The mark on the factor affects the analysis, while the one on `content` only ticks
            // the box in the dialog. The factor has to be marked before runDiscriminantAnalysis()
            // is called.
            factor.excludeInAnalysis = true;
            content.excludeInAnalysis = true;
            cfactor = content;
            std::cout << "candidate: days " << factor.firstDay << " to " << factor.endDay << std::endl;
        }
    }
    const DiscriminantModelLoad model = loadDiscriminantModel((data / "da1.vda").string());
    const auto ranges = files::readFile((data / "range.dta").string());
    // A range file that cannot be read is treated as empty text, so the run goes on.
    const ScoreGroupsLoad groups = readScoreGroups(ranges.value_or(""));
    // Without a usable model the analysis is skipped, yet the window is still saved as it stands.
    if (model.ok) {
        runDiscriminantAnalysis(
            {analysed->model().summaries(), analysed->model().significance(), analysed->model().factors()},
            model.model, {}, groups.groups, groups.linesRead);
        // Called after the analysis and before the grab, so that the shot shows the analysed
        // state.
        analysed->model().setAnalysisDetail();
    }
    save(*analysed, output / "regions-analysed.png");
    if (cfactor) {
        ConfoundingFactorDialog dialog(*cfactor);
        save(dialog, output / "cfactor-dialog.png");
    }
    return 0;
}
