/*
 * Reads and rewrites INI files as a list of lines, each with its own line end, matching names byte
 * by byte after converting the UTF-8 arguments to code page 1251 and folding case with its own
 * table. Get returns the first matching key under a matching header. Set finds the key in the
 * first matching section, rebuilds the whole text with one line changed or added, and replaces the
 * file atomically.
 */
#include "IniFile.h"

#include "Cp1251.h"
#include "TextFile.h"

#include <string_view>
#include <vector>

namespace vandrel {
namespace {


// A line of the file: its text and the line end it had ("\r\n", "\n" or
// none for a last line without one), so a rewrite keeps every byte.
struct Line {
    std::string_view text;
    std::string_view end;
};

// For "a\r\nb" gives ("a", "\r\n") and ("b", ""); empty input gives no lines, and a '\r' not
// before '\n' stays in the text except at the very end of the data.
std::vector<Line> SplitLines(std::string_view data) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < data.size()) {
        const std::size_t nl = data.find('\n', start);
        const std::size_t end = nl == std::string_view::npos ? data.size() : nl;
        std::size_t textEnd = end;
        if (textEnd > start && data[textEnd - 1] == '\r') --textEnd;
        const std::size_t next = nl == std::string_view::npos ? data.size() : nl + 1;
        lines.push_back({data.substr(start, textEnd - start), data.substr(textEnd, next - textEnd)});
        start = next;
    }
    return lines;
}

std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Folds case one byte at a time for Latin letters and the code page's Cyrillic letters; any other
// byte comes back unchanged.
unsigned char Lower1251(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDF) return c + 32;
    if (c == 0xA8) return 0xB8;  // Ё
    if (c == 0xAA) return 0xBA;  // Є
    if (c == 0xAF) return 0xBF;  // Ї
    if (c == 0xB2) return 0xB3;  // І
    if (c == 0xA5) return 0xB4;  // Ґ
    return c;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower1251(static_cast<unsigned char>(a[i])) != Lower1251(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// "[name]" gives name; anything else gives nullopt-like empty with ok=false.
bool SectionName(std::string_view line, std::string_view& name) {
    line = Trim(line);
    if (line.empty() || line.front() != '[') return false;
    const auto close = line.find(']');
    // Without a closing ']' the rest of the line is the name, and text after ']' is ignored: "[
    // main ] x" gives "main".
    name = Trim(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    return true;
}

bool KeyValue(std::string_view line, std::string_view& key, std::string_view& value) {
    const auto t = Trim(line);
    if (t.empty() || t.front() == ';') return false;
    // The first '=' splits the line, so a value may itself contain '='; a line with an empty key
    // is no key line.
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    key = Trim(line.substr(0, eq));
    value = Trim(line.substr(eq + 1));
    return !key.empty();
}

}  // namespace

std::string IniFile::Get(const std::string& path, const std::string& section, const std::string& key) {
    std::string data;
    if (!ReadWholeFile(path, data)) return {};
    const std::string sec = Utf8ToCp1251(section);
    const std::string k = Utf8ToCp1251(key);
    bool inSection = false;
    for (const Line& l : SplitLines(data)) {
        const std::string_view line = l.text;
        std::string_view name;
        if (SectionName(line, name)) {
            // Every header resets inSection, so a section repeated later is searched too, and the
            // first match in file order wins.
            inSection = EqualNoCase(name, sec);
            continue;
        }
        std::string_view lk, lv;
        if (inSection && KeyValue(line, lk, lv) && EqualNoCase(lk, k)) {
            // Only a matching pair of quotes is removed: a value "x" loses its quotes, one written
            // "x' keeps them.
            if (lv.size() >= 2 && (lv.front() == '"' || lv.front() == '\'') && lv.back() == lv.front())
                lv = lv.substr(1, lv.size() - 2);
            // The cut counts code-page bytes, one per character, before conversion back to UTF-8.
            return Cp1251ToUtf8(lv.substr(0, kMaxValue));
        }
    }
    return {};
}

bool IniFile::Set(const std::string& path, const std::string& section, const std::string& key,
                  const std::string& value, std::string* error) {
    std::string data;
    // A read failure leaves data empty, which is then written as a new file.
    ReadWholeFile(path, data);  // a missing file is created
    std::string cleanValue = value;
    for (char& c : cleanValue)
        if (c == '\r' || c == '\n') c = ' ';
    const std::string sec = Utf8ToCp1251(section);
    const std::string k = Utf8ToCp1251(key);
    const std::string v = Utf8ToCp1251(cleanValue);
    // A new file, or one with any CRLF in it, gets CRLF on the lines added; otherwise plain line
    // feeds.
    const std::string eol = data.empty() || data.find("\r\n") != std::string::npos ? "\r\n" : "\n";

    const auto lines = SplitLines(data);
    // Locate the section, the key inside it, and the last non-blank line of it.
    long sectionLine = -1, keyLine = -1, lastContent = -1;
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view name;
        if (SectionName(lines[i].text, name)) {
            // Only the first matching section is used; the scan ends at the header after it.
            if (inSection) break;
            if (sectionLine < 0 && EqualNoCase(name, sec)) {
                inSection = true;
                // lastContent starts at the header, so a key added to an empty section lands right
                // below it.
                sectionLine = lastContent = static_cast<long>(i);
            }
            continue;
        }
        if (!inSection) continue;
        if (!Trim(lines[i].text).empty()) lastContent = static_cast<long>(i);
        std::string_view lk, lv;
        if (KeyValue(lines[i].text, lk, lv) && EqualNoCase(lk, k)) {
            keyLine = static_cast<long>(i);
            break;
        }
    }

    std::string out;
    out.reserve(data.size() + k.size() + v.size() + sec.size() + 8);
    // A line of our own goes after a line end, even when the last line of the
    // file had none.
    auto add = [&](const std::string& line) {
        if (!out.empty() && out.back() != '\n') out.append(eol);
        out.append(line).append(eol);
    };
    const std::string newLine = k + "=" + v;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (static_cast<long>(i) == keyLine) {
            std::string_view lk, lv;
            KeyValue(lines[i].text, lk, lv);
            // The whole old line is replaced, so anything after the old value, a trailing comment
            // included, is dropped; the line's own end is kept.
            out.append(lk).append("=").append(v);  // the key stays as it was spelled
        } else {
            out.append(lines[i].text);
        }
        out.append(lines[i].end);
        // Example: in "[A]\r\nx=1\r\n\r\n[B]\r\n", setting y=2 puts y=2 after x=1, before the
        // blank line and [B].
        if (keyLine < 0 && static_cast<long>(i) == lastContent) add(newLine);
    }
    if (sectionLine < 0) {
        add("[" + sec + "]");
        add(newLine);
    }
    return WriteFileAtomic(path, out, error);
}

}  // namespace vandrel
