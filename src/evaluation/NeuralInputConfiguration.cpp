/*
 * Reads, edits and writes the binary list that says which day values feed which net inputs. The
 * list mixes two record types: input items, and box items, one of which may carry the baseline
 * types instead of a drawn box. readNeuralInputConfiguration and formatNeuralInputConfiguration
 * must keep the same field order and widths, since records have no field names or lengths.
 * insertItem places new items by key, while reading keeps the order found in the data.
 */
#include "evaluation/NeuralInputConfiguration.h"

#include <algorithm>

#include "platform/Files.h"

namespace vanto {

namespace {

// Reads little-endian values from a borrowed buffer, which must outlive the reader. The read
// methods do not check for the end, so has must be asked first for all the bytes about to be read.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> data) : m_data(data) {}
    // The position never passes the end as long as has is asked first, so the subtraction cannot
    // wrap.
    bool has(std::size_t count) const { return m_data.size() - m_position >= count; }
    std::uint8_t byte() { return m_data[m_position++]; }
    std::int16_t word() {
        const auto value = static_cast<std::uint16_t>(m_data[m_position] | (m_data[m_position + 1] << 8));
        m_position += 2;
        return static_cast<std::int16_t>(value);
    }
    std::int32_t dword() {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            // Bytes are gathered unsigned and made signed only at the end: fe ff ff ff becomes -2.
            value |= static_cast<std::uint32_t>(m_data[m_position + i]) << (8 * i);
        }
        m_position += 4;
        return static_cast<std::int32_t>(value);
    }

private:
    std::span<const std::uint8_t> m_data;
    std::size_t m_position = 0;
};

void putByte(std::string& out, std::uint8_t value) {
    out += static_cast<char>(value);
}

void putWord(std::string& out, std::int16_t value) {
    // Working on the unsigned bits keeps the shift free of sign extension; -2 is written as fe ff.
    const auto bits = static_cast<std::uint16_t>(value);
    out += static_cast<char>(bits & 0xff);
    out += static_cast<char>(bits >> 8);
}

void putDword(std::string& out, std::int32_t value) {
    auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>(bits & 0xff);
        bits >>= 8;
    }
}

// Bytes that follow the tag. An input item has the kind byte, two words, a dword and nine words: 1
// + 4 + 4 + 18 = 27. A box has the kind byte, a dword, four words, two bytes and a word: 1 + 4 + 8
// + 2 + 2 = 17. A change to the record layout must change these too.
constexpr std::size_t kInputItemSize = 27;
constexpr std::size_t kBoxItemSize = 17;

}  // namespace

std::int32_t inputItemKey(std::int16_t measure, std::int16_t firstInput, std::int16_t lastInput) {
    // The key wraps as the 16-bit arithmetic it was made in did.
    const auto sum = static_cast<std::uint16_t>(static_cast<std::uint16_t>(measure) * 10000u +
                                                static_cast<std::uint16_t>(firstInput) * 100u +
                                                static_cast<std::uint16_t>(lastInput));
    // Reading the 16 bits as signed makes large keys negative. Measure 3 with inputs 1 to 7 gives
    // 30107, but measure 4 with inputs 1 to 1 gives 40101, which becomes -25435 and sorts ahead of
    // the others.
    return static_cast<std::int16_t>(sum);
}

std::int32_t keyOf(const ConfigurationItem& item) {
    // Both item types have a key field, which lets one lambda serve them; a further type in the
    // variant would need one too.
    return std::visit([](const auto& entry) { return entry.key; }, item);
}

// Keeps a list sorted by key if it was sorted before. The place is the first item whose key is not
// smaller, so a new item goes ahead of existing ones with the same key; if there is none, it goes
// to the end.
void insertItem(NeuralInputConfiguration& configuration, ConfigurationItem item) {
    const std::int32_t key = keyOf(item);
    const auto place =
        std::find_if(configuration.items.begin(), configuration.items.end(),
                     [key](const ConfigurationItem& existing) { return keyOf(existing) >= key; });
    configuration.items.insert(place, std::move(item));
}

// The baseline choice travels in a box record: left and right hold the two types, and -2 in both
// key and number marks it. The other fields keep their defaults.
BoxItem baselineItem(std::int16_t rwrType, std::int16_t wrwType) {
    BoxItem box;
    box.key = -2;
    box.number = -2;
    box.left = rwrType;
    box.right = wrwType;
    return box;
}

bool isBaselineItem(const BoxItem& box) {
    // Both fields must match, so a box that has only its key at -2 still counts as an ordinary
    // box.
    return box.key == -2 && box.number == -2;
}

BaselineTypes baselineTypesOf(const NeuralInputConfiguration& configuration) {
    BaselineTypes types;
    for (const ConfigurationItem& item : configuration.items) {
        if (const auto* box = std::get_if<BoxItem>(&item); box != nullptr && isBaselineItem(*box)) {
            // A type outside 1 to 4 becomes 1. The loop runs on to the end, so with several
            // baseline items the last one decides.
            types.rwr = box->left >= 1 && box->left <= 4 ? box->left : 1;
            types.wrw = box->right >= 1 && box->right <= 4 ? box->right : 1;
        }
    }
    return types;
}

