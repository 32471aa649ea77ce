#include "conversions/MaxMinMeanExport.h"

#include "platform/Files.h"
#include "platform/Text.h"

namespace vanto {

std::string maxMinMeanExportPath(const std::string& recordPath, MaxMinMeanExport kind) {
    std::string extension = kind == MaxMinMeanExport::SolarDays ? "MS" : "MI";
    if (files::extensionOf(recordPath).find('1') != std::string::npos) {
        extension += '1';
    }
    const std::string path =
        files::join(files::directoryOf(recordPath), files::baseNameOf(recordPath) + "." + extension);
    // A file of this name in another letter case (from a record copied from
    // another system) is the one replaced; a second file beside it would
    // leave the statistics program reading the stale one.
    return files::findExisting(path).value_or(path);
}

std::string formatMaxMinMeanExport(const DaySummaryList& summaries) {
    std::string out;
    for (const DaySummary& day : summaries) {
        const bool work = IsWorkDay(day.dayType);
        if (!work && !IsRestDay(day.dayType)) {
            continue;
        }
        text::appendFormat(out, "%5d %5d %5d %5d\r\n", static_cast<int>(day.max), static_cast<int>(day.min),
                           static_cast<int>(day.mean), work ? 1 : 0);
    }
    return out;
}

WriteResult writeMaxMinMeanExport(const std::string& recordPath, MaxMinMeanExport kind,
                                  const DaySummaryList& summaries) {
    return writeFileAtomically(maxMinMeanExportPath(recordPath, kind), formatMaxMinMeanExport(summaries));
}

}  // namespace vanto
