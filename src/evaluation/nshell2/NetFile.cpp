/*
 * Converts between the bytes of a net file and a NetFile, putting numbers together byte by byte so
 * that the machine's own byte order does not matter. readNetFile decodes the fixed header, works
 * out from its counts how many bytes the variable parts need, and reads those parts only when the
 * data are long enough. formatNetFile writes the same parts in the same order, and both ask the
 * same predicates which arrays exist, so a change of layout has to be made on both sides. The
 * checks here concern the layout alone; whether a net can be run is decided by
 * BackPropagationNet::build.
 */
#include "evaluation/nshell2/NetFile.h"

#include <bit>
#include <cstring>
#include <new>

#include "evaluation/nshell2/nshell2.h"

namespace vanto::nshell2 {

namespace {

// A view of bytes it does not own, so the data must outlive it. word and dword take absolute
// offsets, while floats reads at a cursor and advances it. None of them checks bounds; readNetFile
// compares the sizes beforehand.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> data) : m_data(data) {}

    std::int16_t word(std::size_t offset) const {
        // The bytes are joined as an int and then narrowed, which restores the sign: FF FF is
        // 65535 and becomes -1.
        return static_cast<std::int16_t>(m_data[offset] | (m_data[offset + 1] << 8));
    }
    std::int32_t dword(std::size_t offset) const {
        // Widening to unsigned before the shift keeps a top byte of 0x80 or more out of the sign
        // bit of an int.
        const std::uint32_t value = static_cast<std::uint32_t>(m_data[offset]) |
                                    (static_cast<std::uint32_t>(m_data[offset + 1]) << 8) |
                                    (static_cast<std::uint32_t>(m_data[offset + 2]) << 16) |
                                    (static_cast<std::uint32_t>(m_data[offset + 3]) << 24);
        return static_cast<std::int32_t>(value);
    }
    // `count` floats from the read position on; the caller has checked the size.
    std::vector<float> floats(std::size_t count) {
        std::vector<float> values(count);
        for (float& value : values) {
            // The bit pattern is taken as it is, so NaN and infinity pass through here; build
            // refuses them later.
            value = std::bit_cast<float>(static_cast<std::uint32_t>(dword(m_position)));
            m_position += 4;
        }
        return values;
    }
    void seek(std::size_t position) { m_position = position; }
    std::size_t position() const { return m_position; }

private:
    std::span<const std::uint8_t> m_data;
    std::size_t m_position = 0;
};

void putWord(std::string& out, std::int16_t value) {
    // Going through the unsigned type makes the right shift bring in zeros: -2 is 0xFFFE and is
    // written as FE FF.
    const auto bits = static_cast<std::uint16_t>(value);
    out += static_cast<char>(bits & 0xff);
    out += static_cast<char>(bits >> 8);
}

// Low byte first, so the float 1.0, with bits 0x3F800000, comes out as 00 00 80 3F.
void putDword(std::string& out, std::uint32_t bits) {
    for (int shift = 0; shift < 32; shift += 8) {
        out += static_cast<char>((bits >> shift) & 0xff);
    }
}

void putFloats(std::string& out, const std::vector<float>& values) {
    for (float value : values) {
        putDword(out, std::bit_cast<std::uint32_t>(value));
    }
}

}  // namespace

// index counts words, not bytes, and is not checked; the 36 bytes allow 0 to 17.
std::int16_t ScalingBlock::word(int index) const {
    const auto offset = static_cast<std::size_t>(index) * 2;
    return static_cast<std::int16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

void ScalingBlock::setWord(int index, std::int16_t value) {
    const auto offset = static_cast<std::size_t>(index) * 2;
    const auto bits = static_cast<std::uint16_t>(value);
    bytes[offset] = static_cast<std::uint8_t>(bits & 0xff);
    bytes[offset + 1] = static_cast<std::uint8_t>(bits >> 8);
}

// Runs from byte 29 down to byte 26 so that byte 26 ends up lowest. These four bytes are also
// words 13 and 14, so setWord on either changes this value.
std::int32_t ScalingBlock::value26() const {
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; --i) {
        bits = (bits << 8) | bytes[26 + static_cast<std::size_t>(i)];
    }
    return static_cast<std::int32_t>(bits);
}

void ScalingBlock::setValue26(std::int32_t value) {
    auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[26 + i] = static_cast<std::uint8_t>(bits & 0xff);
        bits >>= 8;
    }
}

bool slabPresent(const NetHeader& header, int slab) {
    return header.neurons[static_cast<std::size_t>(slab)] > 0;
}

