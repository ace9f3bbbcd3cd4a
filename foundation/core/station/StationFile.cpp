#include "StationFile.h"

#include "Number.h"
#include "StationGuard.h"
#include "Text.h"
#include "TextFile.h"
#include "pub_PATH.h"
#include "pub_XML.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlreader.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

#include <sodium.h>

namespace vandrel {
namespace {

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";


struct PushParserDeleter {
    void operator()(xmlParserCtxt* ctxt) const {
        if (!ctxt) return;
        if (ctxt->myDoc) xmlFreeDoc(ctxt->myDoc);
        xmlFreeParserCtxt(ctxt);
    }
};
using PushParser = std::unique_ptr<xmlParserCtxt, PushParserDeleter>;

// Checks bytes as they are written: a parser that builds nothing and only
// says whether the whole text was a well-formed document. It parses on a
// thread of its own, fed in batches, so that the check costs the time of
// the longer of writing and parsing rather than of both.
class ReadBack {
public:
    ReadBack() {
        InitXml();
        m_worker = std::thread([this] { Work(); });
    }
    ~ReadBack() { Close(); }
    ReadBack(const ReadBack&) = delete;
    ReadBack& operator=(const ReadBack&) = delete;

    // False once the parser has found an error.
    bool Feed(const char* bytes, std::size_t size) {
        m_pending.append(bytes, size);
        if (m_pending.size() >= kBatch) Hand();
        return !m_failed.load();
    }
    // Whether everything fed was one well-formed document.
    bool Finish() {
        Hand();
        Close();
        return m_wellFormed;
    }

private:
    static constexpr std::size_t kBatch = 1 << 16;

    void Hand() {
        if (m_pending.empty()) return;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.push_back(std::move(m_pending));
        }
        m_pending = std::string();
        m_ready.notify_one();
    }
    void Close() {
        if (!m_worker.joinable()) return;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_closed = true;
        }
        m_ready.notify_one();
        m_worker.join();
    }
    void Work() {
        xmlSAXHandler sax;
        std::memset(&sax, 0, sizeof sax);
        const PushParser ctxt(xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr));
        if (!ctxt) {
            m_failed = true;
            return;
        }
        xmlCtxtUseOptions(ctxt.get(), XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        bool ok = true;
        for (;;) {
            std::string batch;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_ready.wait(lock, [this] { return m_closed || !m_queue.empty(); });
                if (m_queue.empty()) break;
                batch = std::move(m_queue.front());
                m_queue.pop_front();
            }
            if (ok && xmlParseChunk(ctxt.get(), batch.data(), static_cast<int>(batch.size()), 0) != 0) {
                ok = false;
                m_failed = true;
            }
        }
        m_wellFormed = ok && xmlParseChunk(ctxt.get(), nullptr, 0, 1) == 0 && ctxt->wellFormed;
    }

    std::string m_pending;
    std::deque<std::string> m_queue;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    bool m_closed = false;
    std::atomic<bool> m_failed{false};
    bool m_wellFormed = false;
    std::thread m_worker;
};

struct TextReaderDeleter {
    void operator()(xmlTextReader* reader) const { xmlFreeTextReader(reader); }
};

// HEAD/pr_locked of the file as it is on disk (nullopt inside when HEAD has
// no flag); nullopt when the file cannot be read up to a HEAD element. The
// reader stops at HEAD, which stands at the top of every station document,
// so a large document is not parsed whole for its flag.
std::optional<std::optional<std::string>> LockFlagOnDisk(const std::string& path) {
    InitXml();
    const std::unique_ptr<xmlTextReader, TextReaderDeleter> reader(
        xmlReaderForFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!reader) return std::nullopt;
    while (xmlTextReaderRead(reader.get()) == 1) {
        const int type = xmlTextReaderNodeType(reader.get());
        if (type == XML_READER_TYPE_DOCUMENT_TYPE) return std::nullopt;  // refused like on load
        if (type != XML_READER_TYPE_ELEMENT || !xmlStrEqual(xmlTextReaderConstLocalName(reader.get()), BAD_CAST "HEAD"))
            continue;
        if (!IsStationEncoding(xmlTextReaderConstEncoding(reader.get()))) return std::nullopt;
        const XmlString value(xmlTextReaderGetAttribute(reader.get(), BAD_CAST "pr_locked"));
        if (!value) return std::optional<std::string>();
        return std::optional<std::string>(reinterpret_cast<const char*>(value.get()));
    }
    return std::nullopt;
}

