// The day-comment file reader on arbitrary bytes; what it reads must come
// back unchanged after writing it out and reading it again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <string>
#include <string_view>

#include "records/DayCommentFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::list<vanto::DayComment> comments;
    (void)vanto::parseDayComments(text, comments);
    for (const vanto::DayComment& comment : comments) {
        if (comment.text.size() > 255) {
            std::abort();
        }
    }
    std::string written = vanto::formatDayComments(comments);
    std::list<vanto::DayComment> again;
    if (!vanto::parseDayComments(written, again) || again.size() != comments.size()) {
        std::abort();
    }
    auto it = again.begin();
    for (const vanto::DayComment& comment : comments) {
        if (it->dayIndex != comment.dayIndex || it->text != comment.text) {
            std::abort();
        }
        ++it;
    }
    return 0;
}
