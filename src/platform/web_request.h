#pragma once

#include <cstddef>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// What a GET is for: the body is text, or the encoded bytes of an image (decoded by the render layer).
enum class WebContent { Text, Image };

/// Limits of one GET.
struct WebRequestOptions {
    /// Whole-transfer time-out in milliseconds, connecting included.
    long timeoutMs = 20'000;
    /// Time-out for connecting in milliseconds.
    long connectTimeoutMs = 10'000;
    /// Largest body accepted in bytes; a larger one ends the request with a network error.
    size_t maxBytes = 8 * 1024 * 1024;
    /// Most redirects followed (http and https targets only).
    long maxRedirects = 5;
};

/// State of one GET, filled in by WebRequests::Poll. Read it only while holding the handle.
struct WebRequest {
    /// The address asked for.
    std::string url;
    /// Text or image.
    WebContent content = WebContent::Text;
    /// True once the request has finished, whatever the outcome.
    bool isDone = false;
    /// The transfer failed: refused scheme, no connection, time-out, too many redirects, body too large.
    bool networkError = false;
    /// A response arrived with status 400 or above.
    bool httpError = false;
    /// The body exceeded WebRequestOptions::maxBytes (networkError is set too).
    bool tooLarge = false;
    /// HTTP status of the last response; 0 when none arrived.
    long statusCode = 0;
    /// Why the request failed; empty on success.
    std::string error;
    /// The response body: text, or the image file's bytes.
    std::string body;
    /// The Content-Type header of the response, if any.
    std::string contentType;
};

/// HTTP GETs polled once per frame, on the main thread. Dropping every handle to a request cancels it.
class WebRequests {
public:
    using Handle = std::shared_ptr<const WebRequest>;

    virtual ~WebRequests() = default;
    /// Starts a GET of url; anything but http or https is refused at once (done, with a network error).
    virtual Handle Get(std::string url, WebContent content, const WebRequestOptions& options = {}) = 0;
    /// Advances every transfer without blocking and completes the finished ones; call once per frame.
    virtual void Poll() = 0;
    /// Number of requests not finished yet.
    virtual size_t PendingCount() const = 0;

    /// Get of text.
    Handle GetText(std::string url, const WebRequestOptions& options = {}) {
        return Get(std::move(url), WebContent::Text, options);
    }
    /// Get of an image's bytes.
    Handle GetImage(std::string url, const WebRequestOptions& options = {}) {
        return Get(std::move(url), WebContent::Image, options);
    }
};

/// True when url starts with "http://" or "https://" (scheme letters in any case).
bool IsHttpUrl(std::string_view url);

/// The real transport on libcurl's multi interface, polled on the main thread. libcurl and its TLS chain are not
/// linked: the first request loads the library on a thread of its own (once per process), and requests made meanwhile
/// wait in a queue and start at the first Poll after it is loaded. When the library cannot be loaded every request
/// fails with a network error that says so.
class CurlWebRequests : public WebRequests {
public:
    /// The system's libcurl (libcurl.so.4, else libcurl-gnutls.so.4).
    CurlWebRequests();
    /// libcurl loaded from libraryName instead (a file name dlopen understands).
    explicit CurlWebRequests(std::string libraryName);
    ~CurlWebRequests() override;
    CurlWebRequests(const CurlWebRequests&) = delete;
    CurlWebRequests& operator=(const CurlWebRequests&) = delete;

    Handle Get(std::string url, WebContent content, const WebRequestOptions& options = {}) override;
    void Poll() override;
    size_t PendingCount() const override { return waiting_.size() + transfers_.size(); }

private:
    struct Transfer;
    struct Library;
    bool LibraryReady();
    void StartWaiting();
    void Start(std::unique_ptr<Transfer> transfer);
    void Finish(Transfer& transfer, int code);
    void Drop(Transfer& transfer);

    std::string libraryName_;
    // The process's loading of the library, started by the first http request.
    std::shared_future<const Library*> loading_;
    // The library once its loading has finished (its error says whether it loaded); null before.
    const Library* library_ = nullptr;
    void* multi_ = nullptr;
    // Requests made before the library was loaded, oldest first.
    std::vector<std::unique_ptr<Transfer>> waiting_;
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

/// Canned responses for tests: every request finishes at the next Poll; unknown URLs fail as unreachable.
class FakeWebRequests : public WebRequests {
public:
    /// Answers url with a status and body (status 400 and above sets httpError).
    void SetResponse(const std::string& url, long statusCode, std::string body, std::string contentType = {});
    /// Answers url with a network error carrying message.
    void SetNetworkError(const std::string& url, std::string message = "could not connect");

    Handle Get(std::string url, WebContent content, const WebRequestOptions& options = {}) override;
    void Poll() override;
    size_t PendingCount() const override { return pending_.size(); }

    /// Every URL asked for, in order.
    const std::vector<std::string>& Requested() const { return requested_; }

private:
    struct Canned {
        bool networkError = false;
        long statusCode = 0;
        std::string body;
        std::string contentType;
        std::string error;
    };
    std::map<std::string, Canned> canned_;
    std::vector<std::shared_ptr<WebRequest>> pending_;
    std::vector<std::string> requested_;
};

} // namespace platform