// Collects HEAD and STATION while a SAX parse runs through a file.
struct SummaryParse {
    xmlParserCtxtPtr ctxt = nullptr;
    xmlDocPtr doc = nullptr;
    xmlNodePtr root = nullptr;
    bool head = false;
    bool station = false;
    bool doctype = false;
    bool anyElement = false;

    static void Start(void* self, const xmlChar* localname, const xmlChar*, const xmlChar*, int, const xmlChar**,
                      int attributeCount, int, const xmlChar** attributes) {
        auto* p = static_cast<SummaryParse*>(self);
        p->anyElement = true;
        const bool isHead = !p->head && xmlStrEqual(localname, BAD_CAST "HEAD");
        const bool isStation = !p->station && xmlStrEqual(localname, BAD_CAST "STATION");
        if (!isHead && !isStation) return;
        (isHead ? p->head : p->station) = true;
        xmlNodePtr copy = xmlNewChild(p->root, nullptr, localname, nullptr);
        // Five pointers an attribute: name, prefix, URI, value start, value end.
        for (int i = 0; i < attributeCount; ++i) {
            const xmlChar* const* a = attributes + 5 * i;
            const std::string value(reinterpret_cast<const char*>(a[3]), static_cast<std::size_t>(a[4] - a[3]));
            // Entities in the value (&amp; and the like) come unresolved here.
            const XmlString decoded(xmlStringLenDecodeEntities(p->ctxt, BAD_CAST value.c_str(), static_cast<int>(value.size()),
                                                               XML_SUBSTITUTE_REF, 0, 0, 0));
            xmlNewProp(copy, a[0], decoded ? decoded.get() : BAD_CAST value.c_str());
        }
    }
    static void Doctype(void* self, const xmlChar*, const xmlChar*, const xmlChar*) {
        static_cast<SummaryParse*>(self)->doctype = true;
        xmlStopParser(static_cast<SummaryParse*>(self)->ctxt);
    }
};

}  // namespace

namespace {

// The summary of a document's bytes, parsed in pieces.
StationSummary SummariseBytes(std::string_view bytes, const std::string& path) {
    InitXml();
    StationSummary result;
    auto fail = [&](CoreError code, const std::string& text, const std::string& description) {
        result.doc.reset();
        result.error = XmlError(code, text, path, description);
        return std::move(result);
    };
    XmlDoc summary(xmlNewDoc(BAD_CAST "1.0"));
    SummaryParse parse;
    parse.doc = summary.get();
    parse.root = xmlNewDocNode(summary.get(), nullptr, BAD_CAST "DOCUMENT", nullptr);
    xmlDocSetRootElement(summary.get(), parse.root);

    xmlSAXHandler sax;
    std::memset(&sax, 0, sizeof sax);
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = &SummaryParse::Start;
    sax.internalSubset = &SummaryParse::Doctype;
    const PushParser ctxt(xmlCreatePushParserCtxt(&sax, &parse, nullptr, 0, path.c_str()));
    if (!ctxt) return fail(CoreError::Unreadable, "The document is empty or cannot be read", "No parser");
    parse.ctxt = ctxt.get();
    xmlCtxtUseOptions(ctxt.get(), XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    constexpr std::size_t kPiece = 1 << 18;
    bool ok = true;
    for (std::size_t at = 0; ok && at < bytes.size(); at += kPiece) {
        const std::size_t n = std::min(kPiece, bytes.size() - at);
        ok = xmlParseChunk(ctxt.get(), bytes.data() + at, static_cast<int>(n), 0) == 0 && !parse.doctype;
    }
    if (parse.doctype)
        return fail(CoreError::DocumentType, "The document carries a document type declaration",
                    "Station documents carry no document type; this file is refused unread");
    ok = ok && xmlParseChunk(ctxt.get(), nullptr, 0, 1) == 0 && ctxt->wellFormed && parse.anyElement;
    if (!ok) {
        XmlError error;
        FillParseError(&error, xmlCtxtGetLastError(ctxt.get()), path);
        result.doc.reset();
        result.error = error;
        return result;
    }
    if (!IsStationEncoding(ctxt->encoding))
        return fail(CoreError::Encoding,
                    std::string("The document is declared in the encoding ") + reinterpret_cast<const char*>(ctxt->encoding),
                    "Station documents are windows-1251 or UTF-8; the file is refused and left as it is");
    result.doc = std::move(summary);
    return result;
}

}  // namespace

StationSummary SummariseStationFile(const std::string& path) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        StationSummary result;
        result.error = XmlError(CoreError::Unreadable, "The document is empty or cannot be read", path,
                                "The file cannot be read");
        return result;
    }
    return SummariseBytes(bytes, path);
}

