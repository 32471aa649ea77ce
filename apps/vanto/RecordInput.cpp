/*
 * Takes a subcommand from its arguments to a loaded record, or to a message and false. The
 * argument check hands its single file to the loader, which prints warnings, then the error, then
 * the report made from the load flags. The report goes through the line-ending conversion on its
 * way out.
 */
#include "RecordInput.h"

#include <ostream>

#include "records/RecordFile.h"

namespace vanto::cli {

std::string terminalLines(std::string text) {
    for (char& c : text) {
        if (c == '\r') {
            c = '\n';
        }
    }
    // The empty test must come first, because back() on an empty string is undefined. Empty text
    // becomes a single line break, and "a\rb" ends as "a\nb\n".
    if (text.empty() || text.back() != '\n') {
        text += '\n';
    }
    return text;
}

std::string loadReportForTerminal(const std::string& path, unsigned flags) {
    // The report separates its lines with CR, as a message box wants them.
    return terminalLines(loadErrorMessage(path, flags));
}

bool loadRecordForCommand(Context& context, const std::string& path, PefRecord& record) {
    const LoadResult loaded = loadRecordFromPath(record, path);
    // Warnings are printed before the result is tested, so a record that loads can still produce
    // output here.
    for (const std::string& warning : loaded.warnings) {
        context.err << warning << '\n';
    }
    if (!loaded.ok) {
        if (!loaded.error.empty()) {
            context.err << loaded.error << '\n';
        }
        context.err << loadReportForTerminal(path, loaded.flags);
        return false;
    }
    return true;
}

bool requirePefReadings(Context& context, const std::string& path, const PefRecord& record) {
    if (record.pefCount > 0) {
        return true;
    }
    context.err << path << ": the record has no PEF readings\n";
    return false;
}

bool loadRecordArgument(Context& context, const std::string& name, PefRecord& record) {
    Arguments arguments(context.args);
    if (auto unknown = arguments.unknownOption()) {
        context.err << "vanto " << name << ": unknown option " << *unknown << '\n';
        return false;
    }
    if (arguments.positional().size() != 1) {
        context.err << "usage: vanto " << name << " FILE\n";
        return false;
    }
    return loadRecordForCommand(context, arguments.positional().front(), record);
}

}  // namespace vanto::cli
