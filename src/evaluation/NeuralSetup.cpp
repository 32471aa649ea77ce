/*
 * Turns mouse positions and control values into input items of a configuration list, and turns
 * that list back into drawings and text. layOut writes the day boxes into the list itself, so
 * press, move and release hit-test the same items that the painting code draws and toSave stores.
 * A finished drag yields a selection, two selections yield a preview, and update turns the preview
 * into a list item. Whatever changes the layout first drops selections, preview and drag, because
 * they refer to box numbers of the old drawing. After items are removed, derived or copied,
 * rebuildList must run so that the description lines and each item's listLine agree again.
 */
#include "evaluation/NeuralSetup.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

#include "evaluation/InputItemDescription.h"

namespace vanto {

namespace {

// In the default rounding mode 5 / 2 gives 2 and 7 / 2 gives 4. parts must not be zero; layOut
// returns before its calls when the day total or N is below 1.
int roundedDivision(int span, int parts) {
    // Halves go to the even neighbour, as everywhere else.
    return static_cast<int>(std::nearbyint(static_cast<double>(span) / parts));
}

// The right and bottom edges are excluded, so a point on the edge shared by two neighbouring boxes
// belongs to the right one. A box of zero width contains no point.
bool containsPoint(const BoxItem& box, Point point) {
    const int left = std::min(box.left, box.right);
    const int right = std::max(box.left, box.right);
    const int top = std::min(box.top, box.bottom);
    const int bottom = std::max(box.top, box.bottom);
    return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
}

BoxSelection ordered(std::int16_t a, std::int16_t b) {
    return {std::min(a, b), std::max(a, b)};
}

// Key, listLine and sequence are left out: the key follows from measure and inputs, and the other
// two are bookkeeping that differs between otherwise equal items.
bool sameMapping(const InputItem& a, const InputItem& b) {
    return a.complexType == b.complexType && a.firstInput == b.firstInput && a.lastInput == b.lastInput &&
           a.period == b.period && a.measure == b.measure && a.firstDay == b.firstDay &&
           a.lastDay == b.lastDay && a.endOffset == b.endOffset && a.N == b.N;
}

}  // namespace

// The configuration starts as an empty list, so the layout here is what gives the first press
// boxes to hit.
NeuralSetup::NeuralSetup(Rect upperArea, Rect lowerArea)
    : m_upperArea(upperArea.normalized()), m_lowerArea(lowerArea.normalized()) {
    layOut();
}

std::array<std::string, 3> NeuralSetup::periodNames() const {
    return {periodName(m_type, 1), periodName(m_type, 2), periodName(m_type, 3)};
}

std::vector<BoxItem> NeuralSetup::boxes(std::uint8_t area) const {
    std::vector<BoxItem> found;
    if (!m_configuration) {
        return found;
    }
    for (const ConfigurationItem& item : m_configuration->items) {
        if (const auto* box = std::get_if<BoxItem>(&item);
            box && !isBaselineItem(*box) && box->area == area) {
            found.push_back(*box);
        }
    }
    return found;
}

// Spans the start box and the box last reached, whichever way the drag runs.
std::optional<Rect> NeuralSetup::dragRectangle() const {
    if (!m_dragStart || !m_dragCurrent) {
        return std::nullopt;
    }
    return Rect{std::min(m_dragStart->left, m_dragCurrent->left),
                std::min(m_dragStart->top, m_dragCurrent->top),
                std::max(m_dragStart->right, m_dragCurrent->right),
                std::max(m_dragStart->bottom, m_dragCurrent->bottom)};
}

int NeuralSetup::exampleDays() const {
    const std::array<int, 3>& shown = shownLengths();
    return shown[0] + shown[1] + shown[2];
}

// With RWR lengths 2 5 2 the work days are 3 to 7; with WRW lengths 5 2 5 they are 1 to 5 and 8 to
// 12.
bool NeuralSetup::isWorkDay(int day) const {
    const std::array<int, 3>& shown = shownLengths();
    if (m_type == kConfigurationRwr) {
        return day > shown[0] && day <= shown[0] + shown[1];
    }
    return day <= shown[0] || day > shown[0] + shown[1];
}

// A value other than the WRW type selects RWR.
void NeuralSetup::setComplexType(std::int16_t type) {
    m_type = type == kConfigurationWrw ? kConfigurationWrw : kConfigurationRwr;
    layOut();
}

// Stores the lengths without touching the drawings. Until the next layOut the boxes still show the
// old lengths, which is why deriveOtherPeriods works from the laid-out copies.
void NeuralSetup::setLengths(std::int16_t type, std::array<int, 3> lengths) {
    for (int& length : lengths) {
        length = std::clamp(length, 0, 99);
    }
    (type == kConfigurationWrw ? m_wrwLengths : m_rwrLengths) = lengths;
}

void NeuralSetup::setMeasure(int measure) {
    m_measure = std::clamp(measure, 1, 3);
}

void NeuralSetup::setPeriod(int period) {
    m_period = std::clamp(period, 1, 3);
    layOut();
}

void NeuralSetup::setDayCount(int count) {
    m_dayCount = std::clamp(count, 0, 99);
    layOut();
}

// The inner maximum keeps a typed count above 9 from being pulled down: 5 becomes 6, 9 stays 9 and
// 12 stays 12.
void NeuralSetup::incrementDayCount() {
    setDayCount(std::min(m_dayCount + 1, std::max(m_dayCount, 9)));
}

// The mirror case: 12 becomes 11, 1 stays 1, and a typed 0 stays 0 instead of rising to 1.
void NeuralSetup::decrementDayCount() {
    setDayCount(std::max(m_dayCount - 1, std::min(m_dayCount, 1)));
}

void NeuralSetup::setBaseline(bool rwr, int type) {
    (rwr ? m_baselines.rwr : m_baselines.wrw) = std::clamp(type, 1, 4);
}

void NeuralSetup::clearSelections() {
    m_inputSelection.reset();
    m_daySelection.reset();
    m_endRelative = false;
    m_preview.reset();
    m_descriptions[0].clear();
    m_dragArea.reset();
    m_dragStart.reset();
    m_dragCurrent.reset();
}

// Replaces the boxes and keeps the input items. The steps are: record the lengths used, drop the
// old state, place one upper box per day, place lower boxes for the days outside the chosen
// period, then fill that period with N strip boxes.
void NeuralSetup::layOut() {
    m_laidOutRwr = m_rwrLengths;
    m_laidOutWrw = m_wrwLengths;
    clearSelections();
    // An empty strip is the state left by the early returns below; inStrip then accepts no box, so
    // no days can be chosen.
    m_stripLeft = m_stripRight = m_lowerArea.left;
    if (!m_configuration) {
        return;
    }
    std::erase_if(m_configuration->items,
                  [](const ConfigurationItem& item) { return std::holds_alternative<BoxItem>(item); });
    const int days = exampleDays();
    if (days < 1 || m_dayCount < 1) {
        return;
    }
    // One rounded width serves all days, so the boxes need not fill the area exactly: 500 pixels
    // over 9 days give 56 each, 504 in total.
    const int width = roundedDivision(m_upperArea.width(), days);
    const std::array<int, 3>& shown = shownLengths();
    // For lengths 2 5 2 and period 2 this gives first day 3, and below it 5 days and last day 7. A
    // period of length 0 ends one day before it starts, so each day then counts as before or after
    // it.
    const int periodFirst = (m_period >= 2 ? shown[0] : 0) + (m_period >= 3 ? shown[1] : 0) + 1;
    const int periodDays = shown[static_cast<std::size_t>(m_period - 1)];
    const int periodLast = periodFirst + periodDays - 1;
    // The key is the box number, so insertItem orders the boxes by number, and the boxes of both
    // drawings are mixed in the list; area tells them apart.
    auto box = [](int left, int right, const Rect& area, std::uint8_t which, int number, bool shaded) {
        BoxItem made;
        made.key = number;
        made.left = static_cast<std::int16_t>(left);
        made.right = static_cast<std::int16_t>(right);
        made.top = static_cast<std::int16_t>(area.top);
        made.bottom = static_cast<std::int16_t>(area.bottom);
        made.area = which;
        made.shaded = shaded ? 1 : 0;
        made.number = static_cast<std::int16_t>(number);
        return made;
    };
    for (int day = 1; day <= days; ++day) {
        const int left = m_upperArea.left + (day - 1) * width;
        insertItem(*m_configuration, box(left, left + width, m_upperArea, 1, day, isWorkDay(day)));
        // Days before the period keep their number and days after it restart at 1: with 2 5 2 and
        // period 2, day 8 becomes 1 and day 9 becomes 2. Days inside the period get no lower box
        // here, since the strip takes their place.
        if (day < periodFirst) {
            insertItem(*m_configuration, box(left, left + width, m_lowerArea, 0, day, isWorkDay(day)));
        } else if (day > periodLast) {
            insertItem(*m_configuration,
                       box(left, left + width, m_lowerArea, 0, day - periodLast, isWorkDay(day)));
        }
    }
    // The lower day boxes above take their x from the upper area, the strip from the lower one.
    // Both areas must share a left edge for the strip to meet its neighbours.
    m_stripLeft = m_lowerArea.left + (periodFirst - 1) * width;
    m_stripRight = m_stripLeft + periodDays * width;
    // N boxes share the pixels of the period's days: 5 days of 40 pixels and N 3 give 200 / 3,
    // rounded to 67, so the last box ends one pixel past the strip.
    const int stripWidth = roundedDivision(periodDays * width, m_dayCount);
    // An empty period must not ask isWorkDay, because periodFirst is then a day of another period
    // or past the end.
    const bool shaded = periodDays > 0 && isWorkDay(periodFirst);
    for (int number = 1; number <= m_dayCount; ++number) {
        const int left = m_stripLeft + (number - 1) * stripWidth;
        insertItem(*m_configuration, box(left, left + stripWidth, m_lowerArea, 0, number, shaded));
    }
}

// Lower box numbers repeat outside the strip, so position decides and not the number. Testing the
// middle tolerates the pixels by which rounding moves a box edge over the border.
bool NeuralSetup::inStrip(const BoxItem& box) const {
    const int middle = (box.left + box.right) / 2;
    return box.area == 0 && box.right > box.left && middle >= m_stripLeft && middle < m_stripRight;
}

// Returns the first hit in list order. The pointer leads into the item vector and is valid only
// until the list changes, so callers copy the box.
const BoxItem* NeuralSetup::boxAt(Point point, std::optional<std::uint8_t> area) const {
    if (!m_configuration) {
        return nullptr;
    }
    for (const ConfigurationItem& item : m_configuration->items) {
        const auto* box = std::get_if<BoxItem>(&item);
        if (box && !isBaselineItem(*box) && (!area || box->area == *area) && containsPoint(*box, point)) {
            return box;
        }
    }
    return nullptr;
}

// An upper press starts a drag over inputs, a strip press a drag over days. Lower boxes outside
// the strip are ignored.
void NeuralSetup::press(Point point) {
    const BoxItem* box = boxAt(point);
    if (!box) {
        return;
    }
    if (box->area == 0) {
        if (!inStrip(*box)) {
            return;
        }
        // A press inside the chosen days switches between fixed and end-relative instead of
        // starting a drag. The preview is rebuilt at once because its lastDay and endOffset depend
        // on the mode.
        if (m_daySelection && box->number >= m_daySelection->first && box->number <= m_daySelection->last) {
            m_endRelative = !m_endRelative;
            if (m_inputSelection) {
                makePreview();
            }
            return;
        }
        m_dragArea = 0;
    } else {
        m_dragArea = 1;
        // New inputs need a new choice of days, so the old one is dropped as soon as the drag
        // begins.
        m_daySelection.reset();
        m_endRelative = false;
    }
    m_dragStart = *box;
    m_dragCurrent = *box;
}

// Hit-tests only the area where the drag began. Over a gap, the other drawing or a box outside the
// strip, the last box reached stays the end of the drag.
void NeuralSetup::move(Point point) {
    if (!m_dragArea) {
        return;
    }
    const BoxItem* box = boxAt(point, m_dragArea);
    if (box && (*m_dragArea == 1 || inStrip(*box))) {
        m_dragCurrent = *box;
    }
}

void NeuralSetup::release(Point point) {
    if (!m_dragArea || !m_dragStart) {
        return;
    }
    // Counts the release point as a last move, so a drag works even if no move came before it.
    move(point);
    const BoxSelection chosen = ordered(m_dragStart->number, m_dragCurrent->number);
    if (*m_dragArea == 1) {
        m_inputSelection = chosen;
    } else {
        // New days start out as fixed. This must come before makePreview, which reads the flag.
        m_endRelative = false;
        m_daySelection = chosen;
        if (m_inputSelection) {
            makePreview();
        }
    }
    m_dragArea.reset();
    m_dragStart.reset();
    m_dragCurrent.reset();
}

// Needs both selections; without them an earlier preview is left as it is.
void NeuralSetup::makePreview() {
    if (!m_inputSelection || !m_daySelection) {
        return;
    }
    InputItem item;
    item.complexType = m_type;
    item.firstInput = m_inputSelection->first;
    item.lastInput = m_inputSelection->last;
    item.period = static_cast<std::int16_t>(m_period);
    item.measure = static_cast<std::int16_t>(m_measure);
    item.firstDay = m_daySelection->first;
    item.N = static_cast<std::int16_t>(m_dayCount);
    if (m_endRelative) {
        item.lastDay = -1;
        // The offset is zero or negative for days within N: with N 5 and days 2 to 4 it is 4 - 5 =
        // -1, and chooseLine gets back 5 - 1 = 4.
        item.endOffset = static_cast<std::int16_t>(m_daySelection->last - m_dayCount);
    } else {
        item.lastDay = m_daySelection->last;
        item.endOffset = 0;
    }
    // The key is derived from measure and inputs, so it comes after both are set: Mean with inputs
    // 3 to 7 gives 20000 + 300 + 7 = 20307.
    item.key = inputItemKey(item.measure, item.firstInput, item.lastInput);
    m_preview = item;
    m_descriptions[0] = describeInputItem(item);
}

// Returns copies, so callers can insert into the list or lay it out again while they walk the
// result.
std::vector<InputItem> NeuralSetup::inputItems() const {
    std::vector<InputItem> items;
    if (m_configuration) {
        for (const ConfigurationItem& item : m_configuration->items) {
            if (const auto* input = std::get_if<InputItem>(&item)) {
                items.push_back(*input);
            }
        }
    }
    return items;
}

// Checks for a duplicate before the ranges. The preview stays after a successful update, so a
// second call with nothing changed reports the matching input.
std::optional<std::string> NeuralSetup::update() {
    if (!m_preview || !m_configuration) {
        return std::nullopt;
    }
    for (const InputItem& item : inputItems()) {
        if (sameMapping(item, *m_preview)) {
            return std::string(kMatchingInputMessage);
        }
    }
    const InputItem& preview = *m_preview;
    // Accepts a single input fed by a whole run of days, or runs of equal length such as inputs 3
    // to 7 with days 1 to 5. An end-relative item has lastDay -1, which makes the length
    // comparison meaningless, so it is accepted by its own clause.
    const bool accepted = preview.firstInput == preview.lastInput ||
                          preview.lastInput - preview.firstInput == preview.lastDay - preview.firstDay ||
                          preview.endRelative();
    if (!accepted) {
        return std::string(kInputRangeMessage);
    }
    InputItem item = preview;
    // The description goes to the end while the item goes to its key position. listLine links the
    // two until rebuildList puts the lines in list order.
    m_descriptions.push_back(describeInputItem(item));
    item.listLine = static_cast<std::int16_t>(m_descriptions.size() - 1);
    item.sequence = m_sequence++;
    insertItem(*m_configuration, item);
    return std::nullopt;
}

void NeuralSetup::chooseLine(std::size_t line) {
    if (line == 0 || !m_configuration) {
        return;
    }
    for (const InputItem& item : inputItems()) {
        if (item.listLine != static_cast<std::int16_t>(line)) {
            continue;
        }
        // Items can come from a file, so each value is brought into the range the controls and
        // layOut accept. The members are set directly so that one layout covers all of them.
        m_type = item.complexType == kConfigurationWrw ? kConfigurationWrw : kConfigurationRwr;
        m_measure = std::clamp<int>(item.measure, 1, 3);
        m_period = std::clamp<int>(item.period, 1, 3);
        m_dayCount = std::clamp<int>(item.N, 0, 99);  // what the two-digit edit can show
        // Must precede the selections below, because it clears them.
        layOut();
        m_inputSelection = BoxSelection{item.firstInput, item.lastInput};
        const std::int16_t last =
            item.endRelative() ? static_cast<std::int16_t>(item.N + item.endOffset) : item.lastDay;
        m_daySelection = BoxSelection{item.firstDay, last};
        m_endRelative = item.endRelative();
        return;
    }
}

// Removes the item with this listLine and renumbers the rest; a line without an item changes
// nothing.
void NeuralSetup::deleteLine(std::size_t line) {
    if (line == 0 || !m_configuration) {
        return;
    }
    const auto removed = std::find_if(m_configuration->items.begin(), m_configuration->items.end(),
                                      [line](const ConfigurationItem& item) {
                                          const auto* input = std::get_if<InputItem>(&item);
                                          return input && input->listLine == static_cast<std::int16_t>(line);
                                      });
    if (removed == m_configuration->items.end()) {
        return;
    }
    m_configuration->items.erase(removed);
    rebuildList();
    clearSelections();
}

// Makes line numbers follow list order and sets m_sequence to one more than the number of input
// items. The sequence stored in each item is not changed.
void NeuralSetup::rebuildList() {
    m_descriptions.assign(1, "");
    m_sequence = 1;
    if (!m_configuration) {
        return;
    }
    for (ConfigurationItem& item : m_configuration->items) {
        if (auto* input = std::get_if<InputItem>(&item)) {
            m_descriptions.push_back(describeInputItem(*input));
            input->listLine = static_cast<std::int16_t>(m_descriptions.size() - 1);
            ++m_sequence;
        }
    }
}

// Derives from RWR items of periods 1 and 2 and moves their inputs to where the matching period
// lies in the other position or type. Days, N and measure carry over.
std::optional<std::string> NeuralSetup::deriveOtherPeriods() {
    const std::vector<InputItem> items = inputItems();
    if (items.empty()) {
        return std::string(kEmptyListMessage);
    }
    // Looks at the items present at the start, not at those just added. Otherwise the first
    // derived item would block the rest of its period.
    auto had = [&items](std::int16_t type, std::int16_t period) {
        return std::any_of(items.begin(), items.end(), [&](const InputItem& item) {
            return item.complexType == type && item.period == period;
        });
    };
    const int ra = m_laidOutRwr[0];
    const int w = m_laidOutRwr[1];
    const int wa = m_laidOutWrw[0];
    auto add = [&](const InputItem& from, std::int16_t type, std::int16_t period, int shift) {
        if (had(type, period)) {
            return;
        }
        InputItem derived = from;
        derived.complexType = type;
        derived.period = period;
        derived.firstInput = static_cast<std::int16_t>(from.firstInput + shift);
        derived.lastInput = static_cast<std::int16_t>(from.lastInput + shift);
        derived.key = inputItemKey(derived.measure, derived.firstInput, derived.lastInput);
        derived.sequence = m_sequence++;
        insertItem(*m_configuration, derived);
    };
    for (const InputItem& item : items) {
        if (item.complexType != kConfigurationRwr) {
            continue;
        }
        if (item.period == 1) {
            // With lengths 2 5 2 and 5 2 5, inputs 1 to 2 become 8 to 9 in the RWR example (shift
            // 7) and 6 to 7 in the WRW example (shift 5).
            add(item, kConfigurationRwr, 3, ra + w);
            add(item, kConfigurationWrw, 2, wa);
        } else if (item.period == 2) {
            // Work inputs 3 to 7 become 1 to 5 (shift -2) and 8 to 12 (shift 5). The second shift
            // is just wa because the rest before the work days is taken to be equally long in both
            // examples.
            add(item, kConfigurationWrw, 1, -ra);
            add(item, kConfigurationWrw, 3, wa);
        }
    }
    rebuildList();
    return std::nullopt;
}

// Adds each item under the two other measures, so 4 items become 12. A mixed list is refused,
// since an item already present under two measures would be duplicated.
std::optional<std::string> NeuralSetup::copyAll() {
    const std::vector<InputItem> items = inputItems();
    if (items.empty()) {
        return std::string(kEmptyListMessage);
    }
    const std::int16_t measure = items.front().measure;
    if (std::any_of(items.begin(), items.end(),
                    [measure](const InputItem& item) { return item.measure != measure; })) {
        return std::string(kMixedMeasuresMessage);
    }
    for (const InputItem& item : items) {
        for (std::int16_t other = 1; other <= 3; ++other) {
            if (other == measure) {
                continue;
            }
            InputItem copy = item;
            copy.measure = other;
            // The measure leads the key, so without a new key the copy would be filed among the
            // items of the old measure.
            copy.key = inputItemKey(copy.measure, copy.firstInput, copy.lastInput);
            insertItem(*m_configuration, copy);
        }
    }
    rebuildList();
    return std::nullopt;
}

// A failed read removes the list altogether; the other methods test for that, and a later
// successful load brings a list back. Boxes from the file stay until the next layOut replaces
// them.
bool NeuralSetup::load(const std::optional<NeuralInputConfiguration>& read) {
    clearSelections();
    if (!read) {
        m_configuration.reset();
        rebuildList();
        return false;
    }
    m_configuration = *read;
    m_sequence = 1;
    // The baseline types must be read before the baseline items are erased. From here on they live
    // in m_baselines, and toSave writes them back as one item.
    m_baselines = baselineTypesOf(*m_configuration);
    std::erase_if(m_configuration->items, [](const ConfigurationItem& item) {
        const auto* box = std::get_if<BoxItem>(&item);
        return box && isBaselineItem(*box);
    });
    rebuildList();
    return true;
}

// Works on a copy, so saving leaves the edited list unchanged. Boxes alone do not count as
// content, and message is written only on failure.
std::optional<NeuralInputConfiguration> NeuralSetup::toSave(std::string& message) const {
    if (!m_configuration || inputItems().empty()) {
        message = kEmptyConfigurationMessage;
        return std::nullopt;
    }
    NeuralInputConfiguration saved = *m_configuration;
    std::erase_if(saved.items, [](const ConfigurationItem& item) {
        const auto* box = std::get_if<BoxItem>(&item);
        return box && isBaselineItem(*box);
    });
    insertItem(saved, baselineItem(static_cast<std::int16_t>(m_baselines.rwr),
                                   static_cast<std::int16_t>(m_baselines.wrw)));
    // The file counts its items in 16 bits; a longer list could not be read back.
    if (saved.items.size() > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max())) {
        message = kNeuralConfigurationSaveMessage;
        return std::nullopt;
    }
    return saved;
}

