#pragma once
// A font request. The surface picks the nearest real face; its metrics are
// asked of the Canvas, in logical units.

#include <string>

namespace vanto {

enum class FontWeight { Normal = 400, Bold = 700 };

struct Font {
    std::string faceName = "Arial";
    // Character cell height (ascent + descent) in logical units, taken
    // through the mapping's y scale.
    int height = 16;
    // Average character width in logical units, taken through the mapping's
    // x scale; 0 keeps the face's own proportions. Other widths stretch or
    // squeeze the glyphs.
    int width = 0;
    // 100 to 900: 400 normal, 700 bold.
    int weight = static_cast<int>(FontWeight::Normal);
    bool italic = false;
    bool underline = false;

    friend bool operator==(const Font&, const Font&) = default;
};

}  // namespace vanto
