// The station's acts (ТРА) and one act: the TRA elements of STATION/TRA_SECTION
// in the open station document, their names, endorsements and the template of
// the act's form.
//
// cls_TRAs mirrors TRA_SECTION: every add, delete and move changes both and
// saves the station document at once through cls_XML. When that save fails
// the change is taken back in memory, so list and document still agree, and
// the caller gets the failure (cls_XML::LastError tells why).
//
// Ownership: cls_TRAs owns its acts, an act owns its loaded items. Pointers
// handed out stay valid until the object is deleted from its list or its
// parent goes.
#pragma once

#include "Xml.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class cls_XML;

namespace actwriter {

class cls_ITEMs;
class cls_TRAs;

class cls_TRA {
public:
    cls_TRA(cls_TRAs* parent, xmlNodePtr source);
    ~cls_TRA();

    cls_TRAs* Parent() const { return m_parent; }
    xmlNodePtr Source() const { return m_source; }
    // The open station document the act lives in.
    xmlDocPtr StationDocument() const;

    std::string TID() const;
    std::string ID() const;  // "T" + TID
    bool DU41A() const;      // the attribute DU41A reads 1
    std::string DateUpdate() const;

    // The station's name, a blank, and for a park system's or park's act its
    // NAME_FULL (nothing when that object is gone).
    std::string Name() const;
    // "ТРА - " + Name + " (форма ДУ-41" + "а" for ДУ-41а + ")".
    std::string NameFull() const;

    // Loads the template of the act's form and language and builds the items.
    // False (and no items) when the template is missing or has no BODY.
    bool load_DOT();
    void close_DOT();
    // The loaded items, or null while the template is not loaded.
    cls_ITEMs* ITEMs() const { return m_items.get(); }

    // DATE_UPDATE becomes the current time; the file is not saved.
    void SaveUpdateDate();

    // Endorsement texts, computed from the act's own data on every read.
    enum class Endorsement {
        ConfirmDocType, ConfirmDocNum, ConfirmDocDate, ConfirmPost,
        MakePost, MakeName, MakeDate,
        InspectPost, InspectName, InspectDate
    };
    std::string EndorsementText(Endorsement which) const;
    // The transform of each endorsement ("ENDORSE/TRA_MAKE_NAME", ...).
    static std::string EndorsementTransform(Endorsement which);
    std::string ConfirmDocType() const { return EndorsementText(Endorsement::ConfirmDocType); }
    std::string ConfirmDocNum() const { return EndorsementText(Endorsement::ConfirmDocNum); }
    std::string ConfirmDocDate() const { return EndorsementText(Endorsement::ConfirmDocDate); }
    std::string ConfirmPost() const { return EndorsementText(Endorsement::ConfirmPost); }
    std::string MakePost() const { return EndorsementText(Endorsement::MakePost); }
    std::string MakeName() const { return EndorsementText(Endorsement::MakeName); }
    std::string MakeDate() const { return EndorsementText(Endorsement::MakeDate); }
    std::string InspectPost() const { return EndorsementText(Endorsement::InspectPost); }
    std::string InspectName() const { return EndorsementText(Endorsement::InspectName); }
    std::string InspectDate() const { return EndorsementText(Endorsement::InspectDate); }

private:
    friend class cls_TRAs;
    cls_TRAs* m_parent;
    xmlNodePtr m_source;
    std::unique_ptr<cls_ITEMs> m_items;
};

class cls_TRAs {
public:
    // Reads the TRA elements of STATION/TRA_SECTION of `xml`'s document, which
    // must stay open (and locked) for the lifetime of this list.
    explicit cls_TRAs(cls_XML& xml);
    ~cls_TRAs();

    cls_XML& Xml() const { return m_xml; }
    xmlDocPtr Document() const;
    // TRA_SECTION, or null while the station has none.
    xmlNodePtr Section() const;

    int Count() const { return static_cast<int>(m_acts.size()); }
    // The act at position n (from 1), or with the ID given; null when none.
    cls_TRA* Item(int n) const;
    cls_TRA* Item(const std::string& id) const;

    // Appends a copy of `element` (a TRA element of any document) to
    // TRA_SECTION, made when missing, and saves with a new update date.
    // Returns the new act, or null when the save failed (nothing added).
    cls_TRA* AddNew(xmlNodePtr element);
    // Removes the act and saves. False when there is no such act or the save
    // failed (the act is then back in place).
    bool Delete(const std::string& id);
    // Moves the act one place up or down and saves. False at the ends of the
    // list, for an unknown act or when the save failed (order restored).
    bool Move(const std::string& id, bool up);

    // Park systems with a non-zero CODE, plus parks of a park system with a
    // non-zero CODE, plus one.
    int CountLimit() const;

    // The new TRA element made by the creation transform of the form
    // ("TRA/TRA_CREATE_DU41" or "...DU41A") for the act `tid` (one of the TIDs
    // of the station), dated `date` (the DATE_UPDATE form). Both reach the
    // transform's variables v_TID and v_DATE as string literals. The result
    // document owns the element; its root is the TRA element. Null when the
    // TID is not an act code or the transform made nothing.
    static vandrel::XmlDoc CreateElement(xmlDocPtr station, const std::string& tid, bool du41a,
                                         const std::string& date);

private:
    bool SaveOrUndo(const std::function<void()>& undo);

    cls_XML& m_xml;
    std::vector<std::unique_ptr<cls_TRA>> m_acts;
};

}  // namespace actwriter
