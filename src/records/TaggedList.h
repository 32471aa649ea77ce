#pragma once
// The tagged list: every record file of a directory tree with its header data
// and which companion files lie beside it. "Header Open" shows it; the
// evaluation runs look record numbers up in it.

#include <optional>
#include <string>
#include <vector>

namespace vanto {

// Companion bits of a tagged entry.
inline constexpr unsigned kHasInterpretation = 2;  // .DID
inline constexpr unsigned kHasCorrected = 4;       // .VD1
inline constexpr unsigned kHasSignificance = 8;    // .SDF
inline constexpr unsigned kHasAnalysis = 16;       // .ADF

struct TaggedEntry {
    int position = 0;      // running number of the file in the scan
    std::string fileName;  // as found on disk
    std::string path;      // full path of the record file
    std::string patientIdentifier;
    std::string patientName;
    std::string period;  // "14/10/1993 to 31/12/1993"; empty without headers
    unsigned companions = 0;
};

class TaggedList {
public:
    bool built() const { return m_built; }
    const std::vector<TaggedEntry>& entries() const { return m_entries; }
    bool empty() const { return m_entries.empty(); }
    void clear() { m_entries.clear(); }

    // Empties the list and scans `directory` and the directories below it
    // for record files (*.VDF, any letter case). With headers, files whose
    // header does not read are left out.
    void build(bool readHeaders, const std::string& directory);

private:
    std::vector<TaggedEntry> m_entries;
    bool m_built = false;
};

// The first entry whose file name without extension equals `name`, ignoring case.
const TaggedEntry* FindTaggedEntry(const TaggedList& list, const std::string& name);

// One line of the TAGGED dialog: period, the marks "I," "S," "A," and "M"
// followed by a tab ("_" for a missing companion), file name, identifier, name.
std::string taggedLine(const TaggedEntry& entry);

struct TaggedCounts {
    int files = 0;
    int interpretations = 0;
    int significance = 0;
    int analysis = 0;
    int corrected = 0;
};
TaggedCounts countTagged(const TaggedList& list);

}  // namespace vanto
