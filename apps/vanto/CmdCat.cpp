// vanto cat FILE: loads a record and writes it out exactly as saving would.

#include <ostream>
#include <string>

#include "Cli.h"
#include "RecordInput.h"
#include "records/RecordFile.h"

namespace vanto::cli {

namespace {

int runCat(Context& context) {
    PefRecord record;
    if (!loadRecordArgument(context, "cat", record)) {
        return 1;
    }
    // Saving writes a corrected record (source 5) as a .VD1 file with source 5.
    context.out << formatRecordFile(record, record.source);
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
