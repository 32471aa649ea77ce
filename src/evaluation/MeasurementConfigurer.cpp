/*
 * Holds the formulas, library and score groups in memory while they are edited, and touches the
 * disk only in load and save. Both formula lists are filtered views of one vector, so each edit of
 * a row first turns it into a position in that vector. The bounds of the groups are not stored:
 * the caller passes them to addGroup and checkSave. save does not run checkSave itself, so a
 * caller that wants the check must make it first.
 */
#include "evaluation/MeasurementConfigurer.h"

#include "formula/MeasurementFormulas.h"
#include "platform/Files.h"

namespace vanto {

namespace {

// When findExisting finds nothing, the plain joined path is returned, so a file that does not
// exist yet still has a path to be saved under.
std::string configurationPath(const std::string& installed, const char* name) {
    const std::string path = files::join(installed, name);
    return files::findExisting(path).value_or(path);
}

}  // namespace

MeasurementConfigurer::MeasurementConfigurer(std::vector<Formula> formulas, ScoreGroups groups,
                                             int rememberedCount, std::vector<Formula> library)
    : m_formulas(std::move(formulas)),
      m_groups(std::move(groups)),
      m_rememberedCount(rememberedCount),
      m_library(std::move(library)) {}

std::optional<MeasurementConfigurer> MeasurementConfigurer::load(const std::string& installed) {
    MeasurementFormulasLoad formulas = loadMeasurementFormulas(configurationPath(installed, "dac.vda"));
    ScoreGroupsLoad groups = loadScoreGroups(configurationPath(installed, "range.dta"));
    if (!formulas || !groups) {
        return std::nullopt;
    }
    // The remembered count is the number of lines read from range.dta, which is kept apart from
    // the number of groups. The library's load result is not tested, so it cannot make load return
    // nullopt.
    return MeasurementConfigurer(std::move(formulas.formulas), std::move(groups.groups), groups.linesRead,
                                 loadFormulaLibrary(configurationPath(installed, "dacplus.vda")));
}

std::vector<std::string> MeasurementConfigurer::listTexts(bool wrw) const {
    std::vector<std::string> texts;
    for (const Formula& formula : m_formulas) {
        // Comparing two booleans selects both ways: with wrw true only kind 0 passes, with wrw
        // false every kind except 0. indexOf has to use the same test, or rows would point at the
        // wrong formulas.
        if ((formula.kind == 0) == wrw) {
            texts.push_back(formula.text);
        }
    }
    return texts;
}

std::vector<std::string> MeasurementConfigurer::libraryTexts() const {
    std::vector<std::string> texts;
    for (const Formula& formula : m_library) {
        texts.push_back(formula.text);
    }
    return texts;
}

int MeasurementConfigurer::indexOf(bool wrw, int row) const {
    int seen = 0;
    for (std::size_t index = 0; index < m_formulas.size(); ++index) {
        // The counter advances only on formulas of the wanted list, because && skips seen++ for
        // the rest. With kinds 0, 1, 0, 1 and wrw false, row 1 passes over position 1 (seen 0) and
        // returns position 3. A negative row matches nothing and gives -1.
        if ((m_formulas[index].kind == 0) == wrw && seen++ == row) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

std::optional<std::string> MeasurementConfigurer::add(bool wrw, std::string_view text, int& row) {
    // Text over the limit is not parsed at all and gets the same message as a syntax error. On
    // failure the list and row stay as they were.
    std::optional<Formula> formula =
        text.size() <= kFormulaTextLimit ? parseFormula(text, wrw ? 0 : 1) : std::nullopt;
    if (!formula) {
        return std::string(kInvalidFormulaMessage);
    }
    m_formulas.push_back(std::move(*formula));
    // The new formula went to the end of the vector, so it is also the last of its own list,
    // whatever the other list holds.
    row = static_cast<int>(listTexts(wrw).size()) - 1;
    return std::nullopt;
}

std::optional<std::string> MeasurementConfigurer::replace(bool wrw, int row, std::string_view text) {
    const int index = indexOf(wrw, row);
    // A row that does not exist changes nothing and yields no message, just like a successful
    // replacement.
    if (index < 0) {
        return std::nullopt;
    }
    // The old kind is carried over instead of being derived from wrw, since the second list may
    // hold kinds other than 1.
    const int kind = m_formulas[static_cast<std::size_t>(index)].kind;
    std::optional<Formula> formula =
        text.size() <= kFormulaTextLimit ? parseFormula(text, kind) : std::nullopt;
    if (!formula) {
        return std::string(kInvalidFormulaMessage);
    }
    m_formulas[static_cast<std::size_t>(index)] = std::move(*formula);
    return std::nullopt;
}

void MeasurementConfigurer::remove(bool wrw, int row) {
    const int index = indexOf(wrw, row);
    if (index >= 0) {
        // Later formulas move down one position, so a position obtained earlier from indexOf is no
        // longer valid.
        m_formulas.erase(m_formulas.begin() + index);
    }
}

std::vector<std::string> MeasurementConfigurer::groupTexts() const {
    std::vector<std::string> texts;
    for (const ScoreGroup& group : m_groups.groups()) {
        texts.push_back(std::to_string(group.lowest) + " to " + std::to_string(group.highest));
    }
    return texts;
}

long MeasurementConfigurer::lowestBound() const {
    // Reading the first group as the lowest relies on the groups being kept in ascending order;
    // highestBound relies on it for the last one.
    return m_groups.empty() ? 0 : m_groups.groups().front().lowest;
}

long MeasurementConfigurer::highestBound() const {
    return m_groups.empty() ? 100 : m_groups.groups().back().highest;
}

std::optional<std::string> MeasurementConfigurer::addGroup(long low, long high, long lowestBound,
                                                           long highestBound, int& row) {
    if (low < lowestBound || low > highestBound || high < lowestBound || high > highestBound) {
        return std::string(kOutsideBoundsMessage);
    }
    // Only the two ends are tested. With a group 20..30 present, 10..40 gets past this line
    // because neither 10 nor 40 lies in it; a refusal by insert below gives the same message.
    if (m_groups.holds(low) || m_groups.holds(high)) {
        return std::string(kOverlappingRangeMessage);
    }
    // range.dta holds at most ten groups; an eleventh could never be saved.
    if (m_groups.size() >= kScoreGroupLimit) {
        return std::string(kIncorrectRangeCountMessage);
    }
    if (!m_groups.insert({static_cast<std::int32_t>(low), static_cast<std::int32_t>(high)})) {
        return std::string(kOverlappingRangeMessage);
    }
    // The new group need not be the last one, so its row is found by searching for its lowest
    // value. Like the list in add, row is written only on success.
    row = 0;
    for (const ScoreGroup& group : m_groups.groups()) {
        if (group.lowest == low) {
            break;
        }
        ++row;
    }
    return std::nullopt;
}

void MeasurementConfigurer::removeGroup(int row) {
    if (row >= 0 && static_cast<std::size_t>(row) < m_groups.size()) {
        m_groups.erase(static_cast<std::size_t>(row));
    }
}

std::optional<std::string> MeasurementConfigurer::checkSave(long count, long lowestBound,
                                                            long highestBound) const {
    // The count is compared first, so a wrong number is reported before any gap between the
    // groups. A count of 0 with no groups passes here and is turned down by the next test.
    if (count != static_cast<long>(m_groups.size())) {
        return std::string(kIncorrectRangeCountMessage);
    }
    if (m_groups.empty() || !m_groups.contiguous(lowestBound, highestBound)) {
        return std::string(kInvalidRangeDataMessage);
    }
    return std::nullopt;
}

WriteResult MeasurementConfigurer::save(const std::string& installed) const {
    const WriteResult formulas = saveMeasurementFormulas(configurationPath(installed, "dac.vda"), m_formulas);
    // The groups are written even if the formulas failed, so one file can be new while the other
    // is still old. If both fail, the formulas' error is returned.
    const WriteResult groups = saveScoreGroups(configurationPath(installed, "range.dta"), m_groups);
    return formulas ? groups : formulas;
}

}  // namespace vanto