void OnAllCores(std::size_t count, const std::function<void(std::size_t)>& work, unsigned perCore) {
    InitXml();  // before any thread parses
    std::atomic<std::size_t> next{0};
    auto run = [&] {
        for (std::size_t i = next++; i < count; i = next++) work(i);
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency()) * std::max(1u, perCore);
    std::vector<std::thread> helpers;
    for (unsigned i = 1; i < cores && i < count; ++i) helpers.emplace_back(run);
    run();
    for (auto& t : helpers) t.join();
}

std::vector<StationSummary> SummariseStationFiles(const std::vector<std::string>& paths) {
    std::vector<StationSummary> results(paths.size());
    OnAllCores(paths.size(), [&](std::size_t i) { results[i] = SummariseStationFile(paths[i]); });
    return results;
}

bool SetHeadAttributes(const std::string& path, const std::vector<std::pair<std::string, std::string>>& values,
                       XmlError* error) {
    const auto guard = GuardStationFile(path);
    if (!guard) {
        if (error)
            *error = XmlError(CoreError::Busy, "Another program is writing the document at this moment", path,
                              "The document was not saved; the file on disk is as it was");
        return false;
    }
    if (IsStationSessionMarkedElsewhere(path)) return true;
    const XmlDoc doc = ParseStationFile(path, {Blanks::Drop, true, true}, error);
    if (!doc) return false;
    const xmlNodePtr head = FindDescendant(reinterpret_cast<xmlNodePtr>(doc.get()), "HEAD");
    if (!head) {
        if (error) *error = XmlError(CoreError::NoHead, "The document has no HEAD element", path, "The document's header is missing");
        return false;
    }
    for (const auto& [name, value] : values) pub_XML::SetAttribute(doc.get(), head, name, value);
    // The guard is held from the read to the rename: nobody can have written
    // the file in between, so there is no stamp to compare.
    return WriteStationFile(doc.get(), path, StationForm::AsLoaded, error);
}

bool IsLockedFlag(const std::optional<std::string>& value, LockFlagRule rule) {
    if (!value) return false;
    if (rule == LockFlagRule::AboveZero) return number::CInt(Trimmed(*value)) > 0;
    // Text that reads as no number counts as 0: never a lock.
    const double flag = number::ParseDouble(*value).value_or(0.0);
    return rule == LockFlagRule::NonZero ? flag != 0.0 : flag == 1.0;
}

namespace {

// A digest of bytes fed in pieces.
class Digest {
public:
    Digest() {
        static const bool ready = sodium_init() >= 0;
        (void)ready;
        crypto_generichash_init(&m_state, nullptr, 0, 32);
    }
    void Feed(const char* bytes, std::size_t size) {
        crypto_generichash_update(&m_state, reinterpret_cast<const unsigned char*>(bytes), size);
        m_size += size;
    }
    StationFileStamp Finish() {
        StationFileStamp stamp;
        crypto_generichash_final(&m_state, stamp.digest.data(), stamp.digest.size());
        stamp.size = m_size;
        stamp.known = true;
        return stamp;
    }

private:
    crypto_generichash_state m_state{};
    std::uint64_t m_size = 0;
};

}  // namespace

