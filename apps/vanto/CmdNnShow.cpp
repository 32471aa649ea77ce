// vanto nn-show NET.def: the header, slabs and links of a net file, and
// whether the runtime can run it.

#include <ostream>
#include <span>
#include <string>

#include "Cli.h"
#include "evaluation/nshell2/BackPropagationNet.h"
#include "evaluation/nshell2/NetFile.h"
#include "platform/Files.h"

namespace vanto::cli {

namespace {

// The caller prints the number beside this name, so a code that falls to the default is still
// identifiable in the output. The returned strings are literals and need no release.
const char* paradigmName(std::int16_t paradigm) {
    switch (paradigm) {
        case nshell2::kBackPropagation:
            return "back-propagation";
        case nshell2::kLearningVectorQuantisation:
            return "LVQ";
        case nshell2::kProbabilisticNet:
            return "PNN";
        case nshell2::kGeneralRegressionNet:
            return "GRNN";
        default:
            return "unknown";
    }
}

// Covers the four transfer codes listed here; a slab with another code is still shown, as its
// number followed by "unknown".
const char* transferName(std::int16_t code) {
    switch (code) {
        case nshell2::kLinear:
            return "linear";
        case nshell2::kLogistic:
            return "logistic";
        case nshell2::kTanh:
            return "tanh";
        case nshell2::kGaussian:
            return "gaussian";
        default:
            return "unknown";
    }
}

// Used for the input and the output scaling alike. The arrows in the names stand between the range
// of the data and the range inside the net.
const char* scalingName(std::int16_t code) {
    switch (code) {
        case nshell2::kNoScaling:
            return "none";
        case nshell2::kUnitRange:
            return "[min,max]<->[0,1]";
        case nshell2::kSymmetricRange:
            return "[min,max]<->[-1,1]";
        default:
            return "unknown";
    }
}

// Writes one line per vector, and for an empty vector just the name. The values use the stream's
// current precision, by default six significant digits, so 0.123456789 appears as 0.123457 and the
// output is not an exact copy of the stored floats.
void printValues(std::ostream& out, const char* name, const std::vector<float>& values) {
    out << name;
    for (float value : values) {
        out << ' ' << value;
    }
    out << '\n';
}

// The file is read whole, parsed by readNetFile(), printed from the parsed structure and finally
// offered to BackPropagationNet as a trial. An unreadable file or a non-zero parse code ends with
// status 1 before anything is printed on context.out.
int runNnShow(Context& context) {
    Arguments arguments(context.args);
    const bool weights = arguments.flag("--weights");
    if (arguments.unknownOption() || arguments.positional().size() != 1) {
        context.err << "usage: vanto nn-show NET.def [--weights]\n";
        return 1;
    }
    const std::string& path = arguments.positional().front();
    const std::optional<std::string> bytes = files::readFile(path);
    if (!bytes) {
        context.err << "vanto nn-show: cannot read " << path << '\n';
        return 1;
    }
    // The span views the string's bytes as unsigned without copying them, so bytes must stay alive
    // and unchanged while readNetFile() works on them.
    const nshell2::NetFileRead read =
        nshell2::readNetFile(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    if (read.code != 0) {
        context.err << "vanto nn-show: " << path << " is not a net file (result code " << read.code << ")\n";
        return 1;
    }
    const nshell2::NetFile& net = read.net;
    const nshell2::NetHeader& h = net.header;
    std::ostream& out = context.out;
    out << "kind " << h.kind << ", paradigm " << h.paradigm << " (" << paradigmName(h.paradigm)
        << "), variant " << h.variant << ", arithmetic mode " << h.arithmeticMode << '\n';
    out << "slabs " << h.slabCount << ", links " << h.linkCount << ", inputs " << nshell2::inputCount(h)
        << ", outputs " << nshell2::outputCount(h) << ", word 528 " << h.tableWord << '\n';
    // Walks the whole fixed-size table and prints the entries in use. The number shown is the
    // position in the table, so it can have gaps: with entries 0 and 2 present the lines read
    // "slab 0" and "slab 2". Link lines refer to slabs by number, so these must not be renumbered.
    for (int i = 0; i < nshell2::kTableSize; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (nshell2::slabPresent(h, i)) {
            out << "slab " << i << ": " << h.neurons[index] << " neurons, role " << h.roles[index]
                << ", transfer " << h.transfers[index] << " (" << transferName(h.transfers[index]) << ")\n";
        }
    }
    for (int i = 0; i < nshell2::kTableSize; ++i) {
        const auto index = static_cast<std::size_t>(i);
        // As with the slabs, the link number is the table position. It also indexes net.weights,
        // so weights belong to a table entry and not to the n-th link present.
        if (nshell2::linkPresent(h, i)) {
            out << "link " << i << ": slab " << h.linkFrom[index] << " -> slab " << h.linkTo[index] << ", "
                << h.weightCounts[index] << " weights\n";
            if (weights) {
                printValues(out, "  weights", net.weights[index]);
            }
        }
    }
    printValues(out, "input minima", net.inputMinima);
    printValues(out, "input maxima", net.inputMaxima);
    printValues(out, "output minima", net.outputMinima);
    printValues(out, "output maxima", net.outputMaxima);
    // The two scaling codes are printed with their names; the remaining words and the value are
    // printed raw, without interpretation.
    out << "scaling: inputs " << net.scaling.inputScaling() << " (" << scalingName(net.scaling.inputScaling())
        << "), outputs " << net.scaling.outputScaling() << " (" << scalingName(net.scaling.outputScaling())
        << "), words 2-4 " << net.scaling.word(2) << ' ' << net.scaling.word(3) << ' ' << net.scaling.word(4)
        << ", value at 26 " << net.scaling.value26() << '\n';
    // This object exists for the trial alone: its result code is reported and the built net is
    // then dropped. A refusal still gives status 0, because the file itself was read and shown.
    nshell2::BackPropagationNet built;
    const std::int16_t code = built.build(net);
    out << (code == 0 ? "the runtime runs this net"
                      : "the runtime refuses this net with result code " + std::to_string(code))
        << '\n';
    return 0;
}

// The handler is the last member of the initializer, after the name, summary and help text. The
// --weights option is described here and read in runNnShow(), so the two have to be changed
// together.
const Registration registration{{
    "nn-show",
    "show the header, slabs and links of a net file",
    "usage: vanto nn-show NET.def [--weights]\n"
    "\n"
    "Prints the net file's header (kind, paradigm, variant, arithmetic mode, the\n"
    "numbers of slabs, links, inputs and outputs), one line per slab (neurons, role,\n"
    "transfer function) and per link (the slabs it joins, its number of weights; with\n"
    "--weights the weights), the input and output minima and maxima, the scaling\n"
    "codes, and whether the runtime libnshell2.so can run the net.\n",
    runNnShow,
}};

}  // namespace

}  // namespace vanto::cli
