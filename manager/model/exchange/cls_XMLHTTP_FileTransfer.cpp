#include "cls_XMLHTTP_FileTransfer.h"

#include "Number.h"
#include "Text.h"
#include "TextFile.h"
#include "Xml.h"

#include <curl/curl.h>

#include <QByteArray>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <unistd.h>

namespace manager {

struct cls_XMLHTTP_FileTransfer::Curl {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    ~Curl() {
        if (multi && easy) curl_multi_remove_handle(multi, easy);
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
        if (headers) curl_slist_free_all(headers);
    }
};

void cls_XMLHTTP_FileTransfer::UrlFree::operator()(CURLU* url) const { curl_url_cleanup(url); }

namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Encode(const std::string& value) {
    return QByteArray::fromStdString(value).toPercentEncoding().toStdString();
}

struct CurlText {
    char* text = nullptr;
    ~CurlText() { curl_free(text); }
};

// The URL as the client itself reads it, so that the check and the request
// see the same host; null when it is no URL. A URL without a scheme is
// read as http, as the client would.
CURLU* ParseUrl(const std::string& url) {
    CURLU* h = curl_url();
    if (h && curl_url_set(h, CURLUPART_URL, url.c_str(), CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK)
        return h;
    curl_url_cleanup(h);
    return nullptr;
}

bool IsLoopbackHost(std::string host) {
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (host == "localhost") return true;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    in_addr v4{};
    if (::inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (::inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

bool SafeForPassword(CURLU* url) {
    CurlText scheme, host;
    if (curl_url_get(url, CURLUPART_SCHEME, &scheme.text, 0) != CURLUE_OK ||
        curl_url_get(url, CURLUPART_HOST, &host.text, 0) != CURLUE_OK)
        return false;
    std::string s = scheme.text;
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s == "https" || (s == "http" && IsLoopbackHost(host.text));
}

}  // namespace

cls_XMLHTTP_FileTransfer::cls_XMLHTTP_FileTransfer() { GlobalInit(); }
cls_XMLHTTP_FileTransfer::~cls_XMLHTTP_FileTransfer() {
    m_curl.reset();
    m_url.reset();
    DropAnswerFile();
}

void cls_XMLHTTP_FileTransfer::DropAnswerFile() {
    if (m_answer) std::fclose(m_answer);
    m_answer = nullptr;
    if (!m_answerPath.empty()) {
        std::error_code ec;
        std::filesystem::remove(m_answerPath, ec);
    }
    m_answerPath.clear();
}

std::string cls_XMLHTTP_FileTransfer::RequestUrl(const std::string& base, const std::string& path,
                                                 const std::string& login, const std::string& password) {
    return base + path + "?login=" + Encode(login) + "&pass=" + Encode(password);
}

bool cls_XMLHTTP_FileTransfer::IsSafeForPassword(const std::string& url) {
    CURLU* parsed = ParseUrl(url);
    const bool safe = parsed && SafeForPassword(parsed);
    curl_url_cleanup(parsed);
    return safe;
}

bool cls_XMLHTTP_FileTransfer::UploadBody(const std::string& file, std::string& body, std::string& error) {
    std::string data;
    if (!vandrel::ReadWholeFile(file, data)) {
        error = "Cannot read " + file;
        return false;
    }
    vandrel::XmlDoc doc = vandrel::ParseXmlMemory("<?xml version=\"1.0\" ?> <root/>", "", {});
    xmlNodePtr root = xmlDocGetRootElement(doc.get());
    xmlNsPtr dt = xmlNewNs(root, BAD_CAST "urn:schemas-microsoft-com:datatypes", BAD_CAST "dt");
    const std::string base64 = QByteArray::fromStdString(data).toBase64().toStdString();
    xmlNodePtr fileNode = xmlNewTextChild(root, nullptr, BAD_CAST "FILE", BAD_CAST base64.c_str());
    xmlNewNsProp(fileNode, dt, BAD_CAST "dt", BAD_CAST "bin.base64");
    return vandrel::SerializeDoc(doc.get(), "UTF-8", body);
}

void cls_XMLHTTP_FileTransfer::SetState(int state) {
    if (state == m_state) return;
    m_state = state;
    if (OnStateChange) OnStateChange(state);
}

std::size_t cls_XMLHTTP_FileTransfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto* t = static_cast<cls_XMLHTTP_FileTransfer*>(self);
    const std::string line(data, size * count);
    t->m_headerBytes += static_cast<std::int64_t>(line.size());
    if (line.rfind("HTTP/", 0) == 0) {
        // "HTTP/1.1 404 Not Found": the text after the status number.
        const auto first = line.find(' ');
        const auto second = first == std::string::npos ? std::string::npos : line.find(' ', first + 1);
        std::string text = second == std::string::npos ? std::string() : line.substr(second + 1);
        while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
        t->m_statusText = text;
        // A head of its own follows an interim answer (100 Continue).
        t->m_retryAfter.reset();
        t->SetState(2);
    } else if (const auto colon = line.find(':'); colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name == "retry-after") t->m_retryAfter = std::string(vandrel::Trimmed(std::string_view(line).substr(colon + 1)));
    }
    t->Touch();
    return size * count;
}

std::size_t cls_XMLHTTP_FileTransfer::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto* t = static_cast<cls_XMLHTTP_FileTransfer*>(self);
    const std::size_t bytes = size * count;
    t->m_received += static_cast<std::int64_t>(bytes);
    t->Touch();
    t->SetState(3);
    // Returning less than was given makes the client end the request.
    if (t->MaxAnswerBytes > 0 && t->m_received > t->MaxAnswerBytes) return 0;
    if (t->m_answer && std::fwrite(data, 1, bytes, t->m_answer) != bytes) {
        t->m_writeFailed = true;
        return 0;
    }
    return bytes;
}

int cls_XMLHTTP_FileTransfer::OnProgress(void* self, std::int64_t, std::int64_t, std::int64_t upTotal, std::int64_t up) {
    auto* t = static_cast<cls_XMLHTTP_FileTransfer*>(self);
    if (up != t->m_sent) t->Touch();
    t->m_sent = up;
    if (!t->m_requestSent && t->m_curl) {
        // The headers of the request count once they are out; a body, once
        // all of it is.
        long headerBytes = 0;
        curl_easy_getinfo(t->m_curl->easy, CURLINFO_REQUEST_SIZE, &headerBytes);
        t->m_requestSent = headerBytes > 0 && up >= upTotal;
    }
    return 0;
}

bool cls_XMLHTTP_FileTransfer::Start(bool upload) {
    m_curl.reset();
    DropAnswerFile();
    m_result = TransferResult::Running;
    m_reason = NetworkReason::None;
    m_status = 0;
    m_retries = 0;
    m_retryAt.reset();
    m_upload = upload;
    m_statusText.clear();
    m_body.clear();
    m_started = Clock::now();
    const std::string url = RequestUrl(BaseUrl, Url, Login, Password);
    std::unique_ptr<CURLU, void (*)(CURLU*)> parsed(ParseUrl(url), &curl_url_cleanup);
    if (!parsed) {
        // What the client cannot read is not sent anywhere in the client's own
        // second reading either.
        m_statusText = "The address cannot be read: " + BaseUrl + Url;
        m_reason = NetworkReason::Resolve;
        m_result = TransferResult::Network;
        return false;
    }
    if (!AllowPlainHttp && !SafeForPassword(parsed.get())) {
        // The password would cross the network readable by anyone on the way.
        m_statusText = BaseUrl + Url;
        m_result = TransferResult::PlainHttp;
        return false;
    }
    if (upload) {
        std::string error;
        if (!UploadBody(SrcFilePath, m_body, error)) {
            m_statusText = SrcFilePath;
            m_result = TransferResult::CannotRead;
            return false;
        }
    }
    // The request goes to the URL just checked, not to a second reading of it.
    m_url.reset(parsed.release());
    return Launch();
}

// One attempt of the request: a fresh answer file and request object.
bool cls_XMLHTTP_FileTransfer::Launch() {
    m_curl.reset();
    DropAnswerFile();
    m_received = m_sent = m_headerBytes = 0;
    m_requestSent = false;
    m_writeFailed = false;
    m_retryAfter.reset();
    m_retryAt.reset();
    if (!DestFilePath.empty()) {
        // Beside the destination, so that the rename at the end stays in one
        // file system.
        std::string pattern = DestFilePath + ".XXXXXX";
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0 || !(m_answer = ::fdopen(fd, "wb"))) {
            if (fd >= 0) ::close(fd);
            m_statusText = DestFilePath + ": " + std::strerror(errno);
            m_result = TransferResult::CannotWrite;
            return false;
        }
        m_answerPath = pattern;
    }
    m_curl = std::make_unique<Curl>();
    m_curl->multi = curl_multi_init();
    m_curl->easy = curl_easy_init();
    CURL* e = m_curl->easy;
    curl_easy_setopt(e, CURLOPT_CURLU, m_url.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!CaFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, CaFile.c_str());
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, this);
    // An announced length above the bound ends the request before any byte.
    if (MaxAnswerBytes > 0) curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MaxAnswerBytes));
    if (m_upload) {
        // The server refuses on the head (a wrong password, too busy, too
        // large) before the body goes out, so that its answer is not lost to
        // the reset of a body it never read, and no body is sent in vain.
        m_curl->headers = curl_slist_append(nullptr, "Content-Type: text/xml");
        m_curl->headers = curl_slist_append(m_curl->headers, "Expect: 100-continue");
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, m_curl->headers);
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, m_body.data());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_body.size()));
    }
    // The rate is kept here, not by the client library's low-speed limit,
    // which cannot tell a server that sends nothing from one that sends
    // little.
    curl_multi_add_handle(m_curl->multi, e);
    Touch();
    m_flow = Flow::Connecting;
    m_rateFrom = m_lastActivity;
    m_rateBytes = 0;
    SetState(1);
    return true;
}

