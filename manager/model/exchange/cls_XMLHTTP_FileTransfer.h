// One HTTP request of the server exchange: a GET that downloads a file, or a
// POST that uploads one (Base64 in an XML body) and may download the answer.
//
// The request runs without a thread of its own: the caller lets it advance
// with Step() while it keeps the windows working, and may Abort() it at any
// time. The answer goes straight to a temporary file beside DestFilePath, so
// that its size is bounded by the disk and not by memory, and is renamed to
// DestFilePath only when the status is 200; an answer above MaxAnswerBytes is
// cut off at once. A server that sends nothing for IdleTimeoutSeconds, or
// nothing over MinRateSeconds, is given up as silent (NetworkReason::Timeout);
// one that sends something, but less than MinBytesPerSecond over
// MinRateSeconds, as too slow. A server that is busy (503) or asks a login to
// wait (429) is asked again after its Retry-After, as long as the retry
// still starts within IdleTimeoutSeconds of the request's start. The login
// and password travel in the URL, so a plain http:// address is spoken to
// only on this machine's own loopback unless AllowPlainHttp says otherwise.
// Failures are states, never exceptions.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

using CURLU = struct Curl_URL;

namespace manager {

// How a request ended.
enum class TransferResult {
    Running,       // not ended yet
    Succeeded,     // status 200, the answer (if wanted) in DestFilePath
    Aborted,       // Abort() was called
    HttpStatus,    // the server answered with another status: Status(), StatusText()
    Network,       // no answer: NetworkReason(), the client's text in StatusText()
    TooLarge,      // the answer grew beyond MaxAnswerBytes
    CannotWrite,   // the answer could not be written to DestFilePath's folder
    CannotRead,    // the source file of an upload could not be read
    PlainHttp,     // an http:// address that is not a loopback one, refused unsent
};

// Why a request got no answer, for the user's language.
// Empty: the server closed the connection without a word; Timeout: nothing
// came or went for IdleTimeoutSeconds, or over MinRateSeconds; TooSlow: some
// bytes, but less than MinBytesPerSecond over MinRateSeconds.
enum class NetworkReason { None, Resolve, Connect, Timeout, Certificate, Other, Empty, TooSlow };

class cls_XMLHTTP_FileTransfer {
public:
    cls_XMLHTTP_FileTransfer();
    ~cls_XMLHTTP_FileTransfer();
    cls_XMLHTTP_FileTransfer(const cls_XMLHTTP_FileTransfer&) = delete;
    cls_XMLHTTP_FileTransfer& operator=(const cls_XMLHTTP_FileTransfer&) = delete;

    std::string BaseUrl;       // `Url` of the settings
    std::string Url;           // the operation's path
    std::string Login;
    std::string Password;
    std::string SrcFilePath;   // the file to upload
    std::string DestFilePath;  // where the answer goes; empty: nowhere
    std::int64_t MaxAnswerBytes = 0;  // 0: no bound
    // The certificate authorities (PEM) an https server's certificate must
    // chain to; empty: the system's store. A certificate that does not
    // verify, or a name it was not made for, ends the request unsent.
    std::string CaFile;
    // Plain HTTP to a host other than a loopback address; off unless the
    // administrator allows it (AllowPlainHttp=1).
    bool AllowPlainHttp = false;
    // 0: no bound.
    int IdleTimeoutSeconds = 60;
    long MinBytesPerSecond = 0;
    int MinRateSeconds = 0;

    // Called at every change of ReadyState (0 to 4).
    std::function<void(int)> OnStateChange;

    // Starts a GET (`upload` false) or a POST of SrcFilePath. False when the
    // request cannot even be made (the source file cannot be read).
    bool Start(bool upload);
    // Lets the request advance for at most `waitMs`; true once it has ended.
    bool Step(int waitMs);
    void Abort();

