// Small text helpers shared inside the foundation.
#pragma once

#include <string>
#include <string_view>

namespace vandrel {

// Every occurrence, left to right; the replacement is not searched again.
inline void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    std::size_t pos = s.find(from);
    if (pos == std::string::npos) return;
    // One pass into a new string: replacing in place moves the rest of a
    // station document for every tag.
    std::string out;
    out.reserve(s.size() + (to.size() > from.size() ? s.size() / 8 : 0));
    std::size_t done = 0;
    for (; pos != std::string::npos; pos = s.find(from, done)) {
        out.append(s, done, pos - done);
        out.append(to);
        done = pos + from.size();
    }
    out.append(s, done, std::string::npos);
    s = std::move(out);
}

// Without blanks, tabs and line ends around it.
inline std::string_view Trimmed(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

}  // namespace vandrel