bool cls_XMLHTTP_FileTransfer::Step(int waitMs) {
    if (m_result != TransferResult::Running) return true;
    if (m_retryAt) {
        const auto now = Clock::now();
        if (now < *m_retryAt) {
            std::this_thread::sleep_for(std::min<Clock::duration>(*m_retryAt - now, std::chrono::milliseconds(waitMs)));
            return false;
        }
        ++m_retries;
        if (!Launch()) {
            SetState(4);
            return true;
        }
    }
    if (!m_curl) return true;
    int running = 0;
    curl_multi_perform(m_curl->multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(m_curl->multi, &queued)) {
        if (msg->msg == CURLMSG_DONE) {
            Finish(msg->data.result);  // releases the request object, or waits to ask again
            return m_result != TransferResult::Running;
        }
    }
    if (IdleTimeoutSeconds > 0 && Clock::now() - m_lastActivity > std::chrono::seconds(IdleTimeoutSeconds)) {
        GiveUp(NetworkReason::Timeout, "No data for " + std::to_string(IdleTimeoutSeconds) + " s");
        return true;
    }
    if (RateFailed()) return true;
    if (running > 0) curl_multi_poll(m_curl->multi, nullptr, 0, waitMs, nullptr);
    return false;
}

// Bytes are judged over windows of MinRateSeconds, each stage of the request
// from its own start: a window in which nothing at all moved is a silent
// server, one in which too little moved a slow one. The window also starts
// afresh once the whole request is out, so that a server thinking in
// silence over a small upload counts as silent, not slow.
bool cls_XMLHTTP_FileTransfer::RateFailed() {
    if (MinBytesPerSecond <= 0 || MinRateSeconds <= 0) return false;
    const auto now = Clock::now();
    const std::int64_t moved = m_sent + m_received + m_headerBytes;
    const Flow flow = m_headerBytes > 0 ? Flow::Answering
                      : m_requestSent   ? Flow::Thinking
                      : m_sent > 0      ? Flow::Sending
                                        : Flow::Connecting;
    if (flow != m_flow) {
        m_flow = flow;
        m_rateFrom = now;
        m_rateBytes = moved;
        return false;
    }
    const auto window = std::chrono::seconds(MinRateSeconds);
    if (now - m_rateFrom < window) return false;
    const std::int64_t inWindow = moved - m_rateBytes;
    if (inWindow >= static_cast<std::int64_t>(MinBytesPerSecond) * MinRateSeconds) {
        m_rateFrom = now;
        m_rateBytes = moved;
        return false;
    }
    if (inWindow == 0)
        GiveUp(NetworkReason::Timeout, "No data for " + std::to_string(MinRateSeconds) + " s");
    else
        GiveUp(NetworkReason::TooSlow, std::to_string(inWindow) + " bytes in " + std::to_string(MinRateSeconds) +
                                           " s, below " + std::to_string(MinBytesPerSecond) + " bytes/s");
    return true;
}

