// Reasons a user reads when something from outside is refused: an archive,
// a program update, a server's answer, a document.
//
// The core functions that refuse such things return an English technical
// text led by a tag, "[archive.too_large] The archive unpacks to more than
// 1024 MB". The windows never show the tag or put the English text first:
// pub_LANG::ReasonText() turns the tag into the reason of the language file
// (a REASON element of its PUBLIC section, by NAME) and lets the technical
// text follow. Tags are the constants below and nothing else. A tag may
// carry a value, "[archive.too_large=64] ...", that its REASON shows as %1
// (the bound that was reached, in megabytes).
#pragma once

#include "Xml.h"

#include <string>
#include <utility>

namespace vandrel::reason {

inline constexpr const char* kArchiveUnreadable = "archive.unreadable";
// The file does not even begin as a 7z archive (a gzip, a zip, a page of
// text): it is never handed to the archiver as anything else.
inline constexpr const char* kArchiveWrongType = "archive.wrong_type";
inline constexpr const char* kArchiveUnsafe = "archive.unsafe";
inline constexpr const char* kArchiveTooLarge = "archive.too_large";
inline constexpr const char* kArchiveFailed = "archive.failed";
// Found on an archive's listing, before any of it is unpacked: a file that
// has no place in an archive of its kind.
inline constexpr const char* kArchiveUnexpected = "archive.unexpected";
// A file of its kind above the bound of that kind (MaxStationMB, MaxListMB),
// by its listing or by the bytes it really unpacked to; the value is the
// bound in megabytes, as is that of kArchiveTooLarge (MaxUnpackedMB).
inline constexpr const char* kArchiveStationTooLarge = "archive.station_too_large";
inline constexpr const char* kArchiveListTooLarge = "archive.list_too_large";
// The user stopped the unpacking.
inline constexpr const char* kArchiveCancelled = "archive.cancelled";
inline constexpr const char* kUpdateNoKey = "update.no_key";
// The key is there, but others than the administrator or the owner of the
// installation could have put it there or changed it.
inline constexpr const char* kUpdateUntrustedKey = "update.untrusted_key";
inline constexpr const char* kUpdateUnsigned = "update.unsigned";
inline constexpr const char* kUpdateNotNewer = "update.not_newer";
inline constexpr const char* kUpdateForbidden = "update.forbidden";
inline constexpr const char* kUpdateDamaged = "update.damaged";
inline constexpr const char* kUpdateInstall = "update.install";
inline constexpr const char* kAnswerNotStation = "answer.not_station";
inline constexpr const char* kAnswerNotAsked = "answer.not_asked";
inline constexpr const char* kAnswerLocked = "answer.locked";
inline constexpr const char* kAnswerNoList = "answer.no_list";
inline constexpr const char* kStationMismatch = "station.mismatch";
inline constexpr const char* kStationIncomplete = "station.incomplete";
inline constexpr const char* kFileWrite = "file.write";
inline constexpr const char* kXmlMalformed = "xml.malformed";
inline constexpr const char* kXmlDoctype = "xml.doctype";
inline constexpr const char* kXmlEncoding = "xml.encoding";
inline constexpr const char* kXmlNoHead = "xml.no_head";
inline constexpr const char* kXmlLink = "xml.link";
inline constexpr const char* kXmlWrite = "xml.write";
// Another program wrote the document after this one read it; or another
// program is writing it at this moment.
inline constexpr const char* kXmlChanged = "xml.changed";
inline constexpr const char* kXmlBusy = "xml.busy";
inline constexpr const char* kXmlOther = "xml.other";
inline constexpr const char* kViewerNoDisplay = "viewer.no_display";
// A server's answer other than 200, by its status (the REASON may show the
// status number as %1).
inline constexpr const char* kHttpUnauthorized = "http.unauthorized";  // 401
inline constexpr const char* kHttpForbidden = "http.forbidden";        // 403
inline constexpr const char* kHttpNotFound = "http.not_found";         // 404
inline constexpr const char* kHttpTooMany = "http.too_many";           // 429
inline constexpr const char* kHttpBusy = "http.busy";                  // 503
inline constexpr const char* kHttpServer = "http.server";              // 5xx
inline constexpr const char* kHttpOther = "http.other";
// A transfer that got no answer.
inline constexpr const char* kNetResolve = "net.resolve";
inline constexpr const char* kNetConnect = "net.connect";
inline constexpr const char* kNetTimeout = "net.timeout";
inline constexpr const char* kNetCertificate = "net.certificate";
inline constexpr const char* kNetEmpty = "net.empty";  // the server closed without a word
inline constexpr const char* kNetOther = "net.other";
inline constexpr const char* kNetSlow = "net.slow";    // below MinBytesPerSecond
inline constexpr const char* kNetPlain = "net.plain";  // a password over plain http to a network address
inline constexpr const char* kNetWrite = "net.write";  // the answer could not be written
inline constexpr const char* kNetRead = "net.read";    // the file to send could not be read

// "[tag] detail".
std::string Tagged(const char* tag, const std::string& detail);
// "[tag=value] detail"; `value` is digits.
std::string Tagged(const char* tag, const std::string& detail, const std::string& value);
// The tag (without its value) and the detail of a text made by Tagged; an
// untagged text gives an empty tag and the whole text.
std::pair<std::string, std::string> Split(const std::string& text);
// The value of a tagged text; empty when its tag carries none.
std::string Value(const std::string& text);
// The tag of an error of the XML services.
const char* TagOf(const XmlError& error);
// An error of the XML services as a tagged text.
std::string Tagged(const XmlError& error);
// The tag of a server's answer of HTTP status `status` (not 200).
const char* HttpTag(long status);

}  // namespace vandrel::reason
