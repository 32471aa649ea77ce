#pragma once
// The net file: a 530-byte header (slab and link tables), the stored values
// of the slabs and links, and a trailer with the minima and maxima of the
// inputs and outputs and the scaling parameters. Little-endian throughout.
// Read by the runtime and by `vanto nn-show`, written by the trainer.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vanto::nshell2 {

inline constexpr int kTableSize = 32;  // entries of the slab table and of the link table
inline constexpr std::size_t kHeaderSize = 530;
inline constexpr std::size_t kScalingBlockSize = 36;

enum Paradigm : std::int16_t {
    kBackPropagation = 1,
    kLearningVectorQuantisation = 6,
    kProbabilisticNet = 8,
    kGeneralRegressionNet = 9,
};

// Role codes of a back-propagation net's slabs.
enum SlabRole : std::int16_t {
    kInputSlab = 1,
    kHiddenSlab = 2,
    kOutputSlab = 3,
};

// Transfer function codes of a back-propagation net's slabs.
enum Transfer : std::int16_t {
    kLinear = 0,    // x
    kLogistic = 1,  // 1 / (1 + e^-x)
    kTanh = 2,      // tanh x
    kGaussian = 3,  // e^(-x^2)
};

// Scaling codes of the inputs (into the net) and outputs (out of it).
enum Scaling : std::int16_t {
    kNoScaling = 0,
    kUnitRange = 1,       // [minimum, maximum] <-> [0, 1]
    kSymmetricRange = 2,  // [minimum, maximum] <-> [-1, 1]
};

struct NetHeader {
    std::int16_t slabTableSize = kTableSize;
    std::int16_t linkTableSize = kTableSize;
    std::int16_t kind = 1;  // 1 to 11; kinds 2 and 3 store two weight arrays per link
    std::int16_t paradigm = kBackPropagation;
    std::int16_t variant = 0;
    std::int16_t arithmeticMode = 0;
    std::int16_t linkCount = 0;
    std::int16_t slabCount = 0;
    std::array<std::int16_t, kTableSize> neurons{};  // 0 = no slab; slab 0 is the input slab
    std::array<std::int16_t, kTableSize> roles{};
    std::array<std::int16_t, kTableSize> transfers{};
    std::array<std::int16_t, kTableSize> linkPresent{};  // above 0: the link is there
    std::array<std::int16_t, kTableSize> linkFrom{};
    std::array<std::int16_t, kTableSize> linkTo{};
    std::array<std::int32_t, kTableSize> weightCounts{};
    std::int16_t tableWord = 0;  // offset 528, kept with the open net
};

// The trailer's 36-byte block. Its first five words and the 32-bit value at
// offset 26 are what a net keeps: word 0 the input scaling code, word 1 the
// output scaling code, words 2 to 4 reserved (0); the value at 26 is the
// seed the trainer used (for the record only).
struct ScalingBlock {
    std::array<std::uint8_t, kScalingBlockSize> bytes{};

    std::int16_t word(int index) const;
    void setWord(int index, std::int16_t value);
    std::int32_t value26() const;
    void setValue26(std::int32_t value);
    std::int16_t inputScaling() const { return word(0); }
    std::int16_t outputScaling() const { return word(1); }
};

struct NetFile {
    NetHeader header;
    // Per slab index: the values stored for the slab (general-regression
    // nets for role 1, probabilistic nets for role 2); empty otherwise.
    std::array<std::vector<float>, kTableSize> slabValues;
    // Per link index: its weights, and for kinds 2 and 3 the second array.
    std::array<std::vector<float>, kTableSize> weights;
    std::array<std::vector<float>, kTableSize> secondWeights;
    std::vector<float> inputMinima, inputMaxima;    // one per input
    std::vector<float> outputMinima, outputMaxima;  // one per output
    ScalingBlock scaling;
};

bool slabPresent(const NetHeader& header, int slab);
bool linkPresent(const NetHeader& header, int link);
bool storesSlabValues(const NetHeader& header, int slab);
bool storesSecondWeights(const NetHeader& header);
// The neuron count of the input slab.
int inputCount(const NetHeader& header);
// The neuron count of slab S - 1 (the word at offset 14 + 2S), but of slab 2
// for a net of four slabs whose links 0 and 2 both feed slab 1 (the words at
// offsets 336 and 340); 0 when S is outside 1 to 32.
int outputCount(const NetHeader& header);

struct NetFileRead {
    std::int16_t code = 0;  // 0, or a result code of the runtime
    NetFile net;
};

// Reads the layout. Result codes: 41 when the data are shorter than the
// header or its parts, or the header does not start 32, 32; 21 when a
// neuron or weight count is negative or the slab count is outside 1 to 32,
// so that the parts' sizes are not defined; 1 when the buffers cannot be
// had. Data after the trailer are ignored.
NetFileRead readNetFile(std::span<const std::uint8_t> data);

// The bytes of the net in the layout read above. The header is written as
// it stands: the caller keeps its counts and the arrays consistent.
std::string formatNetFile(const NetFile& net);

}  // namespace vanto::nshell2
