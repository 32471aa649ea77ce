#include "summaries/GraphData.h"

#include "platform/Files.h"
#include "records/RecordFile.h"

namespace vanto {

std::string graphDataPath(const std::string& recordPath, std::string_view extension) {
    // The file is written afresh each time: an existing one in another letter
    // case is the one replaced, not left stale beside a new one.
    const std::string path = CompanionPath(recordPath, extension);
    return files::findExisting(path).value_or(path);
}

}  // namespace vanto