void cls_XMLHTTP_FileTransfer::GiveUp(NetworkReason reason, const std::string& text) {
    m_curl.reset();
    DropAnswerFile();
    m_status = 0;
    m_statusText = text;
    m_reason = reason;
    m_result = TransferResult::Network;
    SetState(4);
}

int cls_XMLHTTP_FileTransfer::RetryDelaySeconds(const std::optional<std::string>& retryAfter) {
    // A date, a blank, "0" or a day would each keep the user waiting for
    // nothing or for ever.
    constexpr int kDefault = 2, kLongest = 3600;
    const auto seconds = retryAfter ? vandrel::number::ParseInteger(*retryAfter) : std::nullopt;
    return seconds && *seconds >= 1 && *seconds <= kLongest ? static_cast<int>(*seconds) : kDefault;
}

// After "come back later" (503: busy, 429: this login waits) the request is
// made again after the server's Retry-After, a little more so that stations
// turned away together do not all come back at the same moment; but only as
// long as the retry starts within IdleTimeoutSeconds of the start (a minute
// when that is off), and at most kMostRetries times. False: the answer
// stands.
bool cls_XMLHTTP_FileTransfer::RetryLater() {
    constexpr int kMostRetries = 30, kBudgetWhenUnbounded = 60;
    if ((m_status != 503 && m_status != 429) || m_retries >= kMostRetries) return false;
    const int seconds = RetryDelaySeconds(m_retryAfter);
    thread_local std::minstd_rand spread(std::random_device{}());
    const auto extra = static_cast<long long>(spread() % static_cast<unsigned>(seconds * 250 + 1));
    const auto wait = std::chrono::milliseconds(seconds * 1000LL + extra);
    const auto at = Clock::now() + wait;
    const int budget = IdleTimeoutSeconds > 0 ? IdleTimeoutSeconds : kBudgetWhenUnbounded;
    if (at > m_started + std::chrono::seconds(budget)) return false;
    m_curl.reset();
    DropAnswerFile();
    m_retryAt = at;
    SetState(1);
    return true;
}

