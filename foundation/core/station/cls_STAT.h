// Header record of the station whose document was loaded last: identity,
// names, type, class and character, read from the STATION element at each
// call. An operation whose attribute is missing or out of range gives empty
// text (or nullopt) instead of a value.
#pragma once

#include "Xml.h"

#include <optional>
#include <string>

class cls_STAT {
public:
    cls_STAT() = default;
    // `document` keeps the element alive for as long as this record lives.
    cls_STAT(vandrel::SharedDoc document, xmlNodePtr station);

    void SetSource(vandrel::SharedDoc document, xmlNodePtr station);
    xmlNodePtr Source() const { return m_source; }

    std::string Code() const;  // CODE as six digits: 5432 gives "005432"
    std::string ID() const;    // "S" + Code
    std::string Name() const;  // NAME_FULL_<language code>
    std::string NameFull() const;  // TypeName(false) + " " + Name
    std::string RoadName() const;  // the railway in the genitive
    std::string TypeName(bool b_ROD) const;
    std::optional<int> CodeType() const;
    std::optional<int> CodeClass() const;
    std::optional<int> CodeChar() const;

private:
    std::optional<std::string> Attribute(const std::string& name) const;
    std::optional<int> Byte(const char* name) const;

    vandrel::SharedDoc m_document;
    xmlNodePtr m_source = nullptr;
};
