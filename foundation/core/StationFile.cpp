/*
 * Writes station documents to disk, takes their lock and clears leftover temporaries.
 * WriteStationFile has two forms. OnDisk builds the whole text in memory, parses it back, and only
 * then writes it atomically. AsLoaded streams the serialisation, handing each chunk to a ReadBack
 * push parser before the file writer, so bytes that stop being well-formed are never passed on.
 * LockStationFile rereads the file's HEAD while it holds a guard, and calls the caller's
 * flag-and-save step only when no other lock is recorded.
 */
#include "StationFile.h"

#include "Number.h"
#include "StationGuard.h"
#include "Text.h"
#include "TextFile.h"
#include "pub_PATH.h"

#include <libxml/parser.h>

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <cstring>
#include <memory>

namespace vandrel {
namespace {

// Every OnDisk text starts with this declaration, whatever encoding the loaded document declares.
constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";


// A push parser may leave a document in myDoc, so it is freed together with the context.
struct PushParserDeleter {
    void operator()(xmlParserCtxt* ctxt) const {
        if (!ctxt) return;
        if (ctxt->myDoc) xmlFreeDoc(ctxt->myDoc);
        xmlFreeParserCtxt(ctxt);
    }
};
using PushParser = std::unique_ptr<xmlParserCtxt, PushParserDeleter>;

// Checks bytes as they are written: a parser that builds nothing and only
// says whether the whole text was a well-formed document.
class ReadBack {
public:
    ReadBack() {
        InitXml();
        // The zeroed handler leaves every SAX callback null; the options keep libxml2 quiet and
        // off the network.
        std::memset(&m_sax, 0, sizeof m_sax);
        m_ctxt.reset(xmlCreatePushParserCtxt(&m_sax, nullptr, nullptr, 0, nullptr));
        if (m_ctxt) xmlCtxtUseOptions(m_ctxt.get(), XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    }
    // Input goes in pieces of at most 1 MiB because xmlParseChunk takes an int size; after one
    // failure m_ok stays false and later calls return at once.
    bool Feed(const char* bytes, std::size_t size) {
        while (m_ctxt && size > 0) {
            const int piece = static_cast<int>(std::min<std::size_t>(size, 1 << 20));
            if (xmlParseChunk(m_ctxt.get(), bytes, piece, 0) != 0) return m_ok = false;
            bytes += piece;
            size -= static_cast<std::size_t>(piece);
        }
        return m_ok;
    }
    bool Finish() {
        if (!m_ctxt || !m_ok) return false;
        // The final call with terminate set flushes what is still buffered; wellFormed is checked
        // as well as the return code.
        return xmlParseChunk(m_ctxt.get(), nullptr, 0, 1) == 0 && m_ctxt->wellFormed;
    }

private:
    xmlSAXHandler m_sax;
    PushParser m_ctxt;
    bool m_ok = true;
};

}  // namespace

// Only a value that parses to exactly 1 counts as locked; an absent, unparsable, "0" or "2" flag
// does not.
bool IsLockedFlag(const std::optional<std::string>& value) {
    const auto d = value ? number::ParseDouble(*value) : std::nullopt;
    return d && *d == 1.0;
}

// Even on failure the text already holds the declaration; DTD nodes are left out, and each
// top-level node goes on its own CRLF line.
bool StationOnDiskText(xmlDocPtr doc, std::string& text, XmlError* error) {
    text = kDeclaration;
    if (!doc) return false;
    for (xmlNodePtr node = doc->children; node; node = node->next) {
        if (node->type == XML_DTD_NODE) continue;
        std::string part;
        if (!SerializeNode(node, "windows-1251", part, error)) return false;
        text += "\r\n";
        text += part;
    }
    // The line breaks go in wherever "><" stands in the text, comments and
    // character data included: the text is rewritten, not the tree.
    ReplaceAll(text, "><", ">\r\n<");
    return true;
}

bool WriteStationFile(xmlDocPtr doc, const std::string& path, StationForm form, XmlError* error, XmlDoc* reread) {
    const auto fail = [&](CoreError code, const std::string& text, const std::string& description) {
        if (error) *error = XmlError(code, text, path, description);
        return false;
    };
    if (!doc || path.empty()) return fail(CoreError::NoDocument, "No document is loaded", {});
    // Symbolic links are refused before anything is serialised.
    if (pub_PATH::IsThroughLink(path))
        return fail(CoreError::Link, "The document or its folder is a symbolic link",
                    "Station documents are never written through a link; the file is as it was");
    // Only AsLoaded is checked, since OnDisk always writes its own windows-1251 declaration.
    if (!IsStationEncoding(doc->encoding) && form == StationForm::AsLoaded)
        return fail(CoreError::Encoding, "The document is declared in an encoding the programs do not write",
                    "The file is as it was");
    const std::string notSaved = "The document was not saved; the file on disk is as it was";

    std::string ioError;
    if (form == StationForm::OnDisk) {
        std::string text;
        if (!StationOnDiskText(doc, text, error)) return false;
        XmlError parseError;
        // The reparsed document reaches `reread` only after the write has succeeded.
        XmlDoc back = ParseXmlMemory(text, path, {Blanks::Drop, false}, &parseError);
        if (!back) return fail(CoreError::ReadBack, "The written form of the document does not read back: " + parseError.text,
                               notSaved);
        if (!WriteFileAtomic(path, text, &ioError)) return fail(CoreError::WriteFailed, ioError, notSaved);
        if (reread) *reread = std::move(back);
        if (error) *error = XmlError{};
        return true;
    }

    ReadBack check;
    XmlError serialiseError;
    bool serialised = true, readsBack = true;
    const bool written = WriteFileAtomic(
        path,
        [&](const auto& write) {
            serialised = SerializeDocTo(
                doc, {}, [&](const char* bytes, std::size_t size) { return check.Feed(bytes, size) && write(bytes, size); },
                &serialiseError);
            readsBack = serialised && check.Finish();
            return readsBack;
        },
        &ioError);
    // A serialisation error keeps its own code and text; read-back and write failures are checked
    // after it, in that order.
    if (!serialised) {
        if (error) {
            *error = serialiseError;
            error->source = path;
            error->description = notSaved;
        }
        return false;
    }
    if (!readsBack) return fail(CoreError::ReadBack, "The written form of the document does not read back", notSaved);
    if (!written) return fail(CoreError::WriteFailed, ioError, notSaved);
    if (error) *error = XmlError{};
    return true;
}

LockStep LockStationFile(const std::string& path, const std::function<bool()>& setFlagAndSave) {
    const auto guard = GuardStationFile(path);
    // Nothing is read unless the guard is obtained, and it lives until return, covering the save
    // inside the callback.
    if (!guard) return LockStep::Busy;
    // The file on disk is read, not the caller's document, so a lock recorded by another program
    // after loading is still seen.
    const XmlDoc disk = ParseXmlFile(path, {Blanks::Drop, true, true});
    const xmlNodePtr head = disk ? FindDescendant(reinterpret_cast<xmlNodePtr>(disk.get()), "HEAD") : nullptr;
    if (!head) return LockStep::Unreadable;
    if (IsLockedFlag(Attr(head, "pr_locked"))) return LockStep::LockedByOther;
    return setFlagAndSave() ? LockStep::Acquired : LockStep::SaveFailed;
}

int RemoveStaleStationTemporaries(const std::string& folder) {
    // Matches names such as "999001_TRA.xml.Ab12Cd": a code of 1 to 6 digits, then six letters or
    // digits.
    static const QRegularExpression temporary(QStringLiteral("^[0-9]{1,6}_TRA\\.xml\\.[A-Za-z0-9]{6}$"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QDir dir(QString::fromStdString(folder));
    int removed = 0;
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        // Links are skipped, never removed; the count holds only removals that succeeded.
        if (entry.isSymLink() || !temporary.match(entry.fileName()).hasMatch()) continue;
        if (QFile::remove(entry.absoluteFilePath())) ++removed;
    }
    return removed;
}

}  // namespace vandrel
