/*
 * Looks up the fixed palette of a seed item by its identifier and falls back to the theme's
 * neutral palette for any other id. The table is built at the first lookup and then shared, and
 * callers get a copy.
 */
#include "app/gui/look/SeedPalettes.h"

#include "app/base/sample/SeedData.h"

#include <map>

namespace vanto::SeedPalettes {

namespace {

using SeedData::identifier;

QColor hex(QRgb value) {
    // The result is opaque whatever the top byte holds, so six digits are enough.
    return QColor::fromRgb(value);
}

const std::map<Uuid, MediaPalette>& palettes() {
    const QColor white = hex(0xFFFFFF);
    static const std::map<Uuid, MediaPalette> table = {
        {identifier(1), {hex(0xC9D4EA), white, {hex(0xF0E6DC), hex(0xDFE9F5), hex(0xE4EFE2)}}},
        {identifier(2), {hex(0x8FBBE3), white, {hex(0x7FA36B), hex(0x5C7F4E)}}},
        {identifier(3), {hex(0x2B2F3D), hex(0x1E1E20), {hex(0x3A4A6B), hex(0x4A3A5C), hex(0x2F4F45)}}},
        {identifier(4), {hex(0xDCDCE2), white, {hex(0x0A84FF)}}},
        {identifier(5), {hex(0xF2A6A0), white, {hex(0x6B5B7A), hex(0x3F3552)}}},
        {identifier(6), {hex(0x1F2A44), white, {hex(0x3E6CB5), hex(0x24467F)}}},
        {identifier(7), {hex(0xFFD36E), white, {hex(0x5FC27E), hex(0x2E8B57)}}},
    };
    return table;
}

}  // namespace

MediaPalette palette(const Uuid& id, const Theme& theme) {
    const auto found = palettes().find(id);
    // Only the fallback depends on the theme; the listed palettes are the same in light and dark.
    return found == palettes().end() ? MediaPalette::neutral(theme) : found->second;
}

}  // namespace vanto::SeedPalettes
