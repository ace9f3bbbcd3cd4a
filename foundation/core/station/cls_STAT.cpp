/*
 * Reads a station's header values from its STATION element at every call, so they follow edits to
 * the document; the shared document handle keeps that element alive. Numeric attributes are parsed
 * as numbers and range-checked before use. Names come from language-specific attributes or from
 * dictionaries loaded at each call.
 */
#include "cls_STAT.h"

#include "Number.h"
#include "StationCode.h"
#include "Text.h"
#include "pub_LANG.h"
#include "pub_XML.h"

#include <cmath>
#include <cstdlib>

cls_STAT::cls_STAT(vandrel::SharedDoc document, xmlNodePtr station) { SetSource(std::move(document), station); }

void cls_STAT::SetSource(vandrel::SharedDoc document, xmlNodePtr station) {
    m_document = std::move(document);
    m_source = station;
}

std::optional<std::string> cls_STAT::Attribute(const std::string& name) const { return vandrel::Attr(m_source, name); }

std::optional<int> cls_STAT::Byte(const char* name) const {
    const auto raw = Attribute(name);
    const auto v = raw ? vandrel::number::ParseDouble(*raw) : std::nullopt;
    if (!v) return std::nullopt;
    // So "2.5" gives 2 and "3.5" gives 4, while "255.6" rounds to 256 and is refused.
    const double r = std::nearbyint(*v);  // halves to even, as the byte conversion rounds
    if (r < 0 || r > 255) return std::nullopt;
    return static_cast<int>(r);
}

std::string cls_STAT::Code() const {
    const auto raw = Attribute("CODE");
    const auto v = raw ? vandrel::number::ParseDouble(*raw) : std::nullopt;
    // A negative, non-numeric or over-nine-digit code gives empty text, and ID() then gives empty
    // text rather than a bare "S".
    if (!v || *v < 0 || *v > 999999999.0) return {};
    return vandrel::StationCodeText(static_cast<long long>(std::nearbyint(*v)));
}

std::string cls_STAT::ID() const {
    const std::string code = Code();
    return code.empty() ? std::string() : "S" + code;
}

std::string cls_STAT::Name() const {
    const std::string lang = pub_LANG::Code();
    // Without a language code, or when the code does not form a valid XML name, no attribute is
    // looked up.
    if (lang.empty() || !vandrel::IsValidXmlName("NAME_FULL_" + lang)) return {};
    return Attribute("NAME_FULL_" + lang).value_or(std::string());
}

std::string cls_STAT::TypeName(bool b_ROD) const {
    const auto type = CodeType();
    if (!type) return {};
    const vandrel::XmlDoc dic = pub_XML::LoadDic("STATION_TYPE");
    return pub_LANG::DicText(dic.get(), *type, b_ROD ? "NAME_ROD" : "NAME", false);
}

// The space is always added, so with no type and no name the result is a single space.
std::string cls_STAT::NameFull() const { return TypeName(false) + " " + Name(); }

std::string cls_STAT::RoadName() const {
    if (!m_source) return {};
    // Runs the whole document that holds the station through the STATION_ROAD_ROD transform and
    // takes the first NAME of the result.
    const auto result = pub_XML::Transform("", "STATION_ROAD_ROD", "", "", m_source->doc);
    const xmlNodePtr name = vandrel::FindDescendant(reinterpret_cast<xmlNodePtr>(result.doc), "NAME");
    return pub_LANG::LangText(name);
}

std::optional<int> cls_STAT::CodeType() const { return Byte("TYPE_CODE_REF"); }
std::optional<int> cls_STAT::CodeClass() const { return Byte("CLASS_CODE_REF"); }
std::optional<int> cls_STAT::CodeChar() const { return Byte("CHAR_CODE_REF"); }
