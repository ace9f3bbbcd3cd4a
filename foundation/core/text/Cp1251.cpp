/*
 * Converts between windows-1251 bytes and UTF-8 text. Bytes below 0x80 pass through unchanged,
 * 0x80..0xBF go through a fixed table, and 0xC0..0xFF map by arithmetic. The reverse direction
 * uses a map built once from the same function. The UTF-8 side decodes one sequence at a time and
 * turns each malformed byte into U+FFFD, so lengths and prefixes count the same units the
 * conversion does.
 */
#include "Cp1251.h"

#include <array>
#include <unordered_map>

namespace vandrel {
namespace {

// Code points of the bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F.
constexpr std::array<char32_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

char32_t ByteToCodePoint(unsigned char b) {
    if (b < 0x80) return b;
    // For example, 0xC5 gives 0x0410 + 5 = 0x0415.
    if (b >= 0xC0) return 0x0410 + (b - 0xC0);
    return kHigh[b - 0x80];
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // U+0410 becomes 0xD0 0x90: 0x410 >> 6 is 0x10 and 0x410 & 0x3F is 0x10.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

const std::unordered_map<char32_t, unsigned char>& ReverseTable() {
    // Built on first use. ASCII is left out because the callers handle it directly. Table entries
    // of U+FFFD are left out so that character is never written back as a byte.
    static const auto table = [] {
        std::unordered_map<char32_t, unsigned char> t;
        for (int b = 0x80; b < 0x100; ++b) {
            const char32_t cp = ByteToCodePoint(static_cast<unsigned char>(b));
            if (cp != 0xFFFD) t.emplace(cp, static_cast<unsigned char>(b));
        }
        return t;
    }();
    return table;
}

// Decodes one UTF-8 sequence at `i`; returns U+FFFD for a malformed one and
// always advances by at least one byte.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) { ++i; return c; }
    if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
    else { ++i; return 0xFFFD; }
    for (int k = 1; k <= extra; ++k) {
        // Advancing by only one byte on failure lets the following bytes be read again as
        // sequences of their own: "\xD0A" gives U+FFFD and then "A".
        if (i + k >= s.size()) { ++i; return 0xFFFD; }
        const auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) { ++i; return 0xFFFD; }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += extra + 1;
    return cp;
}

}  // namespace

std::string Cp1251ToUtf8(std::string_view bytes) {
    std::string out;
    // Two bytes per input byte fits Cyrillic letters; some table entries need three bytes, and the
    // string grows when they appear.
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) AppendUtf8(out, ByteToCodePoint(b));
    return out;
}

std::string Utf8ToCp1251(std::string_view text, char replacement) {
    std::string out;
    out.reserve(text.size());
    const auto& rev = ReverseTable();
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = NextCodePoint(text, i);
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (auto it = rev.find(cp); it != rev.end()) {
            out.push_back(static_cast<char>(it->second));
        } else {
            // A code point with no byte becomes `replacement`, and so does U+FFFD from a malformed
            // sequence, giving one replacement per malformed byte.
            out.push_back(replacement);
        }
    }
    return out;
}

std::size_t Utf8Length(std::string_view text) {
    std::size_t n = 0;
    // Counts code points, with each malformed byte counting as one.
    for (std::size_t i = 0; i < text.size();) { NextCodePoint(text, i); ++n; }
    return n;
}

std::string Utf8Left(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < count && i < text.size(); ++n) NextCodePoint(text, i);
    // Cuts only between whole sequences; a `count` past the end gives the whole text, and 0 gives
    // an empty one.
    return std::string(text.substr(0, i));
}

}  // namespace vandrel