bool linkPresent(const NetHeader& header, int link) {
    return header.linkPresent[static_cast<std::size_t>(link)] > 0;
}

// Roles 1 and 2 here belong to the two paradigms named, not to SlabRole, so a back-propagation net
// stores no slab values whatever its roles are.
bool storesSlabValues(const NetHeader& header, int slab) {
    const std::int16_t role = header.roles[static_cast<std::size_t>(slab)];
    return slabPresent(header, slab) && ((header.paradigm == kGeneralRegressionNet && role == 1) ||
                                         (header.paradigm == kProbabilisticNet && role == 2));
}

bool storesSecondWeights(const NetHeader& header) {
    return header.kind == 2 || header.kind == 3;
}

int inputCount(const NetHeader& header) {
    return header.neurons[0];
}

int outputCount(const NetHeader& header) {
    // Keeps slabCount - 1 a valid index, since readNetFile calls this before it has checked the
    // count.
    if (header.slabCount < 1 || header.slabCount > kTableSize) {
        return 0;
    }
    // Four slabs with links 0 and 2 both feeding slab 1: the fourth slab
    // feeds back (a recurrent net's context) and the third gives the answer.
    if (header.slabCount == 4 && header.linkTo[0] == 1 && header.linkTo[2] == 1) {
        return header.neurons[2];
    }
    return header.neurons[static_cast<std::size_t>(header.slabCount - 1)];
}

NetFileRead readNetFile(std::span<const std::uint8_t> data) {
    NetFileRead result;
    // Has to come first, because the fixed offsets below are read without bounds checks.
    if (data.size() < kHeaderSize) {
        result.code = NSHELL2_BAD_FILE;
        return result;
    }
    const Reader reader(data);
    NetHeader& header = result.net.header;
    header.slabTableSize = reader.word(0);
    header.linkTableSize = reader.word(2);
    // Those offsets hold only for tables of 32 entries; another size would move every table after
    // the first.
    if (header.slabTableSize != kTableSize || header.linkTableSize != kTableSize) {
        result.code = NSHELL2_BAD_FILE;
        return result;
    }
    header.kind = reader.word(4);
    header.paradigm = reader.word(6);
    header.variant = reader.word(8);
    header.arithmeticMode = reader.word(10);
    header.linkCount = reader.word(12);
    header.slabCount = reader.word(14);
    // Six tables of 32 words take 64 bytes each from offset 16 and end at 400. The 32 four-byte
    // weight counts then end at 528, where the last header word stands.
    for (std::size_t i = 0; i < kTableSize; ++i) {
        header.neurons[i] = reader.word(16 + 2 * i);
        header.roles[i] = reader.word(80 + 2 * i);
        header.transfers[i] = reader.word(144 + 2 * i);
        header.linkPresent[i] = reader.word(208 + 2 * i);
        header.linkFrom[i] = reader.word(272 + 2 * i);
        header.linkTo[i] = reader.word(336 + 2 * i);
        header.weightCounts[i] = reader.dword(400 + 4 * i);
    }
    header.tableWord = reader.word(528);

    // The sizes of the parts follow from the counts; without sane counts
    // there is no layout to read.
    const int inputs = inputCount(header);
    const int outputs = outputCount(header);
    // The slab count needs its own test, because outputCount answers 0 for one out of range, which
    // would pass as a usable count.
    bool countsUsable =
        inputs >= 0 && outputs >= 0 && header.slabCount >= 1 && header.slabCount <= kTableSize;
    // Summed in 64 bits: 32 links with two arrays of the largest count need about 5.5e11 bytes,
    // which would wrap in 32 bits.
    std::uint64_t needed = kHeaderSize;
    const std::uint64_t arrays = storesSecondWeights(header) ? 2 : 1;
    for (int i = 0; i < kTableSize && countsUsable; ++i) {
        countsUsable = header.neurons[static_cast<std::size_t>(i)] >= 0;
        if (storesSlabValues(header, i)) {
            needed += 4 * static_cast<std::uint64_t>(header.neurons[static_cast<std::size_t>(i)]);
        }
    }
    for (int i = 0; i < kTableSize && countsUsable; ++i) {
        if (linkPresent(header, i)) {
            countsUsable = header.weightCounts[static_cast<std::size_t>(i)] >= 0;
            // A negative count makes this sum meaningless, but it also ends the loop, and the
            // function returns before the sum is used.
            needed +=
                4 * arrays * static_cast<std::uint64_t>(header.weightCounts[static_cast<std::size_t>(i)]);
        }
    }
    if (!countsUsable) {
        result.code = NSHELL2_BAD_SLABS;
        return result;
    }
    // Each input and output has a four-byte minimum and maximum. With 3 inputs, 2 outputs and one
    // link of 8 weights in a single array, the total is 530 + 32 + 24 + 16 + 36 = 638.
    needed +=
        8 * static_cast<std::uint64_t>(inputs) + 8 * static_cast<std::uint64_t>(outputs) + kScalingBlockSize;
    // Tested before anything is allocated, so a short file whose header claims a billion weights
    // is refused without asking for the memory.
    if (data.size() < needed) {
        result.code = NSHELL2_BAD_FILE;
        return result;
    }

    try {
        // A second reader, because the first is const and floats moves the cursor. From here on
        // the order of the reads is the layout.
        Reader values(data);
        values.seek(kHeaderSize);
        NetFile& net = result.net;
        for (int i = 0; i < kTableSize; ++i) {
            if (storesSlabValues(header, i)) {
                net.slabValues[static_cast<std::size_t>(i)] =
                    values.floats(static_cast<std::size_t>(header.neurons[static_cast<std::size_t>(i)]));
            }
        }
        for (int i = 0; i < kTableSize; ++i) {
            if (linkPresent(header, i)) {
                const auto count = static_cast<std::size_t>(header.weightCounts[static_cast<std::size_t>(i)]);
                net.weights[static_cast<std::size_t>(i)] = values.floats(count);
                // The second array directly follows the first of the same link and has the same
                // count, so the two cannot be read in separate loops.
                if (storesSecondWeights(header)) {
                    net.secondWeights[static_cast<std::size_t>(i)] = values.floats(count);
                }
            }
        }
        net.inputMinima = values.floats(static_cast<std::size_t>(inputs));
        net.inputMaxima = values.floats(static_cast<std::size_t>(inputs));
        net.outputMinima = values.floats(static_cast<std::size_t>(outputs));
        net.outputMaxima = values.floats(static_cast<std::size_t>(outputs));
        // After the limits the cursor stands exactly at the scaling block; the size check above
        // covers these bytes too.
        std::memcpy(net.scaling.bytes.data(), data.data() + values.position(), kScalingBlockSize);
    } catch (const std::bad_alloc&) {
        // Drops the arrays filled so far along with the header, whereas the earlier refusals leave
        // the decoded header fields in the result.
        result = NetFileRead{};
        result.code = NSHELL2_NO_MEMORY;
    }
    return result;
}

