// Installed XML files (dictionaries, templates, transforms) and the DOM
// helpers the editors use on the station document.
//
// Each call loads its file afresh, so a changed installed file takes effect at
// the next use. A missing or broken file gives an empty document, on which
// every selection finds nothing; no message is shown here.
#pragma once

#include "Xml.h"

#include <optional>
#include <string>

namespace pub_XML {

vandrel::XmlDoc LoadDic(const std::string& name);
vandrel::XmlDoc LoadDot(const std::string& name);
vandrel::XmlDoc LoadXsl(const std::string& name, const std::string& paramName = {},
                        const std::string& paramValue = {});

// Sets the `select` of the first xsl:param named `paramName` to `paramValue`,
// an XPath expression (a number as its digits, a string in apostrophes).
// Does nothing when the stylesheet has no such parameter.
void SetXslParam(xmlDocPtr stylesheet, const std::string& paramName, const std::string& paramValue);

struct TransformResult {
    vandrel::XmlDoc owned;    // the new document, when one was made
    xmlDocPtr doc = nullptr;  // the result: `owned`, or the source itself
    vandrel::XmlError error;  // set when the stylesheet could not run
};

// Source: the file `sourceFile` + ".xml" when `sourceFile` is not empty, else
// `openDocument` (the program's open station document). With an empty
// `xslName` the result is the source itself; otherwise a new document. The
// source is never changed.
TransformResult Transform(const std::string& sourceFile, const std::string& xslName,
                          const std::string& paramName, const std::string& paramValue,
                          xmlDocPtr openDocument);
// The same on a stylesheet document already loaded (it is copied, not used up).
TransformResult TransformWith(xmlDocPtr source, xmlDocPtr stylesheet);
// The installed stylesheet `xslName` (as LoadXsl names it, without
// parameters) applied to `source`, compiled once and kept while its file keeps
// its size and time of change: for the transforms run on every printed
// document. A missing or broken file gives the error of TransformWith (an
// empty stylesheet: an empty result). Safe to call from several threads.
TransformResult TransformInstalled(xmlDocPtr source, const std::string& xslName);

// DOM helpers. `tag` in GetOrAddChild is a selection from `element`; the
// other names are element or attribute names.
xmlNodePtr GetOrAddChild(xmlDocPtr document, xmlNodePtr element, const std::string& tag);
xmlNodePtr AddChild(xmlDocPtr document, xmlNodePtr element, const std::string& tag);
std::optional<std::string> GetAttr(xmlNodePtr element, const std::string& name);
bool SetAttribute(xmlDocPtr document, xmlNodePtr element, const std::string& name, const std::string& value);
void RemoveChildren(xmlNodePtr element);
// Unlinks the element from its parent and hands it over.
vandrel::XmlNode RemoveElement(xmlNodePtr element);

}  // namespace pub_XML
