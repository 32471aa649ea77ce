#pragma once
// What the neural-net subcommands share: the runtime, the input
// configuration and the net files of the installation directory.

#include <memory>
#include <optional>
#include <string>

#include "Cli.h"
#include "evaluation/NetRuntime.h"
#include "evaluation/NetScoring.h"
#include "evaluation/NeuralInputConfiguration.h"

namespace vanto::cli {

// The NNFileName setting of the profile, "nn1" when it has none.
std::string netName(const Context& context);

// The configuration of --config FILE, else NNFileName + "rwr.stm" of the
// installation directory (or the bundled one); nullopt with the load
// message on context.err.
std::optional<NeuralInputConfiguration> loadNetConfiguration(Context& context,
                                                             const std::optional<std::string>& path);

// NNFileName + "rwr.def" / "wrw.def" of the installation directory, else
// the bundled ones.
NetFiles installedNetFiles(const Context& context);

// libnshell2.so from beside the program or the system; null with the
// message on context.err.
std::shared_ptr<const NetRuntime> loadRuntime(Context& context);

}  // namespace vanto::cli