namespace {

NetworkReason ReasonOf(CURLcode code) {
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return NetworkReason::Resolve;
    case CURLE_COULDNT_CONNECT:
        return NetworkReason::Connect;
    case CURLE_OPERATION_TIMEDOUT:
        return NetworkReason::Timeout;
    case CURLE_GOT_NOTHING:
        return NetworkReason::Empty;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return NetworkReason::Certificate;
    default:
        return NetworkReason::Other;
    }
}

}  // namespace

void cls_XMLHTTP_FileTransfer::Finish(int curlCode) {
    const auto code = static_cast<CURLcode>(curlCode);
    if (code == CURLE_OK) curl_easy_getinfo(m_curl->easy, CURLINFO_RESPONSE_CODE, &m_status);
    if (code == CURLE_OK && RetryLater()) return;
    m_curl.reset();  // the request object is released once the request has ended
    bool closed = true;
    if (m_answer) closed = std::fclose(m_answer) == 0;
    m_answer = nullptr;
    if (code == CURLE_FILESIZE_EXCEEDED || (MaxAnswerBytes > 0 && m_received > MaxAnswerBytes)) {
        m_result = TransferResult::TooLarge;
    } else if (m_writeFailed || !closed) {
        m_statusText = DestFilePath + ": " + std::strerror(errno);
        m_result = TransferResult::CannotWrite;
    } else if (code != CURLE_OK) {
        m_status = 0;
        m_statusText = curl_easy_strerror(code);
        m_reason = ReasonOf(code);
        m_result = TransferResult::Network;
    } else if (m_status != 200) {
        m_result = TransferResult::HttpStatus;
    } else if (m_answerPath.empty()) {
        m_result = TransferResult::Succeeded;
    } else {
        std::error_code ec;
        std::filesystem::rename(m_answerPath, DestFilePath, ec);
        if (ec) {
            m_statusText = DestFilePath + ": " + ec.message();
            m_result = TransferResult::CannotWrite;
        } else {
            m_answerPath.clear();
            m_result = TransferResult::Succeeded;
        }
    }
    DropAnswerFile();
    SetState(4);
}

void cls_XMLHTTP_FileTransfer::Abort() {
    if (m_result != TransferResult::Running) return;
    m_result = TransferResult::Aborted;
    m_retryAt.reset();
    m_curl.reset();
    DropAnswerFile();
}

}  // namespace manager
