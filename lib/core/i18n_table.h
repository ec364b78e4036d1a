#pragma once
// The constant text table: one row per key, one column per language.

#include <cstddef>

namespace orlix {

struct TextRow {
    const char* key;
    const char* en;
    const char* de;
    const char* fr;
    const char* es;
};

extern const TextRow textRows[];
extern const std::size_t textRowCount;

} // namespace orlix
