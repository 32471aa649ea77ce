// A neural input configuration file (.stm) loaded into the NNSETUP dialog:
// every line chosen, the drawings painted, Copy All, Xa>Xb and the save.
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzCheck.h"
#include "evaluation/NeuralSetup.h"
#include "graphics/RecordingCanvas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vanto::NeuralSetup setup({4, 4, 556, 84}, {4, 104, 556, 184});
    const auto read = vanto::readNeuralInputConfiguration(std::span(data, size));
    vanto::fuzz::check(setup.load(read) == read.has_value());
    vanto::RecordingCanvas canvas;
    vanto::drawNeuralSetup(canvas, setup);
    const std::size_t lines = setup.descriptions().size();
    for (std::size_t line = 1; line < lines && line < 64; ++line) {
        setup.chooseLine(line);
        vanto::drawNeuralSetup(canvas, setup);
        setup.press({300, 44});
        setup.release({300, 144});
    }
    (void)setup.copyAll();
    (void)setup.deriveOtherPeriods();
    std::string message;
    if (const auto saved = setup.toSave(message)) {
        // What the dialog saves reads back.
        const std::string bytes = vanto::formatNeuralInputConfiguration(*saved);
        vanto::fuzz::check(vanto::readNeuralInputConfiguration(
                               std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))
                               .has_value());
    }
    return 0;
}
