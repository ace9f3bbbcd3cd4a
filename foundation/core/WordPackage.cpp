/*
 * Turns a WordML document into a .docx file. The document is parsed, and the installed
 * WML/wml_DOCX stylesheet turns it into a flat package document whose root and part elements live
 * in the package namespace. Each part then becomes bytes: an XML part is re-serialised as a
 * document of its own, a binary part is decoded from base64. [Content_Types].xml is assembled from
 * the parts' names and content types, ZipParts packs everything in memory with libzip, and the
 * archive is written to the target. Each failure returns a PackageResult and, when asked for, a
 * reason.
 */
#include "WordPackage.h"

#include "TextFile.h"
#include "Xml.h"
#include "pub_PATH.h"
#include "pub_XML.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>

#include <zip.h>

#include <deque>
#include <memory>
#include <utility>

namespace vandrel {
namespace {

constexpr const char* kPackageNs = "http://schemas.microsoft.com/office/2006/xmlPackage";

// True only for an element whose namespace URI is the package one and whose local name matches;
// null and non-element nodes give false.
bool InPackageNs(const xmlNode* node, const char* localName) {
    return node && node->type == XML_ELEMENT_NODE && node->ns && node->ns->href &&
           xmlStrEqual(node->ns->href, BAD_CAST kPackageNs) && xmlStrEqual(node->name, BAD_CAST localName);
}

// The attribute is looked up by namespace, not by prefix; a missing one yields an empty string,
// which IsPartName then refuses.
std::string PackageAttr(const xmlNode* node, const char* localName) {
    xmlChar* value = xmlGetNsProp(node, BAD_CAST localName, BAD_CAST kPackageNs);
    if (!value) return {};
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

// A part's name as the transform gives it: "/" followed by folders and a
// file of letters, digits and "._-", never "." or ".." as a piece.
bool IsPartName(const std::string& name) {
    if (name.size() < 2 || name[0] != '/' || name.back() == '/') return false;
    std::size_t start = 1;
    // The loop runs to i == size so the last piece is checked like the others:
    // "/word/document.xml" splits into "word" and "document.xml" and passes, "/word/../x" fails on
    // "..", "/a//b" on an empty piece.
    for (std::size_t i = 1; i <= name.size(); ++i) {
        if (i < name.size() && name[i] != '/') {
            const char c = name[i];
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                  c == '_' || c == '-'))
                return false;
            continue;
        }
        const std::string piece = name.substr(start, i - start);
        if (piece.empty() || piece == "." || piece == "..") return false;
        start = i + 1;
    }
    return true;
}

// Enough for a double-quoted attribute value: ampersand, quote and less-than are escaped,
// everything else passes unchanged.
std::string EscapeAttr(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '"') out += "&quot;";
        else if (c == '<') out += "&lt;";
        else out += c;
    }
    return out;
}

// The one element a part's pkg:xmlData holds, as a document of its own
// (namespaces it uses from around it declared on its root).
bool XmlPart(xmlNodePtr data, std::string& out) {
    xmlNodePtr root = FirstChildElement(data);
    if (!root) return false;
    XmlDoc part = NewEmptyDoc();
    // A deep copy (flag 1) into a fresh document; xmlReconciliateNs then gives the copy
    // declarations for namespaces that were declared only on ancestors in the package, so the
    // serialised part stands on its own.
    xmlNodePtr copy = xmlDocCopyNode(root, part.get(), 1);
    if (!copy) return false;
    xmlDocSetRootElement(part.get(), copy);
    xmlReconciliateNs(part.get(), copy);
    return SerializeDoc(part.get(), "UTF-8", out);
}

// An archive being made in memory; discarded unless closed.
struct ZipDiscard {
    // Deleters for unique_ptr: an archive that is never closed is thrown away with nothing
    // written, and a source is released by reference.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipDiscard>;
struct ZipSourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using ZipSource = std::unique_ptr<zip_source_t, ZipSourceFree>;

// The ZIP archive of `parts` (name without its leading "/", bytes), in their
// order, compressed quickly: the viewer reads it once. False when libzip
// fails, `error` saying why.
bool ZipParts(const std::deque<std::pair<std::string, std::string>>& parts, std::string& out, std::string& error) {
    zip_error_t zipError;
    zip_error_init(&zipError);
    // An empty, growable memory buffer becomes the archive's backing store.
    ZipSource buffer(zip_source_buffer_create(nullptr, 0, 0, &zipError));
    if (!buffer) {
        error = zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        return false;
    }
    // ZIP_TRUNCATE starts from an empty archive. When opening fails, the source still belongs to
    // `buffer`, which frees it.
    ZipArchive archive(zip_open_from_source(buffer.get(), ZIP_CREATE | ZIP_TRUNCATE, &zipError));
    if (!archive) {
        error = zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        return false;
    }
    zip_error_fini(&zipError);
    // Opening hands the source to the archive, which frees it on close; keep adds a reference so
    // it survives closing and `buffer` frees it at the end.
    zip_source_keep(buffer.get());  // the archive's bytes are read from it after closing
    for (const auto& [name, data] : parts) {
        // Flag 0 means libzip does not own the bytes and reads them only at zip_close, so the
        // strings in `parts` must stay alive until then.
        zip_source_t* source = zip_source_buffer(archive.get(), data.data(), data.size(), 0);
        const zip_int64_t index =
            source ? zip_file_add(archive.get(), name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        // A source that zip_file_add did not take still belongs to the caller and is freed here;
        // on success the archive owns it. ZIP_FL_OVERWRITE lets a repeated name replace the
        // earlier entry.
        if (index < 0) {
            if (source) zip_source_free(source);
            error = zip_strerror(archive.get());
            return false;
        }
        // Deflate at level 1, the fastest.
        if (zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1) != 0) {
            error = zip_strerror(archive.get());
            return false;
        }
    }
    if (zip_close(archive.get()) != 0) {
        error = zip_strerror(archive.get());
        return false;
    }
    archive.release();  // closed, and freed by closing

    zip_stat_t stat;
    zip_stat_init(&stat);
    // The closed archive is read back from the buffer: its size comes from stat, then one read
    // fills `out`, and a short or failed read is an error.
    if (zip_source_stat(buffer.get(), &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) || zip_source_open(buffer.get()) != 0) {
        error = zip_error_strerror(zip_source_error(buffer.get()));
        return false;
    }
    out.resize(static_cast<std::size_t>(stat.size));
    const zip_int64_t read = zip_source_read(buffer.get(), out.data(), stat.size);
    zip_source_close(buffer.get());
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) {
        error = "the packed archive could not be read back";
        return false;
    }
    return true;
}

