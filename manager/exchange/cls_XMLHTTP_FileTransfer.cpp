/*
 * Runs one HTTP request through libcurl's multi interface, so the caller can drive it in small
 * steps. Start() clears earlier results, builds the URL and, for an upload, the XML body, and adds
 * the request. Step() advances and polls it until libcurl reports it done; Finish() then records
 * the status or error, writes the answer on a 200 and releases the handles. The header and body
 * callbacks move ReadyState to 2 and 3, Finish sets 4, and Abort() drops the handles without any
 * state change.
 */
#include "cls_XMLHTTP_FileTransfer.h"

#include "TextFile.h"
#include "Xml.h"

#include <curl/curl.h>

#include <QByteArray>

#include <mutex>

namespace vandrel {

struct cls_XMLHTTP_FileTransfer::Curl {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // The easy handle leaves the multi handle before either is cleaned up, and the header list is
    // freed only after nothing can still send it.
    ~Curl() {
        if (multi && easy) curl_multi_remove_handle(multi, easy);
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
        if (headers) curl_slist_free_all(headers);
    }
};

namespace {

void GlobalInit() {
    static std::once_flag once;
    // libcurl's global setup runs once per process, before the first handle, however many
    // transfers are made.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Encode(const std::string& value) {
    return QByteArray::fromStdString(value).toPercentEncoding().toStdString();
}

}  // namespace

cls_XMLHTTP_FileTransfer::cls_XMLHTTP_FileTransfer() { GlobalInit(); }
cls_XMLHTTP_FileTransfer::~cls_XMLHTTP_FileTransfer() = default;

std::string cls_XMLHTTP_FileTransfer::RequestUrl(const std::string& base, const std::string& path,
                                                 const std::string& login, const std::string& password) {
    // With login "a b&c", the query carries "a%20b%26c", so the ampersand cannot start a new
    // parameter.
    return base + path + "?login=" + Encode(login) + "&pass=" + Encode(password);
}

bool cls_XMLHTTP_FileTransfer::UploadBody(const std::string& file, std::string& body, std::string& error) {
    std::string data;
    if (!ReadWholeFile(file, data)) {
        error = "Cannot read " + file;
        return false;
    }
    XmlDoc doc = ParseXmlMemory("<?xml version=\"1.0\" ?> <root/>", "", {});
    xmlNodePtr root = xmlDocGetRootElement(doc.get());
    xmlNsPtr dt = xmlNewNs(root, BAD_CAST "urn:schemas-microsoft-com:datatypes", BAD_CAST "dt");
    const std::string base64 = QByteArray::fromStdString(data).toBase64().toStdString();
    xmlNodePtr fileNode = xmlNewTextChild(root, nullptr, BAD_CAST "FILE", BAD_CAST base64.c_str());
    xmlNewNsProp(fileNode, dt, BAD_CAST "dt", BAD_CAST "bin.base64");
    return SerializeDoc(doc.get(), "UTF-8", body);
}

void cls_XMLHTTP_FileTransfer::SetState(int state) {
    // Listeners hear each state once, even when several header lines or body chunks arrive in a
    // row.
    if (state == m_state) return;
    m_state = state;
    if (OnStateChange) OnStateChange(state);
}

std::size_t cls_XMLHTTP_FileTransfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto* t = static_cast<cls_XMLHTTP_FileTransfer*>(self);
    const std::string line(data, size * count);
    // Only a status line counts. For "HTTP/1.1 200" with no reason the second blank is missing, so
    // the text stays empty. A later status line, such as one after a redirect, overwrites the
    // text.
    if (line.rfind("HTTP/", 0) == 0) {
        // "HTTP/1.1 404 Not Found": the text after the status number.
        const auto first = line.find(' ');
        const auto second = first == std::string::npos ? std::string::npos : line.find(' ', first + 1);
        std::string text = second == std::string::npos ? std::string() : line.substr(second + 1);
        while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
        t->m_statusText = text;
        t->SetState(2);
    }
    // Returning less than the size given would make libcurl end the transfer with an error.
    return size * count;
}

std::size_t cls_XMLHTTP_FileTransfer::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto* t = static_cast<cls_XMLHTTP_FileTransfer*>(self);
    t->m_answer.append(data, size * count);
    t->SetState(3);
    return size * count;
}

bool cls_XMLHTTP_FileTransfer::Start(bool upload) {
    m_success = m_aborted = m_ended = m_certificateRefused = false;
    m_status = 0;
    m_statusText.clear();
    m_answer.clear();
    m_body.clear();
    if (upload) {
        std::string error;
        // The read error goes into StatusText and the request counts as ended, so Step() returns
        // true at once.
        if (!UploadBody(SrcFilePath, m_body, error)) {
            m_statusText = error;
            m_ended = true;
            return false;
        }
    }
    m_curl = std::make_unique<Curl>();
    m_curl->multi = curl_multi_init();
    m_curl->easy = curl_easy_init();
    CURL* e = m_curl->easy;
    const std::string url = RequestUrl(BaseUrl, Url, Login, Password);
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!CaFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, CaFile.c_str());
    if (upload) {
        m_curl->headers = curl_slist_append(nullptr, "Content-Type: text/xml");
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, m_curl->headers);
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // libcurl does not copy these bytes, so m_body must stay unchanged until the request ends.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, m_body.data());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_body.size()));
    }
    curl_multi_add_handle(m_curl->multi, e);
    SetState(1);
    return true;
}

bool cls_XMLHTTP_FileTransfer::Step(int waitMs) {
    if (m_ended) return true;
    if (!m_curl) return true;
    int running = 0;
    curl_multi_perform(m_curl->multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(m_curl->multi, &queued)) {
        if (msg->msg == CURLMSG_DONE) {
            Finish(msg->data.result);  // releases the request object
            return true;
        }
    }
    // Waits at most waitMs for activity, and only while a transfer still runs.
    if (running > 0) curl_multi_poll(m_curl->multi, nullptr, 0, waitMs, nullptr);
    return false;
}

void cls_XMLHTTP_FileTransfer::Finish(int curlCode) {
    m_ended = true;
    if (curlCode == CURLE_OK) {
        curl_easy_getinfo(m_curl->easy, CURLINFO_RESPONSE_CODE, &m_status);
    } else {
        m_status = 0;
        m_statusText = curl_easy_strerror(static_cast<CURLcode>(curlCode));
        m_certificateRefused = curlCode == CURLE_PEER_FAILED_VERIFICATION || curlCode == CURLE_SSL_CACERT_BADFILE;
    }
    // Any other status, such as 404, leaves m_success false and keeps the server's reason text.
    if (m_status == 200) {
        std::string error;
        // With no destination, a 200 alone means success. A failed write makes the request fail,
        // with the write error as its text.
        m_success = DestFilePath.empty() || WriteFileAtomic(DestFilePath, m_answer, &error);
        if (!m_success) m_statusText = error;
    }
    SetState(4);
    // The request object is released once the request has ended.
    m_curl.reset();
}

void cls_XMLHTTP_FileTransfer::Abort() {
    // An ended request keeps its results. Aborting sets no ReadyState 4, so OnStateChange never
    // hears of it.
    if (m_ended) return;
    m_aborted = true;
    m_ended = true;
    m_success = false;
    m_curl.reset();
}

}  // namespace vandrel
