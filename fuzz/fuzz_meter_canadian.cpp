// The Canadian data file reader on arbitrary bytes.
#include "MeterFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)vanto::fuzz::fuzzMeterFormat(data, size, vanto::ReaderFormat::CanadianData);
    return 0;
}
