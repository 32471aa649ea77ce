// The INI reader on a profile of 500 lines: 20 sections of a header, a
// comment, 22 keys and a blank line, the way a shared settings file looks.

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/ProfileText.h"

namespace {

constexpr int kSections = 20;
constexpr int kKeysPerSection = 22;

std::string generatedProfile() {
    std::string text;
    for (int s = 0; s < kSections; ++s) {
        text += "[Section" + std::to_string(s) + "]\r\n";
        text += "; settings of program " + std::to_string(s) + "\r\n";
        for (int k = 0; k < kKeysPerSection; ++k) {
            text += "Key" + std::to_string(k) + " = /home/doctor/VANTO/value" + std::to_string(s * 100 + k) +
                    "\r\n";
        }
        text += "\r\n";
    }
    return text;
}

// Every key, asked in another letter case than the file spells it.
std::vector<std::pair<std::string, std::string>> lookups() {
    std::vector<std::pair<std::string, std::string>> names;
    for (int s = 0; s < kSections; ++s) {
        for (int k = 0; k < kKeysPerSection; ++k) {
            names.emplace_back("SECTION" + std::to_string(s), "key" + std::to_string(k));
        }
    }
    return names;
}

// What a program start does: read the file, then look up its keys.
void BM_ParseAndReadEveryKey(benchmark::State& state) {
    const std::string text = generatedProfile();
    const auto names = lookups();
    for (auto _ : state) {
        vanto::ProfileText profile(text);
        for (const auto& [section, key] : names) {
            benchmark::DoNotOptimize(profile.value(section, key));
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseAndReadEveryKey);

void BM_ParseOnly(benchmark::State& state) {
    const std::string text = generatedProfile();
    for (auto _ : state) {
        vanto::ProfileText profile(text);
        benchmark::DoNotOptimize(profile.text().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseOnly);

// One key written back, as the settings dialog does for each changed field.
void BM_SetOneValue(benchmark::State& state) {
    const vanto::ProfileText original(generatedProfile());
    for (auto _ : state) {
        vanto::ProfileText profile = original;
        benchmark::DoNotOptimize(profile.setValue("section10", "KEY11", "/srv/VANTO"));
    }
}
BENCHMARK(BM_SetOneValue);

}  // namespace
