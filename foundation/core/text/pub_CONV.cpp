/*
 * Small conversions used across the programs: blank handling for optional texts, line-break
 * markers of stored text, date and file stamps, number reading and writing through
 * vandrel::number, spacing and file-name cleanup, and soft-hyphen insertion. The hyphenation
 * compiles six PCRE2 patterns once and applies them one after another, each working on the text
 * the previous one produced.
 */
#include "pub_CONV.h"

#include "Number.h"
#include "Text.h"

// This must come before pcre2.h so that the 8-bit code-unit functions are the ones selected.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <QDateTime>
#include <QString>

#include <array>
#include <ctime>
#include <memory>
#include <vector>

namespace pub_CONV {
namespace {

std::string Trimmed(const std::string& s) { return std::string(vandrel::Trimmed(s)); }

using vandrel::ReplaceAll;

struct CodeDeleter {
    void operator()(pcre2_code* c) const { pcre2_code_free(c); }
};
struct MatchDataDeleter {
    void operator()(pcre2_match_data* m) const { pcre2_match_data_free(m); }
};
using Code = std::unique_ptr<pcre2_code, CodeDeleter>;

// The six patterns of syllable division, in the order they apply.
const std::vector<Code>& HyphenPatterns() {
    // The patterns are compiled once, on first use. A pattern that fails to compile is stored as
    // null and skipped by InsertSoftHyphens. PCRE2_UTF is needed because the classes hold
    // multi-byte UTF-8 letters, and PCRE2_CASELESS lets capitals match as well.
    static const std::vector<Code> patterns = [] {
        const std::string V = "[аеёєиіїоуыэюя]";
        const std::string C = "[бвгджзклмнпрстфхцчшщ]";
        const std::string L = "[абвгдеёєжзиіїйклмнопрстуфхцчшщъыьэюя]";
        const std::string S = "[йьъ]";
        // Each pattern has two groups, and the soft hyphen goes between them.
        const std::array<std::string, 6> sources = {
            "(" + S + ")(" + L + L + ")",         "(" + V + ")(" + V + L + ")",
            "(" + V + C + ")(" + C + V + ")",     "(" + C + V + ")(" + C + V + ")",
            "(" + V + C + ")(" + C + C + V + ")", "(" + V + C + C + ")(" + C + C + V + ")",
        };
        std::vector<Code> out;
        for (const auto& src : sources) {
            int err = 0;
            PCRE2_SIZE offset = 0;
            out.emplace_back(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(src.c_str()), src.size(),
                                           PCRE2_UTF | PCRE2_UCP | PCRE2_CASELESS, &err, &offset, nullptr));
        }
        return out;
    }();
    return patterns;
}

}  // namespace

std::string QuoteChar() { return "\""; }

std::string NzZero(const std::optional<std::string>& v) {
    // A non-blank value is returned as it is, with its surrounding blanks.
    return !v || Trimmed(*v).empty() ? std::string("0") : *v;
}

std::string NzText(const std::optional<std::string>& v) { return !v || Trimmed(*v).empty() ? std::string() : *v; }

std::string TextFromStore(const std::optional<std::string>& v) {
    std::string s = NzText(v);
    // Example: "a<BR>b" becomes "a\r\nb". TextToStore turns back only CR LF pairs, so a lone line
    // feed is stored unchanged.
    ReplaceAll(s, "<BR>", "\r\n");
    return s;
}

std::string TextToStore(const std::optional<std::string>& v) {
    std::string s = NzText(v);
    ReplaceAll(s, "\r\n", "<BR>");
    return s;
}

std::string CutAtNul(const std::string& s) {
    const auto nul = s.find('\0');
    return nul == std::string::npos ? s : s.substr(0, nul);
}

std::string DateStamp() {
    return QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")).toStdString();
}

std::string FileStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char buffer[32];
    // Apostrophes stand where a time has colons, since ":" cannot appear in a file name on
    // Windows.
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H'%M'%S", &local);
    return buffer;
}

std::optional<float> ParseSingle(const std::optional<std::string>& v) {
    // An absent value is 0, while a present but blank text gives nullopt from ParseFloat.
    if (!v) return 0.0f;
    return vandrel::number::ParseFloat(*v);
}

std::string FormatDecimal(double value, int maxDecimals) { return vandrel::number::Decimal(value, maxDecimals); }

std::string NormalizeDecimalKeys(const std::string& text) {
    std::string s = text;
    ReplaceAll(s, ".", ",");
    ReplaceAll(s, "б", ",");
    ReplaceAll(s, "ю", ",");
    ReplaceAll(s, "/", ",");
    return s;
}

std::string NormalizeSpacing(const std::optional<std::string>& v) {
    if (!v || v->empty()) return {};
    std::string s;
    s.reserve(v->size());
    for (char c : *v) {
        // Runs of spaces shrink to one; tabs are kept as they are. Example: "  № 5 , a" becomes "
        // № 5 , a" here and "№5, a" after the steps below.
        if (c == ' ' && !s.empty() && s.back() == ' ') continue;
        s.push_back(c);
    }
    // After the collapse at most one leading space remains, and it is removed; a trailing space
    // stays.
    if (!s.empty() && s.front() == ' ') s.erase(0, 1);
    ReplaceAll(s, " ,", ",");
    ReplaceAll(s, " .", ".");
    ReplaceAll(s, " :", ":");
    ReplaceAll(s, " ;", ";");
    ReplaceAll(s, "№ ", "№");
    return s;
}

std::string DashIfEmpty(const std::string& s) {
    std::string rest;
    for (char c : s)
        if (c != '-' && c != '\t') rest.push_back(c);
    // Example: "- -\t" leaves only a space, so it becomes an em dash. Any other text is returned
    // unchanged, dashes included.
    return Trimmed(rest).empty() ? std::string("—") : s;
}

std::string CleanFileName(const std::string& s, const std::string& replacement) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '\\': case '/': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
                // replacement may have any length, even none, so the result can be longer or
                // shorter than s.
                out += replacement;
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

std::string InsertSoftHyphens(const std::string& text) {
    std::string current = text;
    // Room for three capture pairs is needed: the whole match and the two groups.
    std::unique_ptr<pcre2_match_data, MatchDataDeleter> md(pcre2_match_data_create(4, nullptr));
    for (const Code& pattern : HyphenPatterns()) {
        if (!pattern) continue;
        struct Found {
            std::string whole, replacement;
        };
        std::vector<Found> found;
        PCRE2_SIZE offset = 0;
        // The subject is taken again for each pattern, because the previous pattern's replacements
        // rebuilt current.
        const auto subject = reinterpret_cast<PCRE2_SPTR>(current.c_str());
        while (offset <= current.size()) {
            const int rc = pcre2_match(pattern.get(), subject, current.size(), offset, 0, md.get(), nullptr);
            // A return value below 3 covers both no match (negative) and a match that did not
            // report both groups.
            if (rc < 3) break;
            const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md.get());
            found.push_back({current.substr(ov[0], ov[1] - ov[0]),
                             current.substr(ov[2], ov[3] - ov[2]) + "&shy;" + current.substr(ov[4], ov[5] - ov[4])});
            // The next search starts at the end of the match, so matches found in one pass never
            // overlap. An empty match would advance by one instead of looping.
            offset = ov[1] > ov[0] ? ov[1] : ov[1] + 1;
        }
        // Each match is replaced wherever its characters occur, as found.
        for (const Found& f : found) ReplaceAll(current, f.whole, f.replacement);
    }
    return current;
}

}  // namespace pub_CONV