StationFileStamp StampOfBytes(std::string_view bytes) {
    Digest digest;
    digest.Feed(bytes.data(), bytes.size());
    return digest.Finish();
}

StationFileStamp StampOfFile(const std::string& path) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return {};
    return StampOfBytes(bytes);
}

XmlDoc ParseStationFile(const std::string& path, const ParseOptions& options, XmlError* error, StationFileStamp* stamp) {
    if (stamp) *stamp = {};
    std::string bytes;
    // A file that cannot be read is told of as the parser tells of it.
    if (!ReadWholeFile(path, bytes) || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return ParseXmlFile(path, options, error);
    XmlDoc doc = ParseXmlMemory(bytes, path, options, error);
    if (doc && stamp) *stamp = StampOfBytes(bytes);
    return doc;
}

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

bool WriteStationFile(xmlDocPtr doc, const std::string& path, StationForm form, XmlError* error, XmlDoc* reread,
                      StationFileStamp* stamp) {
    const auto fail = [&](CoreError code, const std::string& text, const std::string& description) {
        if (error) *error = XmlError(code, text, path, description);
        return false;
    };
    if (!doc || path.empty()) return fail(CoreError::NoDocument, "No document is loaded", {});
    if (pub_PATH::IsThroughLink(path))
        return fail(CoreError::Link, "The document or its folder is a symbolic link",
                    "Station documents are never written through a link; the file is as it was");
    if (!IsStationEncoding(doc->encoding) && form == StationForm::AsLoaded)
        return fail(CoreError::Encoding, "The document is declared in an encoding the programs do not write",
                    "The file is as it was");
    const std::string notSaved = "The document was not saved; the file on disk is as it was";
    // Held from the temporary file's first byte to the rename, so that the
    // manager's clean-up never takes the temporary file for a leftover.
    const auto guard = GuardStationFile(path);
    if (!guard) return fail(CoreError::Busy, "Another program is writing the document at this moment", notSaved);
    // The file must still be the one this program read or wrote last: a
    // save of another program since then would be overwritten unseen.
    if (stamp && stamp->known && !(StampOfFile(path) == *stamp))
        return fail(CoreError::ChangedOnDisk, "Another program has changed the document since it was read",
                    "The document was not saved; the file on disk keeps the other program's changes");

    std::string ioError;
    if (form == StationForm::OnDisk) {
        std::string text;
        if (!StationOnDiskText(doc, text, error)) return false;
        if (reread) {
            // The caller goes on with the document read back from the bytes.
            XmlError parseError;
            XmlDoc back = ParseXmlMemory(text, path, {Blanks::Drop, false}, &parseError);
            if (!back)
                return fail(CoreError::ReadBack,
                            "The written form of the document does not read back: " + parseError.text, notSaved);
            if (!WriteFileAtomic(path, text, &ioError)) return fail(CoreError::WriteFailed, ioError, notSaved);
            *reread = std::move(back);
            if (stamp) *stamp = StampOfBytes(text);
        } else {
            // Only whether it reads back: checked on the second core while
            // the bytes go out, and the rename waits for the answer.
            ReadBack check;
            for (std::size_t at = 0; at < text.size(); at += 1 << 16)
                check.Feed(text.data() + at, std::min<std::size_t>(1 << 16, text.size() - at));
            bool readsBack = true;
            const bool written = WriteFileAtomic(
                path,
                [&](const auto& write) {
                    const bool ok = write(text.data(), text.size());
                    readsBack = check.Finish();
                    return ok && readsBack;
                },
                &ioError);
            if (!readsBack)
                return fail(CoreError::ReadBack, "The written form of the document does not read back", notSaved);
            if (!written) return fail(CoreError::WriteFailed, ioError, notSaved);
            if (stamp) *stamp = StampOfBytes(text);
        }
        if (error) *error = XmlError{};
        return true;
    }

    ReadBack check;
    Digest digest;
    XmlError serialiseError;
    bool serialised = true, readsBack = true;
    const bool written = WriteFileAtomic(
        path,
        [&](const auto& write) {
            serialised = SerializeDocTo(
                doc, {},
                [&](const char* bytes, std::size_t size) {
                    digest.Feed(bytes, size);
                    return check.Feed(bytes, size) && write(bytes, size);
                },
                &serialiseError);
            readsBack = serialised && check.Finish();
            return readsBack;
        },
        &ioError);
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
    if (stamp) *stamp = digest.Finish();
    if (error) *error = XmlError{};
    return true;
}

std::optional<bool> IsLockedOnDisk(const std::string& path) {
    const auto flag = LockFlagOnDisk(path);
    if (!flag) return std::nullopt;
    return IsLockedFlag(*flag);
}

LockStep LockStationFile(const std::string& path, const std::function<bool()>& setFlagAndSave, LockFlagRule rule,
                         std::unique_ptr<StationSessionMark>* mark) {
    const auto guard = GuardStationFile(path);
    if (!guard) return LockStep::Busy;
    const std::optional<std::optional<std::string>> flag = LockFlagOnDisk(path);
    if (!flag) return LockStep::Unreadable;
    if (IsLockedFlag(*flag, rule)) return LockStep::LockedByOther;
    // A clear flag with a live editor behind it is still that editor's
    // station (a program that clears flags without asking was at work).
    std::unique_ptr<StationSessionMark> taken;
    if (mark) {
        taken = MarkStationSession(path);
        if (!taken) return IsStationSessionMarkedElsewhere(path) ? LockStep::LockedByOther : LockStep::Busy;
    }
    if (!setFlagAndSave()) return LockStep::SaveFailed;
    if (mark) *mark = std::move(taken);
    return LockStep::Acquired;
}

StationReplace ReplaceStationFile(const std::string& from, const std::string& path, std::string& error) {
    const auto guard = GuardStationFile(path);
    if (!guard) {
        error = "Another program is writing " + path + " at this moment";
        return StationReplace::Failed;
    }
    if (IsLockedOnDisk(path).value_or(false) || IsStationSessionMarkedElsewhere(path)) return StationReplace::InUse;
    std::error_code ec;
    std::filesystem::rename(from, path, ec);
    if (ec) {
        error = "Cannot move " + from + " to " + path + ": " + ec.message();
        return StationReplace::Failed;
    }
    return StationReplace::Replaced;
}

int RemoveStaleStationTemporaries(const std::string& folder) {
    static const QRegularExpression temporary(QStringLiteral("^([0-9]{1,6}_TRA\\.xml)\\.[A-Za-z0-9]{6}$"),
                                              QRegularExpression::CaseInsensitiveOption);
    // A lock taken less than this after a file was last written may still be
    // its writer's: the times of files are not exact to the second everywhere.
    constexpr long long kMarginSeconds = 2;
    const QDir dir(QString::fromStdString(folder));
    int removed = 0;
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = temporary.match(entry.fileName());
        if (entry.isSymLink() || !match.hasMatch()) continue;
        // Every save holds the document's lock from its first byte to the
        // rename. When the lock is free, nobody is writing; when a program
        // holds it, only a file last written before it took the lock is not
        // that program's.
        const std::string document = dir.filePath(match.captured(1)).toStdString();
        const auto guard = GuardStationFile(document, 0, false);
        if (!guard) {
            const auto takenAt = StationGuardTakenAt(document);
            if (!takenAt || entry.lastModified().toSecsSinceEpoch() >= *takenAt - kMarginSeconds) continue;
        }
        if (QFile::remove(entry.absoluteFilePath())) ++removed;
    }
    return removed;
}

}  // namespace vandrel
