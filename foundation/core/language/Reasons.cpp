/*
 * Builds and reads reason texts of the form "[tag] detail" or "[tag=value] detail", and maps
 * errors of the XML services and HTTP statuses to their tags. Reading goes through Bracket, which
 * Split and Value share, so both accept only what it accepts.
 */
#include "Reasons.h"

namespace vandrel::reason {

std::string Tagged(const char* tag, const std::string& detail) { return std::string("[") + tag + "] " + detail; }

std::string Tagged(const char* tag, const std::string& detail, const std::string& value) {
    return std::string("[") + tag + "=" + value + "] " + detail;
}

namespace {

// The text between "[" and "] ", with its value; empty when untagged.
std::string Bracket(const std::string& text) {
    // A tag holds no blank or second "[": the first of those after the opening bracket must lie
    // beyond "] ". So "[a b] x" and "[a[b] x" count as untagged, and "[archive.too_large=64] The
    // archive" gives "archive.too_large=64".
    if (text.size() > 2 && text.front() == '[') {
        const auto close = text.find("] ");
        if (close != std::string::npos && text.find_first_of(" [", 1) > close) return text.substr(1, close - 1);
    }
    return {};
}

}  // namespace

std::pair<std::string, std::string> Split(const std::string& text) {
    const std::string bracket = Bracket(text);
    if (bracket.empty()) return {std::string(), text};
    // The 3 skips "[", "]" and the blank, giving tag "archive.too_large" and the detail "The
    // archive".
    return {bracket.substr(0, bracket.find('=')), text.substr(bracket.size() + 3)};
}

std::string Value(const std::string& text) {
    const std::string bracket = Bracket(text);
    const auto equals = bracket.find('=');
    if (equals == std::string::npos) return {};
    // Digits only: "[x=64] y" gives "64", and "[x=6a] y" gives "".
    const std::string value = bracket.substr(equals + 1);
    // Only a number: the text may come back from a file.
    return value.find_first_not_of("0123456789") == std::string::npos ? value : std::string();
}

const char* TagOf(const XmlError& error) {
    if (error.code > 0) return kXmlMalformed;  // libxml2's own codes
    switch (static_cast<CoreError>(error.code)) {
    case CoreError::Unreadable: return kXmlMalformed;
    case CoreError::DocumentType: return kXmlDoctype;
    case CoreError::Encoding: return kXmlEncoding;
    case CoreError::NoHead: return kXmlNoHead;
    case CoreError::Link: return kXmlLink;
    case CoreError::WriteFailed:
    case CoreError::ReadBack:
    case CoreError::CannotEncode: return kXmlWrite;
    case CoreError::ChangedOnDisk: return kXmlChanged;
    case CoreError::Busy: return kXmlBusy;
    default: return kXmlOther;
    }
}

std::string Tagged(const XmlError& error) { return Tagged(TagOf(error), error.ToString()); }

const char* HttpTag(long status) {
    switch (status) {
    case 401: return kHttpUnauthorized;
    case 403: return kHttpForbidden;
    case 404: return kHttpNotFound;
    case 429: return kHttpTooMany;
    case 503: return kHttpBusy;
    // 500 and 502 give kHttpServer, 503 keeps its own tag, and 418 or 302 give kHttpOther.
    default: return status >= 500 && status <= 599 ? kHttpServer : kHttpOther;
    }
}

}  // namespace vandrel::reason
