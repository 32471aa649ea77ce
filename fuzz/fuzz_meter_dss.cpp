// The DSS PEF meter file reader on arbitrary bytes.
#include "MeterFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)vanto::fuzz::fuzzMeterFormat(data, size, vanto::ReaderFormat::DssPef);
    return 0;
}
