// The printable documents as current office programs read them. The
// workstation writes WordprocessingML 2003 (what is saved in Tmp/ and what a
// railway's own office programs open); what the viewer shows and what
// becomes PDF is that document converted by the installed transform
// Xsl/WML/wml_DOCX into the parts of an Office Open XML package, packed
// in-process (libzip) into a .docx. Current office programs import that form
// completely: merged cells, diagonal borders, headers and the page numbering
// of every section, which their import of the 2003 form loses.
#pragma once

#include <string>

namespace vandrel {

enum class PackageResult {
    Packed,
    Unreadable,       // the document is missing or not XML
    TransformFailed,  // the transform is missing or stopped, or made no package
    WriteFailed,      // the package could not be packed or written
};

// The .docx made for `document`: the same folder and name, ".docx" for its
// extension.
std::string PackagePathFor(const std::string& document);

// Converts the WordprocessingML 2003 file `document` into the package
// `docx`, replacing any file of that name only once the new one is complete.
// `error` names what failed. The parts are packed from memory; the package is
// written to a temporary file beside `docx` and renamed over it, so a failure
// leaves any earlier `docx` as it was. A read-only `docx` is refused.
PackageResult ConvertToPackage(const std::string& document, const std::string& docx, std::string* error = nullptr);

}  // namespace vandrel
