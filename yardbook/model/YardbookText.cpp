#include "YardbookText.h"

#include "Text.h"

#include <charconv>

namespace yardbook {

std::string NormalizeName(std::string_view s) {
    std::string name = TrimWhite(s);
    for (std::size_t pos; (pos = name.find("  ")) != std::string::npos;) name.erase(pos, 1);
    return name;
}

std::string FormatGradient(double value) {
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string();
}

}  // namespace yardbook
