#pragma once
// The record plot window apart from any window system: the record it shows,
// its view mode, the lists it derives and owns (interpreted days, day
// summaries, significance), the display toggle, conversion and file command
// tables, the scroll positions, the zoom into the Intra-Day view, and what
// the window shows at each paint. The Qt window holds one and stays thin.

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/ConfoundingFactor.h"
#include "analysis/SignificanceElement.h"
#include "graphics/Canvas.h"
#include "interpretation/DecisionTable.h"
#include "interpretation/InterpretDays.h"
#include "interpretation/InterpretedDay.h"
#include "plot/IntraDayView.h"
#include "plot/MaxMinMeanView.h"
#include "plot/PlotScale.h"
#include "plot/PlotTables.h"
#include "plot/SeriesStyles.h"
#include "plot/SignificanceRegions.h"
#include "records/PefRecord.h"
#include "summaries/DaySummary.h"

namespace vanto {

class Prompter;

inline constexpr const char* kSavedInterpretationQuestion = "Do you wish to use the saved interpretation ?";
inline constexpr const char* kInterpretationSourceCaption = "Interpretation Source";
inline constexpr const char* kSignificanceSourceQuestion = "Use attached significance scores ?";
inline constexpr const char* kSignificanceSourceCaption = "Significance Source";

// How adding a region a drag made went.
enum class RegionAdd { Added, Invalid, Overlaps };

// A menu item as the window wants it: enabled or greyed, and its check mark
// when the window sets one.
struct MenuItemState {
    int command = 0;
    bool enabled = false;
    std::optional<bool> checked;
    friend bool operator==(const MenuItemState&, const MenuItemState&) = default;
};

struct SpeedButtonState {
    int command = 0;
    bool enabled = false;
    friend bool operator==(const SpeedButtonState&, const SpeedButtonState&) = default;
};

enum class CommandOutcome {
    Ignored,     // not for this window, or not applicable
    Toggled,     // a display toggle flipped: redraw, set its check mark
    Conversion,  // an applicable conversion command (those not built yet do nothing)
    Splicing,    // command 312 in a max/min/mean view: the window switches splicing mode
};

// The menu items a zoom into the Intra-Day view greys and the return enables.
const std::vector<int>& zoomGreyedCommands();

class PlotWindowModel {
public:
    // Creation: record, mode and caption set, the record duration computed,
    // the tables given the creation defaults. `styles`: the program's pens,
    // brushes and plot scale.
    PlotWindowModel(PefRecord& record, ViewMode mode, SeriesStyles styles = {});

    PefRecord& record() const { return *m_record; }
    ViewMode mode() const { return m_mode; }
    ViewMode creationMode() const { return m_creationMode; }
    bool zoomed() const { return m_zoomed; }
    // The mode's title, "[", the record's display caption, "]".
    std::string title() const;
    int recordDuration() const { return m_recordDuration; }

    const DisplayToggleTable& toggles() const { return m_toggles; }
    const ConversionTable& conversions() const { return m_conversions; }
    const FileCommandTable& fileCommands() const { return m_fileCommands; }
    const InterpretedDayList& days() const { return m_days; }
    const DaySummaryList& summaries() const { return m_summaries; }
    // The analysis sets the days' inclusion marks.
    DaySummaryList& summaries() { return m_summaries; }
    SignificanceList& significance() { return m_significance; }
    // The record's confounding factors (read from its factor file in mode 0).
    ConfoundingFactors& factors() { return m_factors; }
    const ReadingStatistics& statistics() const { return m_statistics; }
    int scaleBottomValue() const { return m_scaleBottomValue; }

    // Opening: statistics, the mode's tables, the days (saved or automatic
    // interpretation, or solar days) and the day summaries. False when the
    // window must close; the message has been shown through the prompter.
    bool open(Prompter& prompter, const DecisionTable& table,
              const DiagnosticSink& diagnostics = standardErrorDiagnostics());

    // After the record's readings changed (the Mini-Wright correction in
    // memory): the statistics, the lower plot limit, the days (automatic
    // interpretation, or solar days) and the day summaries built again. False
    // when no day results (the message has been shown).
    bool rebuildDerivedData(Prompter& prompter, const DecisionTable& table,
                            const DiagnosticSink& diagnostics = standardErrorDiagnostics());

    // Splicing mode (command 312 in a max/min/mean view): switching it on or
    // off empties the significance list, whose regions while it is on are
    // the stretches to splice; the menu item's check mark follows it.
    bool splicing() const { return m_splicing; }
    void setSplicing(bool on);
    // The marked stretches (first day, end day excluded), in marking order.
    std::vector<std::pair<int, int>> spliceStretches() const;

    // Intra-Day scrolling: positions 0 to the maximum.
    int intraDayScrollMaximum() const;
    int firstVisibleDay() const { return m_firstVisibleDay; }
    void setFirstVisibleDay(int position);

    // Max/min/mean scrolling at a client width.
    MaxMinMeanScroll maxMinMeanScroll(int clientWidth) const;
    int maxMinMeanPosition() const { return m_maxMinMeanPosition; }
    void setMaxMinMeanPosition(int position) { m_maxMinMeanPosition = std::max(0, position); }

    // A display toggle or conversion command (broadcast code 1).
    CommandOutcome applyCommand(int command);

