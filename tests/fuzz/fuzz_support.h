#pragma once
// What the harnesses share: a broken property ends the run as a crash, so that libFuzzer
// keeps the input that broke it.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace orlix::fuzz {

[[noreturn]] inline void broken(const char* property, const std::string& detail)
{
    std::fprintf(stderr, "\nBroken property: %s\n  %s\n", property, detail.c_str());
    std::fflush(stderr);
    std::abort();
}

// Well-formed UTF-8 without overlong forms and surrogates: what a widget can show as it is.
inline bool isUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            code = c & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// A short, printable excerpt of an input for a failure message.
inline std::string excerpt(std::string_view text, std::size_t most = 160)
{
    std::string out;
    for (const char c : text.substr(0, most)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '\\') {
            out += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        }
    }
    if (text.size() > most)
        out += "...";
    return out;
}

} // namespace orlix::fuzz

// The detail is built only when the property is broken.
#define ORLIX_FUZZ_CHECK(condition, detail)                                                                            \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            ::orlix::fuzz::broken(#condition, (detail));                                                               \
    } while (false)