    int ReadyState() const { return m_state; }
    bool Successfull() const { return m_result == TransferResult::Succeeded; }
    bool Aborted() const { return m_result == TransferResult::Aborted; }
    TransferResult Result() const { return m_result; }
    NetworkReason Reason() const { return m_reason; }
    // The request ended because the server's certificate could not be
    // verified (or the CaFile could not be read).
    bool CertificateRefused() const { return m_reason == NetworkReason::Certificate; }
    // How many times the request was sent again after the server said to
    // come back later (503, 429).
    int Retries() const { return m_retries; }
    // Waiting to ask again.
    bool WaitingToRetry() const { return m_retryAt.has_value(); }
    // Bytes of the answer received and of the body sent so far.
    std::int64_t Received() const { return m_received; }
    std::int64_t Sent() const { return m_sent; }
    // Whether the whole request has gone out and the answer is awaited.
    bool RequestSent() const { return m_requestSent; }
    long Status() const { return m_status; }
    const std::string& StatusText() const { return m_statusText; }
    // "404: Not Found", as public message 3 shows it.
    std::string StatusLine() const { return std::to_string(m_status) + ": " + m_statusText; }

    // The request URL: BaseUrl + Url + "?login=" + login + "&pass=" + password,
    // the two values percent-encoded so that "&", blanks and the like reach
    // the server as they were typed.
    static std::string RequestUrl(const std::string& base, const std::string& path, const std::string& login,
                                  const std::string& password);
    // The upload body: a `root` element declaring the datatypes namespace,
    // with one FILE child of type bin.base64 holding the whole file.
    static bool UploadBody(const std::string& file, std::string& body, std::string& error);
    // Whether `url` may carry a password: https, or http to a loopback
    // address (127.0.0.0/8, ::1, localhost), read as the client reads it.
    static bool IsSafeForPassword(const std::string& url);

    // Seconds to wait before asking again, from the value of a Retry-After
    // header (absent: nullopt); a missing or unreasonable value (not a whole
    // number of seconds from 1 to an hour) gets a short default.
    static int RetryDelaySeconds(const std::optional<std::string>& retryAfter);

private:
    using Clock = std::chrono::steady_clock;
    // What the bytes of the request are doing, for the rate: each stage is
    // judged from its own start, so that a server thinking in silence over a
    // small upload is not taken for a slow one.
    enum class Flow { Connecting, Sending, Thinking, Answering };

    bool Launch();
    bool RetryLater();
    void SetState(int state);
    void Finish(int curlCode);
    void GiveUp(NetworkReason reason, const std::string& text);
    bool RateFailed();
    void Touch() { m_lastActivity = Clock::now(); }
    void DropAnswerFile();
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
    static int OnProgress(void* self, std::int64_t downTotal, std::int64_t down, std::int64_t upTotal, std::int64_t up);

    struct Curl;
    std::unique_ptr<Curl> m_curl;
    // The request's URL, read once and checked; every attempt goes to it.
    struct UrlFree {
        void operator()(CURLU* url) const;
    };
    std::unique_ptr<CURLU, UrlFree> m_url;
    std::string m_body;
    std::string m_answerPath;    // the temporary file of the answer, while it comes
    std::FILE* m_answer = nullptr;
    bool m_writeFailed = false;
    bool m_upload = false;
    std::int64_t m_received = 0;
    std::int64_t m_headerBytes = 0;  // of the answer's heads
    std::int64_t m_sent = 0;
    bool m_requestSent = false;
    std::optional<std::string> m_retryAfter;  // of the answer's last head
    int m_retries = 0;
    Clock::time_point m_started;
    std::optional<Clock::time_point> m_retryAt;  // waiting to ask again
    Flow m_flow = Flow::Connecting;
    Clock::time_point m_rateFrom;   // the start of the rate's current window
    std::int64_t m_rateBytes = 0;   // bytes moved before it
    int m_state = 0;
    TransferResult m_result = TransferResult::Running;
    NetworkReason m_reason = NetworkReason::None;
    long m_status = 0;
    std::string m_statusText;
    Clock::time_point m_lastActivity;
};

}  // namespace manager
