/*
 * Maps each TRACK attribute except CODE to a CTrackInfo field and a stored form through one table,
 * which drives both reading and writing. Reading walks the table, skips attributes that are absent
 * or empty, and parses each by the field's type; CODE is read separately. Writing walks the same
 * table in its order, formats each field by its type and form, and stops at the first attribute
 * the document refuses.
 */
#include "CTrackInfo.h"

#include "CNumber.h"
#include "Xml.h"
#include "YardbookText.h"
#include "pub_XML.h"

#include <array>
#include <variant>

namespace yardbook {
namespace {

// Only int and string fields consult the form when written. Positive and NonNegative decide when
// an int becomes "", Trimmed passes a string through TrimWhite, and every other int is written in
// full. Bool and double fields are formatted by type alone, and reading ignores the form.
enum class Form {
    Positive,     // decimal when above 0, else ""
    Decimal,      // decimal, 0 too
    NonNegative,  // decimal when 0 or above, "" when negative
    Flag,         // "1" or "0"; read as on when the integer is above 0
    Text,         // as entered
    Trimmed,      // without white space at both ends
    Gradient,     // one decimal with a point when not 0, else ""
};

using Member = std::variant<int CTrackInfo::*, bool CTrackInfo::*, double CTrackInfo::*, std::string CTrackInfo::*>;

// One table row: the attribute name, its stored form and a pointer to the field it fills, held in
// a variant so that fields of every type can share one table.
struct Attribute {
    const char* name;
    Form form;
    Member member;
};

// The stored order of the attributes; CODE comes first and is written once,
// when the element is created.
const std::array<Attribute, 31> kAttributes = {{
    {"NUM", Form::Positive, &CTrackInfo::num},
    {"LIT", Form::Text, &CTrackInfo::lit},
    {"DEST_CODE_REF", Form::Decimal, &CTrackInfo::destCodeRef},
    {"PR_NACTIVE", Form::Flag, &CTrackInfo::prNActive},
    {"OPERATION_TEXT", Form::Text, &CTrackInfo::operationText},
    {"LENGTH_EVEN", Form::Positive, &CTrackInfo::lengthEven},
    {"LENGTH_ODD", Form::Positive, &CTrackInfo::lengthOdd},
    {"BORDER_FROM", Form::Text, &CTrackInfo::borderFrom},
    {"BORDER_TO", Form::Text, &CTrackInfo::borderTo},
    {"LENGTH_LIMIT", Form::Positive, &CTrackInfo::lengthLimit},
    {"AVG_GRADIENT_VALUE", Form::Gradient, &CTrackInfo::avgGradientValue},
    {"AVG_GRADIENT_PEREGON_CODE_REF", Form::Positive, &CTrackInfo::avgGradientPeregonCodeRef},
    {"AVG_GRADIENT_SIDE", Form::Trimmed, &CTrackInfo::avgGradientSide},
    {"MAX_GRADIENT_VALUE", Form::Gradient, &CTrackInfo::maxGradientValue},
    {"MAX_GRADIENT_PEREGON_CODE_REF", Form::Positive, &CTrackInfo::maxGradientPeregonCodeRef},
    {"MAX_GRADIENT_SIDE", Form::Trimmed, &CTrackInfo::maxGradientSide},
    {"MAX_GRADIENT_LENGTH", Form::Positive, &CTrackInfo::maxGradientLength},
    {"VAGON_CODE_REF", Form::Decimal, &CTrackInfo::vagonCodeRef},
    {"CAPACITY_ODD", Form::Positive, &CTrackInfo::capacityOdd},
    {"CAPACITY_EVEN", Form::Positive, &CTrackInfo::capacityEven},
    {"HAVE_INSULATION_CODE_REF", Form::NonNegative, &CTrackInfo::haveInsulationCodeRef},
    {"HAVE_CONTACT_CODE_REF", Form::NonNegative, &CTrackInfo::haveContactCodeRef},
    {"CONTACT_DISTANCE_ODD", Form::Positive, &CTrackInfo::contactDistanceOdd},
    {"CONTACT_NAPR_ODD", Form::Text, &CTrackInfo::contactNaprOdd},
    {"CONTACT_DISTANCE_EVEN", Form::Positive, &CTrackInfo::contactDistanceEven},
    {"CONTACT_NAPR_EVEN", Form::Text, &CTrackInfo::contactNaprEven},
    {"HAVE_ALS_CODE_REF", Form::NonNegative, &CTrackInfo::haveAlsCodeRef},
    {"PR_OTPRAVLENIE_1VM", Form::Flag, &CTrackInfo::prOtpravlenie1VM},
    {"PR_PROPUSK_1VM", Form::Flag, &CTrackInfo::prPropusk1VM},
    {"PR_STOYANKA_1VM", Form::Flag, &CTrackInfo::prStoyanka1VM},
    {"PR_PRIEM_1VM", Form::Flag, &CTrackInfo::prPriem1VM},
}};

// Parses by the field's type, not its form: "3x" gives 3 to an int, "2" turns a bool on while "-1"
// leaves it off, and a string keeps the text as found, untrimmed.
void Read(CTrackInfo& info, const Attribute& a, const std::string& text) {
    std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(info.*member)>;
            if constexpr (std::is_same_v<T, int>) info.*member = cnumber::CInt(text);
            else if constexpr (std::is_same_v<T, bool>) info.*member = cnumber::CInt(text) > 0;
            else if constexpr (std::is_same_v<T, double>) info.*member = cnumber::CReal(text);
            else info.*member = text;
        },
        a.member);
}

std::string Written(const CTrackInfo& info, const Attribute& a) {
    return std::visit(
        [&](auto member) -> std::string {
            // Round trips agree with ReadTrackAttributes: a num of -1 is Positive, so it is
            // written as "", skipped on reading as empty, and stays at its default -1. A
            // NonNegative field of -1 also goes out as "" but comes back as its default 0; a
            // gradient of 0 goes out as "" and comes back as 0.0.
            const auto& v = info.*member;
            using T = std::remove_cvref_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>) {
                switch (a.form) {
                    case Form::Positive: return v > 0 ? std::to_string(v) : std::string();
                    case Form::NonNegative: return v >= 0 ? std::to_string(v) : std::string();
                    default: return std::to_string(v);
                }
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? "1" : "0";
            } else if constexpr (std::is_same_v<T, double>) {
                return v != 0.0 ? FormatGradient(v) : std::string();
            } else {
                return a.form == Form::Trimmed ? TrimWhite(v) : v;
            }
        },
        a.member);
}

}  // namespace

std::string CTrackInfo::NumberText() const { return std::to_string(num) + lit; }

CTrackInfo ReadTrackAttributes(const xmlNode* element) {
    CTrackInfo info;
    if (!element) return info;
    // An attribute that is present but empty counts as absent, so its field keeps its default.
    auto take = [&](const char* name) -> std::optional<std::string> {
        auto v = vandrel::Attr(element, name);
        if (v && v->empty()) return std::nullopt;
        return v;
    };
    for (const Attribute& a : kAttributes)
        if (auto v = take(a.name)) Read(info, a, *v);
    // CODE is outside the table so that writing never touches it; it is read here on its own.
    if (auto v = take("CODE")) info.code = cnumber::CInt(*v);
    return info;
}

bool WriteTrackAttributes(xmlNodePtr element, const CTrackInfo& info) {
    if (!element) return false;
    // Attributes set before a refused one stay changed in the element.
    for (const Attribute& a : kAttributes)
        if (!pub_XML::SetAttribute(element->doc, element, a.name, Written(info, a))) return false;
    return true;
}

}  // namespace yardbook
