#pragma once
// Net files for the runtime's tests, laid out byte by byte as the runtime
// reads them, so that the tests do not lean on our own writer.

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace vanto::testing {

struct TinyNetSpec {
    std::int16_t kind = 1;
    std::int16_t paradigm = 1;
    std::vector<std::int16_t> neurons;    // slabs 0.. in order
    std::vector<std::int16_t> roles;      // one per slab
    std::vector<std::int16_t> transfers;  // one per slab
    struct Link {
        std::int16_t from, to;
        std::vector<float> weights;
    };
    std::vector<Link> links;
    std::vector<float> inputMinima, inputMaxima, outputMinima, outputMaxima;
    std::int16_t inputScaling = 1;
    std::int16_t outputScaling = 1;
};

inline void putWord(std::string& out, std::size_t offset, std::int16_t value) {
    out[offset] = static_cast<char>(static_cast<std::uint16_t>(value) & 0xff);
    out[offset + 1] = static_cast<char>(static_cast<std::uint16_t>(value) >> 8);
}

inline void appendFloat(std::string& out, float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        out += static_cast<char>((bits >> shift) & 0xff);
    }
}

inline std::string netFileBytes(const TinyNetSpec& spec) {
    std::string out(530, '\0');
    putWord(out, 0, 32);
    putWord(out, 2, 32);
    putWord(out, 4, spec.kind);
    putWord(out, 6, spec.paradigm);
    putWord(out, 12, static_cast<std::int16_t>(spec.links.size()));
    putWord(out, 14, static_cast<std::int16_t>(spec.neurons.size()));
    for (std::size_t i = 0; i < spec.neurons.size(); ++i) {
        putWord(out, 16 + 2 * i, spec.neurons[i]);
        putWord(out, 80 + 2 * i, spec.roles[i]);
        putWord(out, 144 + 2 * i, spec.transfers[i]);
    }
    for (std::size_t i = 0; i < spec.links.size(); ++i) {
        putWord(out, 208 + 2 * i, 1);
        putWord(out, 272 + 2 * i, spec.links[i].from);
        putWord(out, 336 + 2 * i, spec.links[i].to);
        const auto count = static_cast<std::uint32_t>(spec.links[i].weights.size());
        putWord(out, 400 + 4 * i, static_cast<std::int16_t>(count & 0xffff));
        putWord(out, 402 + 4 * i, static_cast<std::int16_t>(count >> 16));
    }
    for (const auto& link : spec.links) {
        for (float weight : link.weights) {
            appendFloat(out, weight);
        }
        if (spec.kind == 2 || spec.kind == 3) {
            for (std::size_t i = 0; i < link.weights.size(); ++i) {
                appendFloat(out, 0);
            }
        }
    }
    for (const auto* values :
         {&spec.inputMinima, &spec.inputMaxima, &spec.outputMinima, &spec.outputMaxima}) {
        for (float value : *values) {
            appendFloat(out, value);
        }
    }
    std::string scaling(36, '\0');
    putWord(scaling, 0, spec.inputScaling);
    putWord(scaling, 2, spec.outputScaling);
    return out + scaling;
}

// Two inputs in [0, 10] and [0, 20] scaled to [0, 1]; two logistic hidden
// neurons; one linear output scaled from [0, 1] to [1, 4].
inline TinyNetSpec tinyNet() {
    TinyNetSpec spec;
    spec.neurons = {2, 2, 1};
    spec.roles = {1, 2, 3};
    spec.transfers = {0, 1, 0};
    // Per target neuron: a weight per source neuron, then the bias.
    spec.links = {{0, 1, {1, -2, 0.5f, 2, 4, -1}}, {1, 2, {1, -1, 0.25f}}};
    spec.inputMinima = {0, 0};
    spec.inputMaxima = {10, 20};
    spec.outputMinima = {1};
    spec.outputMaxima = {4};
    return spec;
}

}  // namespace vanto::testing
