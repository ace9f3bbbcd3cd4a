#include "Reasons.h"

namespace vandrel::reason {

std::string Tagged(const char* tag, const std::string& detail) { return std::string("[") + tag + "] " + detail; }

std::pair<std::string, std::string> Split(const std::string& text) {
    if (text.size() > 2 && text.front() == '[') {
        const auto close = text.find("] ");
        if (close != std::string::npos && text.find_first_of(" [", 1) > close)
            return {text.substr(1, close - 1), text.substr(close + 2)};
    }
    return {std::string(), text};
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
    default: return status >= 500 && status <= 599 ? kHttpServer : kHttpOther;
    }
}

}  // namespace vandrel::reason
