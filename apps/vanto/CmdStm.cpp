// vanto stm show FILE: the nnconfig.txt listing of a neural input configuration.

#include <iostream>

#include "Cli.h"
#include "evaluation/InputItemDescription.h"
#include "evaluation/NeuralInputConfiguration.h"

namespace vanto::cli {

namespace {

int runStmShow(Context& context) {
    if (context.args.size() != 1) {
        context.err << "usage: vanto stm show FILE.stm\n";
        return 1;
    }
    const std::optional<NeuralInputConfiguration> configuration =
        loadNeuralInputConfiguration(context.args[0]);
    if (!configuration) {
        context.err << "vanto stm show: " << kNeuralConfigurationLoadMessage << ' ' << context.args[0]
                    << '\n';
        return 1;
    }
    // The listing's own CR LF belongs to the file; a terminal gets plain lines.
    for (char c : nnconfigListing(*configuration)) {
        if (c != '\r') {
            context.out << c;
        }
    }
    const BaselineTypes baselines = baselineTypesOf(*configuration);
    context.out << "baseline types: RWR " << baselines.rwr << ", WRW " << baselines.wrw << '\n';
    return 0;
}

const Registration registration{{
    "stm show",
    "list the input items of a neural input configuration (.stm)",
    "usage: vanto stm show FILE.stm\n"
    "\n"
    "Prints one description per input item in list order, as the NNSETUP dialog's\n"
    "\"c\" button writes them to nnconfig.txt, e.g. input(3..7) : W[5]1..5(Max),\n"
    "then the two baseline types.\n",
    runStmShow,
}};

}  // namespace

}  // namespace vanto::cli
