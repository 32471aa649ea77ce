#pragma once
// The NNSETUP dialog ("Neural net inputs setup") apart from any window
// system: the example complex and its two drawings, the drags that choose
// net inputs and days, the preview and the list of input items, and the
// buttons that load, save, copy and derive items. The dialog is a thin
// window over it; drawNeuralSetup paints both drawings on a Canvas.
//
// The upper drawing shows the example's days as net inputs 1 to D; the
// lower one the same days with the chosen period replaced by its N-day
// period strip. Boxes are box items (kind 0) of the configuration list,
// in dialog client coordinates, so that a saved file carries them.
//
// Decided where the dialog leaves it open: the "avg(pre+post)" radios
// choose baseline type 4 like the others choose 1 to 3, and a loaded type 4
// checks them.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "evaluation/NeuralInputConfiguration.h"
#include "graphics/Canvas.h"
#include "graphics/Geometry.h"

namespace vanto {

inline constexpr const char* kMatchingInputMessage = "Matching input already exists";
inline constexpr const char* kInputRangeMessage =
    "Input & example ranges must equal or input should be 1 unit";
inline constexpr const char* kEmptyListMessage = "Empty list";
inline constexpr const char* kMixedMeasuresMessage =
    "Cannot copy a list containing a mixture of daily measures";
inline constexpr const char* kEmptyConfigurationMessage = "Empty configuration list";

// A run of boxes chosen by a drag: the box numbers, smaller first.
struct BoxSelection {
    std::int16_t first = 0;
    std::int16_t last = 0;
    friend bool operator==(const BoxSelection&, const BoxSelection&) = default;
};

class NeuralSetup {
public:
    // Command 67's start: RWR, lengths 2 5 2 and 5 2 5, Mean, period 1,
    // N 1, both baselines 1, an empty list; the drawings laid out in the
    // two areas (dialog client coordinates).
    NeuralSetup(Rect upperArea, Rect lowerArea);

    // --- What the controls show ------------------------------------------
    std::int16_t complexType() const { return m_type; }  // kConfigurationRwr / kConfigurationWrw
    const std::array<int, 3>& lengths(std::int16_t type) const {
        return type == kConfigurationWrw ? m_wrwLengths : m_rwrLengths;
    }
    int measure() const { return m_measure; }
    int period() const { return m_period; }
    int dayCount() const { return m_dayCount; }  // N
    BaselineTypes baselines() const { return m_baselines; }
    // The three period names of the type shown.
    std::array<std::string, 3> periodNames() const;
    // Line 0 the preview (empty without one), then one per input item.
    const std::vector<std::string>& descriptions() const { return m_descriptions; }
    bool hasList() const { return m_configuration.has_value(); }
    const std::optional<NeuralInputConfiguration>& configuration() const { return m_configuration; }
    const std::optional<InputItem>& preview() const { return m_preview; }
    const std::optional<BoxSelection>& inputSelection() const { return m_inputSelection; }
    const std::optional<BoxSelection>& daySelection() const { return m_daySelection; }
    bool endRelative() const { return m_endRelative; }
    // The boxes of one drawing (area 1 upper, 0 lower), in list order.
    std::vector<BoxItem> boxes(std::uint8_t area) const;
    // The lower drawing's period strip, in client x.
    int stripLeft() const { return m_stripLeft; }
    int stripRight() const { return m_stripRight; }
    Rect upperArea() const { return m_upperArea; }
    Rect lowerArea() const { return m_lowerArea; }
    // The boxes a selection covers: upper boxes for inputs, strip boxes for days.
    std::optional<Rect> selectionRectangle(bool inputs) const;
    // The inverted rectangle of a drag in progress.
    std::optional<Rect> dragRectangle() const;

    // --- Controls --------------------------------------------------------
    // Radios and edits; each lays the drawings out again where the dialog does.
    void setComplexType(std::int16_t type);
    // The example lengths of a type as typed (read at the next layout).
    void setLengths(std::int16_t type, std::array<int, 3> lengths);
    void setMeasure(int measure);  // no new layout
    void setPeriod(int period);
    void setDayCount(int count);  // any value typed; "+" and "-" keep 1 to 9
    void incrementDayCount();
    void decrementDayCount();
    void setBaseline(bool rwr, int type);

    // Algorithm 1: the drawings laid out from the lengths and N.
    void layOut();

    // --- Mouse -------------------------------------------------------------
    void press(Point point);
    void move(Point point);
    void release(Point point);

    // --- Buttons: the message to show, or nullopt -------------------------
    std::optional<std::string> update();              // "Update"
    void chooseLine(std::size_t line);                // a description chosen in the combo box
    void deleteLine(std::size_t line);                // "Delete"
    std::optional<std::string> deriveOtherPeriods();  // "Xa>Xb"
    std::optional<std::string> copyAll();             // "Copy All"
    // "Load ...": the file's bytes; false ("Error loading neural configuration
    // file") leaves no list.
    bool load(const std::optional<NeuralInputConfiguration>& read);
    // "Save ...": the list to write with one baseline item, or the message.
    std::optional<NeuralInputConfiguration> toSave(std::string& message) const;
    // "c": the nnconfig.txt text (lines 1 on of the combo box).
    std::string nnconfigText() const;

private:
    const std::array<int, 3>& shownLengths() const { return lengths(m_type); }
    int exampleDays() const;
    bool isWorkDay(int day) const;  // day 1..D of the example of the type shown
    const BoxItem* boxAt(Point point, std::optional<std::uint8_t> area = {}) const;
    bool inStrip(const BoxItem& box) const;
    void makePreview();
    void rebuildList();
    void clearSelections();
    std::vector<InputItem> inputItems() const;

    Rect m_upperArea;
    Rect m_lowerArea;
    std::int16_t m_type = kConfigurationRwr;
    std::array<int, 3> m_rwrLengths{2, 5, 2};
    std::array<int, 3> m_wrwLengths{5, 2, 5};
    std::array<int, 3> m_laidOutRwr{2, 5, 2};  // the lengths of the last layout
    std::array<int, 3> m_laidOutWrw{5, 2, 5};
    int m_measure = static_cast<int>(DayMeasure::Mean);
    int m_period = 1;
    int m_dayCount = 1;
    BaselineTypes m_baselines;
    std::optional<NeuralInputConfiguration> m_configuration = NeuralInputConfiguration{};
    std::vector<std::string> m_descriptions{""};
    std::optional<BoxSelection> m_inputSelection;
    std::optional<BoxSelection> m_daySelection;
    bool m_endRelative = false;
    std::optional<InputItem> m_preview;
    std::int16_t m_sequence = 1;
    int m_stripLeft = 0;
    int m_stripRight = 0;
    // A drag in progress: its area and start box, and the box under the pointer.
    std::optional<std::uint8_t> m_dragArea;
    std::optional<BoxItem> m_dragStart;
    std::optional<BoxItem> m_dragCurrent;
};

// Both drawings: white areas, boxes outlined black, work days shaded, the
// selections outlined red (fixed) or dotted green (end-relative), the drag
// rectangle. Coordinates are the dialog's client pixels.
void drawNeuralSetup(Canvas& canvas, const NeuralSetup& setup);

}  // namespace vanto
