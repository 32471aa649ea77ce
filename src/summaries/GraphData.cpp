#include "summaries/GraphData.h"

#include "records/RecordFile.h"

namespace vanto {

std::string GraphDataPath(const std::string& recordPath, std::string_view extension) {
    return CompanionPath(recordPath, extension);
}

}  // namespace vanto