std::string formatNetFile(const NetFile& net) {
    const NetHeader& header = net.header;
    std::string out;
    for (std::int16_t word : {header.slabTableSize, header.linkTableSize, header.kind, header.paradigm,
                              header.variant, header.arithmeticMode, header.linkCount, header.slabCount}) {
        putWord(out, word);
    }
    // The tables are written whole, with the entries of absent slabs and links, because the reader
    // expects fixed offsets.
    for (const auto* table : {&header.neurons, &header.roles, &header.transfers, &header.linkPresent,
                              &header.linkFrom, &header.linkTo}) {
        for (std::int16_t word : *table) {
            putWord(out, word);
        }
    }
    for (std::int32_t count : header.weightCounts) {
        putDword(out, static_cast<std::uint32_t>(count));
    }
    putWord(out, header.tableWord);
    // Arrays go out at their real length, not at the header's count. One that is a float short
    // would shift everything behind it by four bytes when read back.
    for (int i = 0; i < kTableSize; ++i) {
        if (storesSlabValues(header, i)) {
            putFloats(out, net.slabValues[static_cast<std::size_t>(i)]);
        }
    }
    for (int i = 0; i < kTableSize; ++i) {
        if (linkPresent(header, i)) {
            putFloats(out, net.weights[static_cast<std::size_t>(i)]);
            if (storesSecondWeights(header)) {
                putFloats(out, net.secondWeights[static_cast<std::size_t>(i)]);
            }
        }
    }
    putFloats(out, net.inputMinima);
    putFloats(out, net.inputMaxima);
    putFloats(out, net.outputMinima);
    putFloats(out, net.outputMaxima);
    // Copied as raw bytes, so parts of the block without a named accessor survive reading and
    // writing.
    out.append(reinterpret_cast<const char*>(net.scaling.bytes.data()), kScalingBlockSize);
    return out;
}

}  // namespace vanto::nshell2
