// One HTTP request of the server exchange: a GET that downloads a file, or a
// POST that uploads one (Base64 in an XML body) and may download the answer.
//
// The request runs without a thread of its own: the caller lets it advance
// with Step() while it keeps the windows working, and may Abort() it at any
// time. The answer is written to DestFilePath only when the status is 200.
// Failures are states, never exceptions.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace vandrel {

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
    // The certificate authorities (PEM) an https server's certificate must
    // chain to; empty: the system's store. A certificate that does not
    // verify, or a name it was not made for, ends the request unsent.
    std::string CaFile;

    // Called at every change of ReadyState (0 to 4).
    std::function<void(int)> OnStateChange;

    // Starts a GET (`upload` false) or a POST of SrcFilePath. False when the
    // request cannot even be made (the source file cannot be read).
    bool Start(bool upload);
    // Lets the request advance for at most `waitMs`; true once it has ended.
    bool Step(int waitMs);
    void Abort();

    int ReadyState() const { return m_state; }
    bool Successfull() const { return m_success; }
    bool Aborted() const { return m_aborted; }
    long Status() const { return m_status; }
    // The request ended because the server's certificate could not be
    // verified (or the CaFile could not be read).
    bool CertificateRefused() const { return m_certificateRefused; }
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

private:
    void SetState(int state);
    void Finish(int curlCode);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);

    struct Curl;
    std::unique_ptr<Curl> m_curl;
    std::string m_body;
    std::string m_answer;
    int m_state = 0;
    bool m_success = false;
    bool m_aborted = false;
    bool m_ended = false;
    bool m_certificateRefused = false;
    long m_status = 0;
    std::string m_statusText;
};

}  // namespace vandrel
