// Small text helpers shared inside the foundation.
#pragma once

#include <string>
#include <string_view>

namespace vandrel {

// Every occurrence, left to right; the replacement is not searched again.
inline void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    std::size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        pos += to.size();
    }
}

// Without blanks, tabs and line ends around it.
inline std::string_view Trimmed(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

}  // namespace vandrel