// Stores the reason only when the caller gave somewhere to put it, then hands the result back, so
// each failure is a single return.
PackageResult Fail(PackageResult result, std::string* error, const std::string& text) {
    if (error) *error = text;
    return result;
}

}  // namespace

// Same folder, the name without its last suffix, plus ".docx": "/a/b/plan.v2.xml" gives
// "/a/b/plan.v2.docx".
std::string PackagePathFor(const std::string& document) {
    const QFileInfo info(QString::fromStdString(document));
    return (info.dir().filePath(info.completeBaseName()) + ".docx").toStdString();
}

PackageResult ConvertToPackage(const std::string& document, const std::string& docx, std::string* error) {
    XmlError parseError;
    ParseOptions options;
    options.blanks = Blanks::Keep;  // the transform keeps the blanks of texts only
    const XmlDoc source = ParseXmlFile(document, options, &parseError);
    if (!source) return Fail(PackageResult::Unreadable, error, parseError.ToString());
    const pub_XML::TransformResult made = pub_XML::TransformInstalled(source.get(), "WML/wml_DOCX");
    xmlNodePtr package = made.doc ? xmlDocGetRootElement(made.doc) : nullptr;
    // The message tells three cases apart: an error from the transform, a root that is not the
    // package element, or no root at all, which is reported as the stylesheet missing.
    if (!made.error.Empty() || !InPackageNs(package, "package"))
        return Fail(PackageResult::TransformFailed, error,
                    !made.error.Empty() ? made.error.ToString()
                    : package           ? "the transform made no package"
                                        : "the transform " + pub_PATH::XslFilePath("WML/wml_DOCX") + " is missing");

    // Each part from memory; the list of content types follows from them
    // and goes first, where readers of the package look for it.
    std::deque<std::pair<std::string, std::string>> parts(1);
    // A reference to the first part's bytes; std::deque keeps it valid while parts are appended at
    // the back, where a vector could move it.
    std::string& types = parts.front().second;
    parts.front().first = "[Content_Types].xml";
    // The two Defaults cover every .rels and .xml part; each other part gets an Override with its
    // own content type.
    types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    for (xmlNodePtr part = package->children; part; part = part->next) {
        if (!InPackageNs(part, "part")) continue;
        const std::string name = PackageAttr(part, "name");
        const std::string type = PackageAttr(part, "contentType");
        if (!IsPartName(name)) return Fail(PackageResult::TransformFailed, error, "a part is named \"" + name + "\"");
        std::string data;
        xmlNodePtr content = FirstChildElement(part);
        if (InPackageNs(content, "xmlData")) {
            if (!XmlPart(content, data)) return Fail(PackageResult::TransformFailed, error, "the part " + name + " is empty");
        } else if (InPackageNs(content, "binaryData")) {
            const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(NodeText(content)));
            data.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        } else {
            return Fail(PackageResult::TransformFailed, error, "the part " + name + " has no content");
        }
        // Parts ending in .rels rely on the Default and get no Override.
        if (name.size() < 5 || name.compare(name.size() - 5, 5, ".rels") != 0)
            types += "<Override PartName=\"" + EscapeAttr(name) + "\" ContentType=\"" + EscapeAttr(type) + "\"/>";
        // ZIP entry names carry no leading slash, so "/word/document.xml" is stored as
        // "word/document.xml".
        parts.emplace_back(name.substr(1), std::move(data));
    }
    types += "</Types>";

    std::string archive;
    std::string why;
    // Packing is done fully in memory before the target is touched, so a packing failure leaves
    // any earlier .docx as it was.
    if (!ZipParts(parts, archive, why)) return Fail(PackageResult::WriteFailed, error, "could not pack " + docx + ": " + why);
    // Written beside the target and renamed over it: a viewer never finds
    // half a package.
    if (!WriteFileAtomic(docx, archive, &why)) return Fail(PackageResult::WriteFailed, error, why);
    return PackageResult::Packed;
}

}  // namespace vandrel