// Each line ends in CR LF, the last one included; without input items the text is empty.
std::string NeuralSetup::nnconfigText() const {
    std::string text;
    for (std::size_t line = 1; line < m_descriptions.size(); ++line) {
        text += m_descriptions[line] + "\r\n";
    }
    return text;
}

std::optional<Rect> NeuralSetup::selectionRectangle(bool inputs) const {
    const std::optional<BoxSelection>& selection = inputs ? m_inputSelection : m_daySelection;
    if (!selection) {
        return std::nullopt;
    }
    // Stays empty when no box carries a chosen number, as when a chosen item names inputs beyond
    // the days of the current example.
    std::optional<Rect> covered;
    for (const BoxItem& box : boxes(inputs ? 1 : 0)) {
        if ((!inputs && !inStrip(box)) || box.number < selection->first || box.number > selection->last) {
            continue;
        }
        const Rect rect{box.left, box.top, box.right, box.bottom};
        covered = covered ? Rect{std::min(covered->left, rect.left), std::min(covered->top, rect.top),
                                 std::max(covered->right, rect.right), std::max(covered->bottom, rect.bottom)}
                          : rect;
    }
    return covered;
}

// Paints from back to front: areas, boxes with numbers, selections, drag rectangle. A later step
// would be covered if the order changed.
void drawNeuralSetup(Canvas& canvas, const NeuralSetup& setup) {
    canvas.setPen(Pen::solid(Colour::black()));
    canvas.setBrush(Brush::solid(Colour::white()));
    canvas.rectangle(setup.upperArea());
    canvas.rectangle(setup.lowerArea());
    canvas.setBackgroundMode(BackgroundMode::Transparent);
    for (std::uint8_t area : {std::uint8_t{1}, std::uint8_t{0}}) {
        for (const BoxItem& box : setup.boxes(area)) {
            canvas.setBrush(box.shaded ? Brush::hatch(BrushStyle::ForwardDiagonal, Colour{128, 128, 128})
                                       : Brush::solid(Colour::white()));
            // One extra pixel on the right makes neighbours share a border: a box from 100 to 140
            // is drawn to 141, and the next starts at 140.
            const Rect rect{box.left, box.top, box.right + 1, box.bottom};
            canvas.rectangle(rect);
            canvas.text({(box.left + box.right) / 2, (box.top + box.bottom) / 2}, std::to_string(box.number),
                        {HorizontalAlign::Centre, VerticalAlign::Baseline});
        }
    }
    const Pen selectionPen =
        setup.endRelative() ? Pen{PenStyle::Dot, 0, Colour{0, 160, 0}} : Pen::solid(Colour{255, 0, 0}, 2);
    // Without a fill, the numbers and hatching under a selection stay visible.
    canvas.setBrush(Brush::none());
    for (bool inputs : {true, false}) {
        if (const std::optional<Rect> selected = setup.selectionRectangle(inputs)) {
            canvas.setPen(selectionPen);
            canvas.rectangle({selected->left + 1, selected->top + 1, selected->right, selected->bottom - 1});
        }
    }
    if (const std::optional<Rect> dragged = setup.dragRectangle()) {
        canvas.setPen(Pen{PenStyle::Dash, 0, Colour::black()});
        canvas.setBrush(Brush::none());
        canvas.rectangle(*dragged);
    }
}

}  // namespace vanto
