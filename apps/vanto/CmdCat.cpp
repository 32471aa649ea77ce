// vanto cat FILE: loads a record and writes it out exactly as saving would.

#include <ostream>
#include <string>

#include "Cli.h"
#include "RecordInput.h"
#include "records/RecordFile.h"

namespace vanto::cli {

namespace {

int runCat(Context& context) {
    Arguments arguments(context.args);
    if (auto unknown = arguments.unknownOption()) {
        context.err << "vanto cat: unknown option " << *unknown << '\n';
        return 1;
    }
    if (arguments.positional().size() != 1) {
        context.err << "usage: vanto cat FILE\n";
        return 1;
    }
    const std::string& path = arguments.positional().front();
    PefRecord record;
    if (!loadRecordForCommand(context, path, record)) {
        return 1;
    }
    // Saving writes a corrected record (source 5) as a .VD1 file with source 5.
    context.out << FormatRecordFile(record, record.source);
    return 0;
}

const Registration registration({
    "cat",
    "write a record file as saving would write it",
    "usage: vanto cat FILE\n"
    "\n"
    "Loads the record file and writes it to standard output exactly as saving\n"
    "the record would write it (CR LF line ends).\n",
    runCat,
});

}  // namespace

}  // namespace vanto::cli
