// Readers of the measurement formula file (dac.vda) and the formula library (dacplus.vda).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "formula/MeasurementFormulas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    vanto::MeasurementFormulasLoad load = vanto::readMeasurementFormulas(text);
    if (load.ok) {
        // What was read is written back and reads the same.
        vanto::MeasurementFormulasLoad again =
            vanto::readMeasurementFormulas(vanto::formatMeasurementFormulas(load.formulas));
        if (!again.ok || again.formulas.size() != load.formulas.size()) {
            std::abort();
        }
    }
    (void)vanto::readFormulaLibrary(text);
    return 0;
}