    // The zoom: a left click at a client pixel of the max/min/mean view
    // (layout of the last paint) on a day of the readings row shows the
    // Intra-Day view of that day; true when it did.
    bool zoomAt(Point pixel);
    void zoomToColumn(int column);
    // The right click while zoomed: back to the max/min/mean view as it was.
    bool returnFromZoom();

    // Menu items and speed-bar buttons as activation sets them: the items
    // of the window's kind greyed, then each set from the tables.
    std::vector<MenuItemState> activationMenu() const;
    std::vector<SpeedButtonState> speedButtons() const;

    // What the window shows, filling a client area of the given size.
    void paint(Canvas& canvas, Size client);
    // The same as a drawing function (for rendering and printing to files).
    DrawFunction view();
    // The layout of the last max/min/mean paint.
    const std::optional<MaxMinMeanLayout>& lastLayout() const { return m_lastLayout; }
    Colour background() const;

    // The clipboard picture of the max/min/mean view, and its logical area.
    void drawPicture(Canvas& canvas, Size device);
    Size pictureArea();

    // Broadcast code 4: the record, and in mode 0 its interpretation. False
    // when a file could not be written (the prompter has said so).
    bool save(Prompter& prompter);
    // Broadcast code 21: the lists and the record's derived data go.
    void release();
    bool released() const { return m_released; }

    MaxMinMeanInput maxMinMeanInput();

    // Significance regions (the max/min/mean views). -------------------
    // Set by adding or deleting regions and factors, cleared by saving.
    bool significanceChanged() const { return m_significanceChanged; }
    void setSignificanceChanged(bool changed = true) { m_significanceChanged = changed; }
    // Set when the window opened analysed complexes (an .ADF) or has been
    // analysed: the "SIGN" dialog then shows the discriminant values only.
    bool analysisDetail() const { return m_analysisDetail; }
    void setAnalysisDetail(bool on = true) { m_analysisDetail = on; }
    // The region a drag between two 1-based day columns makes; nullopt for
    // an invalid one (first day beyond the day list of a mode 0 window).
    std::optional<SignificanceElement> regionOfDrag(int startColumn, int endColumn) const;
    // Appends a region with its score (not splicing) and marks the change.
    void addRegion(SignificanceElement region, int score);
    // Splicing: refused when it overlaps a region; otherwise appended with
    // score -1 and type 0.
    RegionAdd addSpliceRegion(SignificanceElement region);
    // The region under a right click at a client pixel (bands of the last paint).
    SignificanceList::iterator regionAt(Point pixel);
    void deleteRegion(SignificanceList::iterator region);
    // A factor made by hand over the days of a drag between two 1-based
    // columns; null when refused.
    ConfoundingFactor* addHandFactor(ConfoundingKind kind, int startColumn, int endColumn, bool exclude);
    // Detection's texts for a factor, if detection found it.
    const FactorFindings* findingsOf(int factorId) const;
    // The "CFACTOR" dialog for a factor element; true when the list changed.
    bool editFactorElement(SignificanceList::iterator element, const FactorDialog& dialog);
    // A mode 0 window with changed significance data, not splicing.
    bool needsCloseQuery() const;
    // Writes the .SDF (never its factors), the factor file (.CFF) of the
    // factors made or kept and the day comments (.VCF); clears the changed
    // flag. False when a write failed (the prompter has said so).
    bool saveSignificance(Prompter& prompter);
    // "Ok" in the "COMMENT" dialog of a day: its inclusion mark and comment;
    // a changed comment counts as a change the close query asks about.
    void setDayDetails(int dayIndex, const std::string& comment, bool included);

private:
    void recomputeStatistics();
    // The record's day comments (.VCF) when it has some or has the file; a
    // file that was damaged at opening is kept as .VCF.damaged first.
    bool saveComments(Prompter& prompter);

    PefRecord* m_record;
    SeriesStyles m_styles;
    ViewMode m_mode;
    ViewMode m_creationMode;
    std::string m_caption;
    int m_recordDuration = 0;
    InterpretedDayList m_days;
    DaySummaryList m_summaries;
    SignificanceList m_significance;
    ConfoundingFactors m_factors;
    DisplayToggleTable m_toggles;
    ConversionTable m_conversions;
    FileCommandTable m_fileCommands;
    int m_firstVisibleDay = 0;
    int m_maxMinMeanPosition = 0;
    ReadingStatistics m_statistics;
    int m_scaleBottomValue = 0;
    bool m_zoomed = false;
    bool m_released = false;
    bool m_splicing = false;
    bool m_significanceChanged = false;
    bool m_regionDeleted = false;    // since the last save: an empty list then empties the .SDF
    bool m_commentsDamaged = false;  // the .VCF could not be read whole at opening
    bool m_analysisDetail = false;
    // Detection's findings by factorId; a found factor is saved only once
    // the user has kept it (Ok in its dialog).
    std::vector<std::pair<int, FactorFindings>> m_findings;
    std::vector<int> m_unkeptCandidates;
    int m_characterWidth = 6;  // cw of the last max/min/mean paint

    // What the zoom keeps to restore on the way back.
    struct ZoomReturn {
        int maxMinMeanPosition = 0;
        std::vector<std::pair<int, TableEntry>> toggles;
    };
    ZoomReturn m_zoomReturn;
    std::optional<MaxMinMeanLayout> m_lastLayout;
};

}  // namespace vanto
