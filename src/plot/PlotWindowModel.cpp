/*
 * Keeps the state of one record plot window and carries out its commands. Opening builds the day
 * list, then the summaries, and attaches significance regions and factors to them; painting draws
 * the current mode and keeps the layout that later clicks are tested against. Zooming changes the
 * current mode but not the creation mode, which decides what is rebuilt, saved and returned to.
 * Significance regions, splice regions and factor marks share one list, so the splicing flag
 * decides how that list is read and whether it is saved.
 */
#include "plot/PlotWindowModel.h"

#include "analysis/FactorDetection.h"
#include "analysis/FactorFile.h"
#include "analysis/SignificanceFile.h"
#include "interpretation/InterpretedDayStore.h"
#include "interpretation/MarkerCheck.h"
#include "interpretation/SolarDays.h"
#include "platform/AtomicFile.h"
#include "platform/Files.h"
#include "platform/Prompter.h"
#include "records/DayCommentFile.h"
#include "records/RecordFile.h"

namespace vanto {

namespace {

namespace command = frame::command;

constexpr const char* kDayCommentExtension = ".VCF";
// Toggles the zoom changes and the return restores.
constexpr std::array<int, 7> kZoomToggles = {toggle::Comments,      toggle::Readings,
                                             toggle::Significance,  toggle::Splicing,
                                             toggle::WorkMarkers,   toggle::InterpretedDayMarkers,
                                             toggle::InhalerMarkers};

}  // namespace

// Built on the first call and shared afterwards. Several of these, such as the fixed X-axis, are
// only greyed in the menu while zoomed; their toggle entries stay as they are and need no
// restoring.
const std::vector<int>& zoomGreyedCommands() {
    static const std::vector<int> commands{
        toggle::FixedXAxis,      toggle::NameOfDay,   toggle::Date,
        toggle::Comments,        toggle::Readings,    toggle::Significance,
        toggle::PrintFullColour, toggle::DvOfDayMean, toggle::DvOfRecordMean};
    return commands;
}

// The record is held by pointer and must outlive the model. The toggles start from the mode 0
// column whatever the mode is, because open computes its statistics under them before it puts in
// the mode's own. File commands stay disabled until open.
PlotWindowModel::PlotWindowModel(PefRecord& record, ViewMode mode, SeriesStyles styles)
    : m_record(&record),
      m_styles(std::move(styles)),
      m_mode(mode),
      m_creationMode(mode),
      m_caption(recordCaption(record)),
      m_toggles(defaultDisplayToggles(ViewMode::Interpreted)),
      m_conversions(creationConversions()),
      m_fileCommands(clearedFileCommands()) {
    if (mode != ViewMode::Evaluation && mode != ViewMode::Search) {
        m_recordDuration = RecordDuration(record);
    }
}

// The creation mode keeps the title steady while a max/min/mean window is zoomed to Intra-Day.
std::string PlotWindowModel::title() const {
    return std::string(viewModeTitle(m_creationMode)) + "[" + m_caption + "]";
}

void PlotWindowModel::recomputeStatistics() {
    m_statistics = computeReadingStatistics(*m_record, m_toggles.isActive(toggle::PredictedPef));
}

// Returns false only when the day summaries cannot be built. Damaged companion files are reported
// to the user and the window opens without their content, or with the part that could be read.
bool PlotWindowModel::open(Prompter& prompter, const DecisionTable& table,
                           const DiagnosticSink& diagnostics) {
    // Everything derived from the record is dropped first, so nothing of an earlier opening mixes
    // with what is loaded below.
    m_summaries.clear();
    FreeDays(m_days);
    m_significance.clear();
    m_factors.clear();
    m_findings.clear();
    m_unkeptCandidates.clear();
    m_significanceChanged = false;
    m_regionDeleted = false;
    m_commentsDamaged = false;
    m_analysisDetail = false;
    m_fileCommands = defaultFileCommands(m_mode);
    m_zoomed = false;
    m_released = false;
    // The statistics come first, under the creation toggles ("Predicted
    // PEF" on): an Intra-Day window then scales as a zoomed max/min/mean
    // window does, so the same days look the same in either.
    recomputeStatistics();
    // Fixed here and not moved when the predicted PEF is toggled later; only rebuildDerivedData
    // sets it again. With a lowest reading of 310 and a predicted PEF of 290 it is 290, which puts
    // the bottom of the scale at 260 for a step of 20.
    m_scaleBottomValue = m_statistics.lowest;
    switch (m_mode) {
        case ViewMode::Solar:
        case ViewMode::IntraDay:
            m_toggles = defaultDisplayToggles(m_mode);
            m_conversions = defaultConversions(m_mode);
            break;
        default:
            // The constructor has already set the mode 0 toggles, so only the conversions need
            // setting.
            m_conversions = defaultConversions(ViewMode::Interpreted);
            break;
    }

    if (m_mode == ViewMode::Interpreted) {
        // The significance source: the saved regions when the user wants
        // them, else the analysed complexes of an analysis file.
        SignificanceLoad significance = SignificanceLoad::Missing;
        // The question is asked only when a saved file exists. Answering No goes on to the
        // analysis file, while a saved file that turns out damaged is reported and not replaced by
        // the analysis.
        if (files::findExisting(significanceFilePath(*m_record, SignificanceFileKind::Significance)) &&
            prompter.message(kSignificanceSourceQuestion, kSignificanceSourceCaption, MessageIcon::None,
                             MessageButtons::YesNo) == Answer::Yes) {
            significance =
                loadSignificanceFile(*m_record, SignificanceFileKind::Significance, m_significance);
        } else if (files::findExisting(significanceFilePath(*m_record, SignificanceFileKind::Analysis))) {
            significance = loadSignificanceFile(*m_record, SignificanceFileKind::Analysis, m_significance);
            m_analysisDetail = true;
        }
        if (significance == SignificanceLoad::Damaged) {
            prompter.message(kSignificanceFileDamagedMessage, "", MessageIcon::Exclamation);
        }
        bool interpreted = false;
        const std::optional<std::string> didFound = findCompanionFile(*m_record, kDidExtension);
        if (didFound && !DidExists(*m_record)) {
            // Something stands where the saved interpretation would be (a directory, a pipe).
            prompter.message(
                kInterpretationFileCorruptedMessage + ("\r" + files::readRegularFile(*didFound).error), "",
                MessageIcon::Exclamation);
        } else if (DidExists(*m_record)) {
            const Answer answer = prompter.message(kSavedInterpretationQuestion, kInterpretationSourceCaption,
                                                   MessageIcon::None, MessageButtons::YesNo);
            if (answer == Answer::Yes) {
                // Set before the load is tried, so that a failed load is dealt with in this branch
                // and the days are not interpreted a second time below.
                interpreted = true;
                if (const LoadDaysResult loaded = loadDaysSayingWhy(m_days, *m_record); !loaded) {
                    prompter.message(loaded.fault.empty()
                                         ? std::string(kInterpretationFileCorruptedMessage)
                                         : kInterpretationFileCorruptedMessage + ("\r" + loaded.fault),
                                     "", MessageIcon::Exclamation);
                    // Emptied before interpreting afresh, so no partly loaded days remain. If the
                    // marker sequence does not pass, the day list stays empty.
                    FreeDays(m_days);
                    if (CheckMarkerSequence(*m_record)) {
                        InterpretDays(*m_record, m_days, table, diagnostics);
                    }
                }
            }
        }
        // Reached when there is no saved interpretation, when it cannot be read as a file, or when
        // the user declined it.
        if (!interpreted) {
            InterpretDays(*m_record, m_days, table, diagnostics);
        }
        // An unreadable factor file is said once; the window opens without
        // factors rather than with some of them.
        const FactorFileRead read = loadFactorFile(*m_record);
        if (read.status == FactorLoad::Corrupted) {
            prompter.message(std::string(kFactorFileCorruptedMessage) + "\r" + factorFileFault(read), "",
                             MessageIcon::None);
        } else if (read.status == FactorLoad::Loaded) {
            // Factors address days by position, so they are checked against the finished day list.
            // If one lies beyond it, the whole file is refused and none is attached.
            const auto days = static_cast<long>(m_days.size());
            if (factorsBeyondDays(read.factors, days)) {
                prompter.message(factorsOfAnotherRecordMessage(read.path, days), "", MessageIcon::None);
            } else {
                attachFactors(read.factors, m_factors, m_significance);
            }
        }
        // The day comments, whose day indices address this window's day
        // list; comments the record already holds (typed in an earlier
        // window) are not read over.
        if (m_record->dayComments.empty() && !LoadDayComments(*m_record)) {
            // Names the file found on disk, or the path it would have when none is found.
            const std::string path = findCompanionFile(*m_record, kDayCommentExtension)
                                         .value_or(CompanionPath(*m_record, kDayCommentExtension));
            prompter.message(std::string(kFactorFileCorruptedMessage) + "\r" + path +
                                 ": only the comments before the damage were read",
                             "", MessageIcon::None);
            // Tells saveComments to set the damaged file aside before writing a new one.
            m_commentsDamaged = true;
        }
    } else if (m_mode == ViewMode::Solar) {
        DivideSolarDays(*m_record, m_days);
    }

    // Intra-Day windows skip this part: they are drawn from the record itself and need neither a
    // day list nor summaries.
    if (isMaxMinMeanMode(m_mode)) {
        DaySummaryBuild build = buildDaySummaries(
            m_days, *m_record, m_mode == ViewMode::Solar ? DayListKind::Solar : DayListKind::Interpreted);
        if (!build.ok) {
            prompter.message(build.message, "", MessageIcon::Exclamation);
            return false;
        }
        m_summaries = std::move(build.summaries);
        // Candidates of detection join the factors the record file holds;
        // they are saved only once kept.
        const std::vector<FactorCandidate> candidates = detectFactorCandidates(*m_record, m_summaries);
        // Candidates are matched with the held factors before new ones are added, while m_factors
        // still holds only what the file gave. The loop below then adds the findings of the new
        // factors.
        m_findings = findingsOfHeldFactors(candidates, m_factors);
        for (auto& [id, findings] : addFactorCandidates(candidates, m_factors, m_significance)) {
            // Listed factors are shown but left out of the factor file until editFactorElement
            // sees its dialog answered.
            m_unkeptCandidates.push_back(id);
            m_findings.emplace_back(id, std::move(findings));
        }
    }
    return true;
}

// Rebuilds days and summaries after the record has changed, without asking about or reading saved
// files. It goes by the creation mode, so it also works while zoomed. Regions, factors and toggles
// are left alone, and after a failure the summaries are empty.
bool PlotWindowModel::rebuildDerivedData(Prompter& prompter, const DecisionTable& table,
                                         const DiagnosticSink& diagnostics) {
    recomputeStatistics();
    m_scaleBottomValue = m_statistics.lowest;
    m_summaries.clear();
    FreeDays(m_days);
    if (m_creationMode == ViewMode::Interpreted) {
        InterpretDays(*m_record, m_days, table, diagnostics);
    } else if (m_creationMode == ViewMode::Solar) {
        DivideSolarDays(*m_record, m_days);
    }
    if (isMaxMinMeanMode(m_creationMode)) {
        DaySummaryBuild build = buildDaySummaries(
            m_days, *m_record,
            m_creationMode == ViewMode::Solar ? DayListKind::Solar : DayListKind::Interpreted);
        if (!build.ok) {
            prompter.message(build.message, "", MessageIcon::Exclamation);
            return false;
        }
        m_summaries = std::move(build.summaries);
    }
    return true;
}

void PlotWindowModel::setSplicing(bool on) {
    // Cleared in both directions, because splice regions and significance regions use the same
    // list and must not be taken for each other.
    m_significance.clear();
    m_splicing = on;
    m_toggles.set(toggle::Splicing, m_toggles.isApplicable(toggle::Splicing), on);
}

// Gives the first and last day of each splice region. With splicing off the result is empty, even
// if the list holds significance regions.
std::vector<std::pair<int, int>> PlotWindowModel::spliceStretches() const {
    std::vector<std::pair<int, int>> stretches;
    if (m_splicing) {
        for (const SignificanceElement& element : m_significance) {
            stretches.emplace_back(element.startDay, element.endDay);
        }
    }
    return stretches;
}

int PlotWindowModel::intraDayScrollMaximum() const {
    return IntraDayScrollMaximum(*m_record);
}

void PlotWindowModel::setFirstVisibleDay(int position) {
    // Positions outside the scroll range are pulled to its nearer end, so -3 becomes 0.
    m_firstVisibleDay = std::clamp(position, 0, intraDayScrollMaximum());
}

MaxMinMeanScroll PlotWindowModel::maxMinMeanScroll(int clientWidth) const {
    return maxMinMeanScrollSetUp(clientWidth, static_cast<int>(m_summaries.size()), m_characterWidth,
                                 m_toggles.isActive(toggle::FixedXAxis));
}

CommandOutcome PlotWindowModel::applyCommand(int command) {
    // Splicing is only reported in a max/min/mean view, since switching it empties the region list
    // and goes through setSplicing. The test must come before the general one, which would flip
    // the toggle at once. In an Intra-Day view splicing is an ordinary toggle.
    if (command == toggle::Splicing && isMaxMinMeanMode(m_mode) && m_toggles.isApplicable(command)) {
        return CommandOutcome::Splicing;
    }
    if (DisplayToggleTable::covers(command) && m_toggles.isApplicable(command)) {
        m_toggles.flip(command);
        // The predicted PEF widens the highest and lowest values, so the scale's figures have to
        // follow the toggle.
        if (command == toggle::PredictedPef) {
            recomputeStatistics();
        }
        return CommandOutcome::Toggled;
    }
    // 324 and 325 lie outside both command tables and are therefore named here.
    if (command == 324 || command == 325 || m_conversions.isApplicable(command)) {
        return CommandOutcome::Conversion;
    }
    return CommandOutcome::Ignored;
}

bool PlotWindowModel::zoomAt(Point pixel) {
    // The test needs the layout of an earlier paint, and without the readings row there is nothing
    // to click.
    if (!isMaxMinMeanMode(m_mode) || !m_lastLayout || !m_toggles.isActive(toggle::Readings)) {
        return false;
    }
    const std::optional<int> column = readingsRowColumnAt(*m_lastLayout, pixel);
    if (!column) {
        return false;
    }
    zoomToColumn(*column);
    return true;
}

void PlotWindowModel::zoomToColumn(int column) {
    // A second zoom is refused, as it would overwrite the saved state with that of the zoomed view
    // and leave nothing to return to.
    if (!isMaxMinMeanMode(m_mode) || m_zoomed || column < 0 ||
        column >= static_cast<int>(m_summaries.size())) {
        return;
    }
    m_zoomReturn.maxMinMeanPosition = m_maxMinMeanPosition;
    m_zoomReturn.toggles.clear();
    for (int command : kZoomToggles) {
        // The whole entry is kept, because the loops below change applicability as well as the on
        // byte.
        m_zoomReturn.toggles.emplace_back(command, m_toggles.entry(command));
    }
    m_zoomed = true;
    // Relies on these command numbers being consecutive. They all become applicable and are
    // switched on, except the inhaler markers, which keep the user's choice.
    for (int command = toggle::Splicing; command <= toggle::InhalerMarkers; ++command) {
        m_toggles.set(command, true, command != toggle::InhalerMarkers || m_toggles.isOn(command));
    }
    // The rows and marks of the max/min/mean view stop being applicable, but their on bytes are
    // carried over unchanged.
    for (int command = toggle::Comments; command <= toggle::Significance; ++command) {
        m_toggles.set(command, false, m_toggles.isOn(command));
    }
    // The clicked day's date in the middle of the five; a day without a
    // date counts as the first date plus its column.
    const EventTime& span = m_summaries[static_cast<std::size_t>(column)].span;
    std::optional<DayNumber> date = DayNumberOf(span);
    if (!date) {
        if (const std::optional<DayNumber> first = firstVisibleDate(*m_record, 0)) {
            date = *first + column;
        }
    }
    // When neither the column nor the record yields a date, the view starts at its first position.
    m_firstVisibleDay = date ? intraDayPositionCentredOn(*m_record, *date) : 0;
    m_mode = ViewMode::IntraDay;
}

// Undoes zoomToColumn: the mode comes from the creation mode, the toggles and scroll position from
// the saved state. Returns false when the window was not zoomed, with nothing changed.
bool PlotWindowModel::returnFromZoom() {
    if (!m_zoomed) {
        return false;
    }
    m_mode = m_creationMode;
    for (const auto& [command, entry] : m_zoomReturn.toggles) {
        m_toggles.set(command, entry);
    }
    m_zoomed = false;
    m_maxMinMeanPosition = m_zoomReturn.maxMinMeanPosition;
    return true;
}

// Lists menu states in layers: first everything greyed, then the window's own tables, then the
// zoom. A command can occur more than once, as Print does, so the items have to be applied in
// order with the last one deciding.
std::vector<MenuItemState> PlotWindowModel::activationMenu() const {
    std::vector<MenuItemState> items;
    auto grey = [&items](int command) { items.push_back({command, false, std::nullopt}); };
    for (int command = command::IncrementalHour; command <= command::PrologExport; ++command) {
        grey(command);
    }
    grey(520);
    for (int command = command::FirstDisplayToggle; command <= command::DvOfPredictedPef; ++command) {
        if (command != command::InhalerMarkers) {
            grey(command);
        }
    }
    for (int command : {command::Save, command::SaveAs, command::Print, command::PrintPreview, 208}) {
        grey(command);
    }
    for (const FileCommand& entry : m_fileCommands) {
        items.push_back({entry.command, entry.enabled, std::nullopt});
    }
    for (int command = ConversionTable::first; command <= ConversionTable::last; ++command) {
        const TableEntry entry = m_conversions.entry(command);
        // A command that is not applicable gets no tick state, whatever its on byte holds.
        items.push_back(
            {command, entry.applicable, entry.applicable ? std::optional<bool>(entry.on) : std::nullopt});
    }
    for (int command = DisplayToggleTable::first; command <= DisplayToggleTable::last; ++command) {
        const TableEntry entry = m_toggles.entry(command);
        items.push_back(
            {command, entry.applicable, entry.applicable ? std::optional<bool>(entry.on) : std::nullopt});
    }
    // Placed after the toggle table so that greying overrides the enabled states just listed.
    if (m_zoomed) {
        for (int command : zoomGreyedCommands()) {
            grey(command);
        }
    }
    // Factors are marked over the day columns of a max/min/mean view.
    items.push_back({command::MarkConfoundingFactor, isMaxMinMeanMode(m_mode) && !m_zoomed, std::nullopt});
    return items;
}

std::vector<SpeedButtonState> PlotWindowModel::speedButtons() const {
    return {
        {command::ShortReport, isFileCommandEnabled(m_fileCommands, command::ShortReport)},
        {command::PrintPreview, isFileCommandEnabled(m_fileCommands, command::PrintPreview)},
        // The copy takes the max/min/mean plot.
        {command::CopyPlot, isMaxMinMeanMode(m_mode)},
        {command::Print, isFileCommandEnabled(m_fileCommands, command::Print)},
        {command::AnalysisReport, isFileCommandEnabled(m_fileCommands, command::AnalysisReport)},
        {command::AdjustedPef, m_conversions.isApplicable(command::AdjustedPef)},
    };
}

Colour PlotWindowModel::background() const {
    // The window class of an Intra-Day window has its own background; a
    // max/min/mean window keeps white while it shows a day.
    return m_creationMode == ViewMode::IntraDay ? kIntraDayBackground : Colour::white();
}

// The input points at this model's own lists and styles, so it is good only while the model lives
// and those lists are not rebuilt. The significance list is passed for writing because screen
// drawing stores each mark's band in it.
MaxMinMeanInput PlotWindowModel::maxMinMeanInput() {
    MaxMinMeanInput input;
    input.summaries = &m_summaries;
    input.record = m_record;
    input.statistics = m_statistics;
    input.scaleBottomValue = m_scaleBottomValue;
    input.scaleStep = m_styles.plotScale;
    input.styles = &m_styles;
    input.options = maxMinMeanOptionsFrom(m_toggles);
    input.significance = &m_significance;
    return input;
}

void PlotWindowModel::paint(Canvas& canvas, Size client) {
    // The background is filled in client pixels, before any view sets its own mapping. A released
    // window stops after this, as its lists are empty.
    canvas.setMapping(Mapping::identity());
    canvas.setPen(Pen::none());
    canvas.setBrush(Brush::solid(background()));
    canvas.rectangle({0, 0, client.width, client.height});
    if (m_released) {
        return;
    }
    switch (m_mode) {
        case ViewMode::IntraDay:
            drawIntraDay(
                canvas, client,
                IntraDayInput{m_record, m_firstVisibleDay, m_statistics, m_toggles.isActive(toggle::Key)});
            break;
        case ViewMode::Interpreted:
        case ViewMode::Solar: {
            MaxMinMeanLayout layout = drawMaxMinMean(canvas, client, maxMinMeanInput(), m_maxMinMeanPosition);
            // The character width feeds the next scroll set-up, and the layout serves zoomAt and
            // regionAt until the next paint of this kind.
            m_characterWidth = layout.characterWidth;
            m_lastLayout = layout;
            break;
        }
        default:
            break;
    }
}

DrawFunction PlotWindowModel::view() {
    // The function holds a plain pointer to the model and must not be called after the model is
    // gone.
    return [this](Canvas& canvas, Size client) { paint(canvas, client); };
}

void PlotWindowModel::drawPicture(Canvas& canvas, Size device) {
    canvas.setMapping(Mapping::identity());
    canvas.setPen(Pen::none());
    canvas.setBrush(Brush::solid(Colour::white()));
    canvas.rectangle({0, 0, device.width, device.height});
    MaxMinMeanInput input = maxMinMeanInput();
    drawMaxMinMeanPicture(canvas, device, input);
}

Size PlotWindowModel::pictureArea() {
    return PictureArea(pictureLayout(maxMinMeanInput()));
}

// Writes the record, then the day list, then regions, factors and comments, stopping at the first
// failure; files already written stay written. Windows not created as interpreted save only the
// record, as do those whose record has a non-zero analysis state. While splicing, the region list
// holds splices and is not saved.
bool PlotWindowModel::save(Prompter& prompter) {
    const SaveResult saved = SaveRecordFile(*m_record, SaveMode::RecordPath, &prompter);
    if (!saved.ok) {
        return false;
    }
    if (m_creationMode == ViewMode::Interpreted && m_record->analysisState == 0) {
        const SaveDaysResult days = SaveDays(m_days, *m_record);
        if (!days.ok()) {
            prompter.message(unableToSaveMessage(days.path, days.error), "", MessageIcon::Exclamation);
            return false;
        }
        if (!m_splicing && !saveSignificance(prompter)) {
            return false;
        }
    }
    return true;
}

std::optional<SignificanceElement> PlotWindowModel::regionOfDrag(int startColumn, int endColumn) const {
    return RegionOfDrag(m_summaries, startColumn, endColumn, m_mode == ViewMode::Interpreted);
}

void PlotWindowModel::addRegion(SignificanceElement region, int score) {
    // Scores are held to 0 to 100, so 130 is stored as 100. This keeps them apart from the -1 that
    // marks a splice region.
    region.score = static_cast<std::int16_t>(std::clamp(score, 0, 100));
    region.groupDetail = {};
    insertElement(m_significance, region);
    m_significanceChanged = true;
}

RegionAdd PlotWindowModel::addSpliceRegion(SignificanceElement region) {
    // Splice regions may not overlap, and the list is left as it was when one is refused.
    if (overlapsAnyRegion(m_significance, region)) {
        return RegionAdd::Overlaps;
    }
    region.score = -1;
    region.elementType = kWorkRestWork;
    insertElement(m_significance, region);
    return RegionAdd::Added;
}

SignificanceList::iterator PlotWindowModel::regionAt(Point pixel) {
    // The bands are stored in logical units while the click is in client pixels, so the scroll
    // offset of the last paint is needed; before any paint it is taken as 0.
    const int offset = m_lastLayout ? m_lastLayout->scrollOffset : 0;
    return RegionAt(m_significance, pixel, offset);
}

void PlotWindowModel::deleteRegion(SignificanceList::iterator region) {
    if (region == m_significance.end()) {
        return;
    }
    m_significance.erase(region);
    m_significanceChanged = true;
    m_regionDeleted = true;
}

ConfoundingFactor* PlotWindowModel::addHandFactor(ConfoundingKind kind, int startColumn, int endColumn,
                                                  bool exclude) {
    // Columns are counted from 1 and may be dragged in either direction. A drag from 7 to 3 gives
    // first 2 and end 7, and with only five summaries the end is cut to 5. A drag starting outside
    // the summaries returns null.
    const int first = std::min(startColumn, endColumn) - 1;
    const int end = std::max(startColumn, endColumn);
    if (first < 0 || first >= static_cast<int>(m_summaries.size())) {
        return nullptr;
    }
    ConfoundingFactor* factor = addConfoundingFactor(
        m_factors, m_significance, kind, first, std::min(end, static_cast<int>(m_summaries.size())), exclude);
    if (factor != nullptr) {
        m_significanceChanged = true;
    }
    return factor;
}

// The pointer leads into m_findings and is good only until that list changes; null means the
// factor has no findings.
const FactorFindings* PlotWindowModel::findingsOf(int factorId) const {
    for (const auto& [id, findings] : m_findings) {
        if (id == factorId) {
            return &findings;
        }
    }
    return nullptr;
}

bool PlotWindowModel::editFactorElement(SignificanceList::iterator element, const FactorDialog& dialog) {
    if (element == m_significance.end() || !isConfoundingFactorElement(*element)) {
        return false;
    }
    // A factor's element carries the factor's id in its score field. It is read before the edit,
    // which works on the very list the element belongs to.
    const int id = element->score;
    bool answered = false;
    // The wrapper notes whether the dialog was answered, since editFactor's result only tells
    // whether something changed. Accepting a candidate unaltered must still count as keeping it.
    const FactorDialog watched = [&](const FactorDialogContent& content) {
        auto answer = dialog(content);
        answered = answer.has_value();
        return answer;
    };
    const bool changed = editFactor(m_factors, m_significance, element, watched, findingsOf(id));
    if (answered) {
        // Ok keeps a candidate: it is saved with the record from now on.
        std::erase(m_unkeptCandidates, id);
        m_significanceChanged = true;
    }
    if (changed) {
        // The findings described the factor as it was before the change. They are dropped only
        // after editFactor has returned, because it was given a pointer to them.
        std::erase_if(m_findings, [id](const auto& entry) { return entry.first == id; });
    }
    return changed;
}

bool PlotWindowModel::needsCloseQuery() const {
    return m_creationMode == ViewMode::Interpreted && m_significanceChanged && !m_splicing;
}

// Saves regions, factors and day comments in that order. The changed flags are cleared only after
// all three succeed, so a failure part way leaves the close query in force.
bool PlotWindowModel::saveSignificance(Prompter& prompter) {
    SignificanceSaveResult saved = saveSignificanceFile(*m_record, m_significance);
    if (saved.status == SignificanceSave::NothingToWrite && m_regionDeleted) {
        // The user deleted the last regions: an existing file must not
        // bring them back at the next opening.
        if (const auto existing =
                files::findExisting(significanceFilePath(*m_record, SignificanceFileKind::Significance))) {
            // The file is emptied in place, not removed. This happens only after a deletion by the
            // user; a list that was empty all along leaves an existing file untouched.
            const WriteResult emptied = writeFileAtomically(*existing, "");
            saved = {emptied.ok ? SignificanceSave::Written : SignificanceSave::Failed, *existing,
                     emptied.error};
        }
    }
    if (!saved.ok()) {
        prompter.message(unableToSaveMessage(saved.path, saved.error), "", MessageIcon::Exclamation);
        return false;
    }
    ConfoundingFactors kept;
    // Factors that detection proposed and the user has not accepted are filtered out, so they do
    // not reach the file.
    for (const ConfoundingFactor& factor : m_factors) {
        if (std::find(m_unkeptCandidates.begin(), m_unkeptCandidates.end(), factor.factorId) ==
            m_unkeptCandidates.end()) {
            kept.push_back(factor);
        }
    }
    const FactorSaveResult factors = saveFactorFile(*m_record, kept);
    if (!factors.ok) {
        prompter.message(unableToSaveMessage(factorFilePath(*m_record), factors.error), "",
                         MessageIcon::Exclamation);
        return false;
    }
    if (!saveComments(prompter)) {
        return false;
    }
    m_significanceChanged = false;
    m_regionDeleted = false;
    return true;
}

bool PlotWindowModel::saveComments(Prompter& prompter) {
    const std::optional<std::string> existing = findCompanionFile(*m_record, kDayCommentExtension);
    // An empty comment list with a file present goes on to the save, so that deleted comments do
    // not linger in the file.
    if (m_record->dayComments.empty() && !existing) {
        return true;  // no comments and no file: nothing to keep
    }
    if (m_commentsDamaged && existing && files::exists(*existing) && !files::isDirectory(*existing)) {
        // The lines after the damage were not read; the user may still want them.
        if (!files::keepAsDamaged(*existing)) {
            prompter.message(unableToSaveMessage(*existing, "cannot keep the damaged file beside it"), "",
                             MessageIcon::Exclamation);
            return false;
        }
    }
    if (!SaveDayComments(*m_record, &prompter)) {
        return false;
    }
    // The file now holds what the record holds, so a later save need not set it aside again.
    m_commentsDamaged = false;
    return true;
}

void PlotWindowModel::setDayDetails(int dayIndex, const std::string& comment, bool included) {
    // The old comment is compared before applyDayDetails changes the record. The new text is cut
    // to the stored length first, so typing beyond the limit does not count as a change.
    const DayComment* before = FindDayComment(*m_record, dayIndex);
    const bool commentChanged =
        before ? before->text != comment.substr(0, kDayCommentLength) : !comment.empty();
    applyDayDetails(*m_record, m_summaries, dayIndex, comment, included);
    if (commentChanged) {
        // A changed comment is a changed detail of the record: the close query asks.
        m_significanceChanged = true;
    }
}

// Empties the window's lists and drops the record's interpreted days, but leaves the record
// itself, which the model does not own. From then on paint fills only the background.
void PlotWindowModel::release() {
    m_summaries.clear();
    FreeDays(m_days);
    m_significance.clear();
    m_factors.clear();
    m_lastLayout.reset();
    m_record->interpretedDays.reset();
    m_released = true;
}

}  // namespace vanto
