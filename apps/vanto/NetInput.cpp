/*
 * Builds the neural-net file names from one profile setting, shared by the input configuration and
 * the pair of net files. The configuration and the runtime are loaded independently of each other.
 * Either loader reports a failure on the error stream and still returns its empty result, which
 * the caller must test.
 */
#include "NetInput.h"

#include <ostream>

#include "platform/Profile.h"

namespace vanto::cli {

std::string netName(const Context& context) {
    Profile profile = context.profile();
    const std::string name = profile.readString("vanto", "NNFileName");
    // Only the first eight characters count, so "network01" becomes "network0" and leads to
    // "network0rwr.stm"; a shorter name passes whole.
    return name.empty() ? std::string("nn1") : name.substr(0, 8);
}

std::optional<NeuralInputConfiguration> loadNetConfiguration(Context& context,
                                                             const std::optional<std::string>& path) {
    const std::string file = path ? *path : context.configurationFile(netName(context) + "rwr.stm");
    std::optional<NeuralInputConfiguration> configuration = loadNeuralInputConfiguration(file);
    if (!configuration) {
        context.err << kNeuralConfigurationLoadMessage << '\n' << file << '\n';
    }
    return configuration;
}

NetFiles installedNetFiles(const Context& context) {
    const std::string name = netName(context);
    return {context.configurationFile(name + "rwr.def"), context.configurationFile(name + "wrw.def")};
}

std::shared_ptr<const NetRuntime> loadRuntime(Context& context) {
    NetRuntimeLoad load = loadNetRuntime(netRuntimeCandidates(runningProgramDirectory()));
    if (!load.runtime) {
        context.err << netRuntimeMissingMessage(load.error) << '\n';
    }
    return load.runtime;
}

}  // namespace vanto::cli
