// Clean-up of references to an object that an editor is about to delete: the
// references in the table cells of the station's acts and the references held
// by other editors' elements. Which cells and which attributes can hold such
// a reference is installed data, not code:
//   - the act templates Dot/dot_DU41_ukr.xml and Dot/dot_DU41a_ukr.xml, run
//     through Xsl/EDITOR/pub_LINK_TAG.xsl with the kind of object, name the
//     item, column and field of every act field that takes such objects;
//   - Dot/dot_EDITOR_LINK.xml names, per kind of object, the elements and the
//     attribute of each that holds the object's code.
//
// Both the parks-and-tracks editor and the shunting-areas editor call these
// functions; each finds, loads and transforms files the way its own document
// access does, which it hands in as a CLinkFileAccess. Neither function saves:
// the deleting editor saves once, after the element itself is gone. Neither
// throws; failures of the XML services go to the editor's error box.
#pragma once

#include "Xml.h"

#include <optional>
#include <string>

namespace editor_link {

// What the clean-up needs from the editor's document access.
class CLinkFileAccess {
public:
    virtual ~CLinkFileAccess() = default;
    // The full path of an installed file named relative to the installation
    // folder ("Dot/dot_EDITOR_LINK.xml"), or nothing when there is none.
    virtual std::optional<std::string> ExistingFile(const std::string& relative) = 0;
    // Loads an XML file; reports a broken file itself and then gives null.
    virtual vandrel::XmlDoc LoadXmlFile(const std::string& path) = 0;
    // Runs the transform at `xslPath` on `source` with one parameter (an XPath
    // expression); reports failures itself and then gives null.
    virtual vandrel::XmlDoc TransformWithParam(xmlDocPtr source, const std::string& xslPath,
                                               const std::string& paramName, const std::string& paramValue) = 0;
    // The editor's error box of the XML services.
    virtual void ShowServiceError(const vandrel::XmlError& error) = 0;
};

// Removes, in every act (TRA) of the station, the REF with CODE = `code` from
// each field that the link transform lists for the kind `textTag`. `textTag`
// is an XPath string literal with its quotes ("'PARK'"); `code` is decimal.
// False, without a message, when the station, the tag or the code is missing
// (or the code is not decimal digits); otherwise true, also when acts were
// skipped because their template or the link transform is not installed.
bool CleanActItems(CLinkFileAccess& access, xmlDocPtr station, const std::string& textTag, const std::string& code);

// Empties every attribute that the link file lists for the kind `tag`
// ("PARK/TRACK", no quotes) where it holds `code`. The attribute stays, with
// an empty value; the element stays. False when the link file is missing,
// cannot be loaded, or names a path or attribute that cannot be used (the
// last shown in the error box); true otherwise.
bool CleanEditorLinks(CLinkFileAccess& access, xmlDocPtr station, const std::string& tag, const std::string& code);

}  // namespace editor_link
