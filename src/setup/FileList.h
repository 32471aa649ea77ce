#pragma once
// FILES.LST: one name per line, relative to the source directory. A line
// keeps at most 79 characters; the rest of a longer line is ignored.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vanto::setup {

inline constexpr std::size_t kFileListLineLimit = 79;

// The lines of the list, CR LF or LF ended; a final line without a line end
// counts, the empty rest after the last line end does not. Empty lines stay:
// each is a name that cannot be found.
std::vector<std::string> parseFileList(std::string_view text);
// nullopt when the file cannot be read.
std::optional<std::vector<std::string>> readFileList(const std::string& path);

}  // namespace vanto::setup
