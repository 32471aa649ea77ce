/*
 * Prints each message to the stream and answers at once without reading input: Yes to a yes/no
 * question, Ok to the rest.
 */
#include "setup/StreamPrompter.h"

namespace vanto::setup {

Answer StreamPrompter::message(const std::string& text, const std::string& caption, MessageIcon,
                               MessageButtons buttons) {
    if (!caption.empty()) {
        m_out << caption << ": ";
    }
    m_out << text << '\n';
    // Flushed so the line is out before a long copy begins.
    m_out.flush();
    return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel ? Answer::Yes
                                                                                      : Answer::Ok;
}

}  // namespace vanto::setup
