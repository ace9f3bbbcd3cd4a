#include "WordPackage.h"

#include "TextFile.h"
#include "Xml.h"
#include "pub_PATH.h"
#include "pub_SHELL.h"
#include "pub_XML.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace vandrel {
namespace {

constexpr const char* kPackageNs = "http://schemas.microsoft.com/office/2006/xmlPackage";

bool InPackageNs(const xmlNode* node, const char* localName) {
    return node && node->type == XML_ELEMENT_NODE && node->ns && node->ns->href &&
           xmlStrEqual(node->ns->href, BAD_CAST kPackageNs) && xmlStrEqual(node->name, BAD_CAST localName);
}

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

bool WritePart(const QString& folder, const std::string& name, const std::string& data) {
    const QString path = folder + QString::fromStdString(name);
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(data.data(), static_cast<qint64>(data.size())) == static_cast<qint64>(data.size());
}

// The one element a part's pkg:xmlData holds, as a document of its own
// (namespaces it uses from around it declared on its root).
bool XmlPart(xmlNodePtr data, std::string& out) {
    xmlNodePtr root = FirstChildElement(data);
    if (!root) return false;
    XmlDoc part = NewEmptyDoc();
    xmlNodePtr copy = xmlDocCopyNode(root, part.get(), 1);
    if (!copy) return false;
    xmlDocSetRootElement(part.get(), copy);
    xmlReconciliateNs(part.get(), copy);
    return SerializeDoc(part.get(), "UTF-8", out);
}

std::string Archiver() {
    const std::string installed = pub_PATH::ArchiverPath();
    if (QFileInfo(QString::fromStdString(installed)).isExecutable()) return installed;
    return QStandardPaths::findExecutable(QStringLiteral("7za")).toStdString();
}

PackageResult Fail(PackageResult result, std::string* error, const std::string& text) {
    if (error) *error = text;
    return result;
}

}  // namespace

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
    const XmlDoc stylesheet = pub_XML::LoadXsl("WML/wml_DOCX");
    if (!stylesheet || !xmlDocGetRootElement(stylesheet.get()))
        return Fail(PackageResult::TransformFailed, error, "the transform " + pub_PATH::XslFilePath("WML/wml_DOCX") + " is missing");
    const pub_XML::TransformResult made = pub_XML::TransformWith(source.get(), stylesheet.get());
    xmlNodePtr package = made.doc ? xmlDocGetRootElement(made.doc) : nullptr;
    if (!made.error.Empty() || !InPackageNs(package, "package"))
        return Fail(PackageResult::TransformFailed, error, made.error.Empty() ? "the transform made no package" : made.error.ToString());

    const std::string archiver = Archiver();
    if (archiver.empty()) return Fail(PackageResult::NoArchiver, error, "7za is neither installed nor on the PATH");
    QTemporaryDir folder;
    if (!folder.isValid()) return Fail(PackageResult::WriteFailed, error, "no temporary folder for the package");

    // Each part into its file; the list of content types follows from them.
    std::string types =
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
        if (!WritePart(folder.path(), name, data))
            return Fail(PackageResult::WriteFailed, error, "the part " + name + " could not be written");
        if (name.size() < 5 || name.compare(name.size() - 5, 5, ".rels") != 0)
            types += "<Override PartName=\"" + EscapeAttr(name) + "\" ContentType=\"" + EscapeAttr(type) + "\"/>";
    }
    types += "</Types>";
    if (!WritePart(folder.path(), "/[Content_Types].xml", types))
        return Fail(PackageResult::WriteFailed, error, "the list of content types could not be written");

    // Packed beside the target under a name of its own, then renamed over
    // it: a viewer never finds half a package.
    const std::string partial = docx + ".part";
    QFile::remove(QString::fromStdString(partial));
    pub_SHELL::CommandLine zip{archiver, {"a", "-tzip", "-mx=1", partial}, folder.path().toStdString()};
    for (const QString& entry : QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        zip.arguments.push_back(entry.toStdString());
    if (pub_SHELL::RunAndWait(zip) != 0 || !QFileInfo::exists(QString::fromStdString(partial))) {
        QFile::remove(QString::fromStdString(partial));
        return Fail(PackageResult::WriteFailed, error, "the archiver could not pack " + docx);
    }
    QFile::remove(QString::fromStdString(docx));
    if (!QFile::rename(QString::fromStdString(partial), QString::fromStdString(docx))) {
        QFile::remove(QString::fromStdString(partial));
        return Fail(PackageResult::WriteFailed, error, docx + " could not be written");
    }
    return PackageResult::Packed;
}

}  // namespace vandrel
