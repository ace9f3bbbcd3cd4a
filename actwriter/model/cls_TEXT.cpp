/*
 * Builds an item's text fields from its template and moves their texts to and from the station
 * document. cls_TEXTs::LoadData makes one cls_TEXT per template FIELD, and each constructor works
 * out the proposed text. Each field is then paired by position with a stored FIELD of the data
 * element. SaveData rebuilds those stored FIELDs from the texts in memory and points each field at
 * its new element.
 */
#include "cls_TEXT.h"

#include "Text.h"
#include "cls_ITEM.h"
#include "cls_TRA.h"
#include "pub_CONV.h"
#include "pub_LANG.h"
#include "pub_XML.h"

namespace actwriter {

// --- cls_TEXTs -----------------------------------------------------------------

cls_TEXTs::cls_TEXTs(cls_ITEM* item, xmlNodePtr dotText, xmlNodePtr dataText)
    : m_item(item), m_dot(dotText), m_data(dataText) {}

cls_TEXTs::~cls_TEXTs() = default;

void cls_TEXTs::LoadData() {
    m_texts.clear();
    // The stored fields are read once and matched by index. With 3 template fields and 2 stored
    // ones, the third field gets no data source and an empty text. Stored fields beyond the
    // template's count are ignored.
    const auto stored = vandrel::ChildElements(m_data, "FIELD");
    std::size_t n = 0;
    for (xmlNodePtr dotField : vandrel::ChildElements(m_dot, "FIELD")) {
        auto text = std::make_unique<cls_TEXT>(this, dotField);
        if (n < stored.size()) {
            text->SetDataSource(stored[n]);
            text->SetText(pub_CONV::TextFromStore(vandrel::Attr(stored[n], "TEXT")));
        }
        ++n;
        m_texts.push_back(std::move(text));
    }
}

void cls_TEXTs::SaveData() {
    // The old FIELDs are removed before the guard below, so with no item or act the data element
    // is left empty.
    pub_XML::RemoveChildren(m_data);
    if (!m_item || !m_item->ParentTRA()) return;
    xmlDocPtr doc = m_item->ParentTRA()->StationDocument();
    for (const auto& text : m_texts) {
        xmlNodePtr field = pub_XML::AddChild(doc, m_data, "FIELD");
        pub_XML::SetAttribute(doc, field, "TEXT", actwriter::ToStore(text->Text()));
        // Each field now refers to the element just written in place of the removed one.
        text->SetDataSource(field);
    }
}

bool cls_TEXTs::hasData() const {
    for (const auto& text : m_texts)
        if (!text->Text().empty()) return true;
    return false;
}

// Positions start at 1, so 0 or anything past Count gives null.
cls_TEXT* cls_TEXTs::Item(int n) const { return n >= 1 && n <= Count() ? m_texts[n - 1].get() : nullptr; }

// --- cls_TEXT ------------------------------------------------------------------

cls_TEXT::cls_TEXT(cls_TEXTs* parent, xmlNodePtr dotField) : m_parent(parent), m_dot(dotField) {
    // Without SRC_XSL the template's own TEXT is the proposal. With it, the proposal comes from
    // transforming the station document with the act's TID.
    const std::string xsl = vandrel::AttrOr(dotField, "SRC_XSL");
    if (xsl.empty()) {
        m_dotText = pub_CONV::TextFromStore(vandrel::Attr(dotField, "TEXT"));
        return;
    }
    const cls_TRA* act = parent && parent->ParentItem() ? parent->ParentItem()->ParentTRA() : nullptr;
    // A field with no parent, item or act keeps an empty proposal.
    if (!act) return;
    // The quotes make the TID reach the transform as a string literal rather than an expression.
    const std::string tid = "'" + act->TID() + "'";
    auto result = pub_XML::Transform({}, xsl, "v_TRA_CODE", tid, act->StationDocument());
    const std::string xsl2 = vandrel::AttrOr(dotField, "SRC_XSL2");
    // The second stylesheet runs only on a result the first one produced, and its output replaces
    // that result.
    if (!xsl2.empty() && result.doc) {
        vandrel::XmlDoc stylesheet = pub_XML::LoadXsl(xsl2, "v_TRA_CODE", tid);
        result = pub_XML::TransformWith(result.doc, stylesheet.get());
    }
    m_dotText = pub_CONV::TextFromStore(
        pub_LANG::LangText(vandrel::FindDescendant(xmlDocGetRootElement(result.doc), "NAME")));
}

bool cls_TEXT::TextEdit() const { return TemplateFlag(m_dot, "TEXT_EDIT"); }
std::string cls_TEXT::Help() const { return vandrel::AttrOr(m_dot, "HELP"); }

}  // namespace actwriter