std::vector<InputItem> inputItemsOf(const NeuralInputConfiguration& configuration, std::int16_t complexType) {
    std::vector<InputItem> items;
    for (const ConfigurationItem& item : configuration.items) {
        if (const auto* input = std::get_if<InputItem>(&item);
            input != nullptr && input->complexType == complexType) {
            // List order is kept, and it matters: complexInputVector builds the net's inputs in
            // this order.
            items.push_back(*input);
        }
    }
    return items;
}

std::optional<NeuralInputConfiguration> readNeuralInputConfiguration(std::span<const std::uint8_t> data) {
    ByteReader reader(data);
    // The size test must come first, since the header's four words are read without further
    // checks.
    if (!reader.has(8) || reader.word() != kListTag) {
        return std::nullopt;
    }
    // The count only drives the loop and is not stored; formatting takes it from the number of
    // items.
    const std::int16_t count = reader.word();
    NeuralInputConfiguration configuration;
    configuration.capacity = reader.word();
    configuration.growth = reader.word();
    if (count < 0) {
        return std::nullopt;
    }
    for (std::int16_t i = 0; i < count; ++i) {
        if (!reader.has(2)) {
            return std::nullopt;
        }
        const std::int16_t tag = reader.word();
        // The whole record is checked once, so the reads below need no tests of their own. They
        // must stay in this order, as each one moves the position on.
        if (tag == kInputItemTag && reader.has(kInputItemSize)) {
            InputItem item;
            (void)reader.byte();  // kind, 1
            item.listLine = reader.word();
            item.complexType = reader.word();
            item.key = reader.dword();
            item.firstInput = reader.word();
            item.lastInput = reader.word();
            item.period = reader.word();
            item.measure = reader.word();
            item.firstDay = reader.word();
            item.lastDay = reader.word();
            item.endOffset = reader.word();
            item.sequence = reader.word();
            item.N = reader.word();
            configuration.items.emplace_back(item);
        } else if (tag == kBoxItemTag && reader.has(kBoxItemSize)) {
            BoxItem box;
            (void)reader.byte();  // kind, 0
            box.key = reader.dword();
            box.left = reader.word();
            box.top = reader.word();
            box.right = reader.word();
            box.bottom = reader.word();
            box.area = reader.byte();
            box.shaded = reader.byte();
            box.number = reader.word();
            configuration.items.emplace_back(box);
        } else {
            // A record with an unknown tag has no length to skip by, so the whole list is refused,
            // as it is when a record is cut short. Bytes after the last counted record are
            // ignored.
            return std::nullopt;
        }
    }
    return configuration;
}

std::string formatNeuralInputConfiguration(const NeuralInputConfiguration& configuration) {
    std::string out;
    putWord(out, kListTag);
    putWord(out, static_cast<std::int16_t>(configuration.items.size()));
    putWord(out, configuration.capacity);
    putWord(out, configuration.growth);
    for (const ConfigurationItem& item : configuration.items) {
        if (const auto* input = std::get_if<InputItem>(&item)) {
            putWord(out, kInputItemTag);
            // The kind byte is dropped on reading, so it is written from the item's type: 1 here
            // and 0 for a box.
            putByte(out, 1);
            for (std::int16_t word : {input->listLine, input->complexType}) {
                putWord(out, word);
            }
            putDword(out, input->key);
            // Same order as in readNeuralInputConfiguration; swapping two of these words would
            // still load, but with the values in the wrong fields.
            for (std::int16_t word :
                 {input->firstInput, input->lastInput, input->period, input->measure, input->firstDay,
                  input->lastDay, input->endOffset, input->sequence, input->N}) {
                putWord(out, word);
            }
        } else {
            const BoxItem& box = std::get<BoxItem>(item);
            putWord(out, kBoxItemTag);
            putByte(out, 0);
            putDword(out, box.key);
            for (std::int16_t word : {box.left, box.top, box.right, box.bottom}) {
                putWord(out, word);
            }
            putByte(out, box.area);
            putByte(out, box.shaded);
            putWord(out, box.number);
        }
    }
    return out;
}

// An unreadable file and malformed content both give nullopt, so the caller cannot tell them
// apart.
std::optional<NeuralInputConfiguration> loadNeuralInputConfiguration(const std::string& path) {
    const std::optional<std::string> bytes = files::readFile(path);
    if (!bytes) {
        return std::nullopt;
    }
    // The span only views bytes, which lives until the return; the configuration holds copies of
    // the values.
    return readNeuralInputConfiguration(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
}

WriteResult saveNeuralInputConfiguration(const std::string& path,
                                         const NeuralInputConfiguration& configuration) {
    return writeFileAtomically(path, formatNeuralInputConfiguration(configuration));
}

}  // namespace vanto
