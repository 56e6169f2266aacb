#include "platform/web_request.h"

#include <algorithm>
#include <cctype>
#include <curl/curl.h>
#include <mutex>

#include "engine/core/log.h"

namespace platform {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

std::shared_ptr<WebRequest> NewRequest(std::string url, WebContent content) {
    auto request = std::make_shared<WebRequest>();
    request->url = std::move(url);
    request->content = content;
    return request;
}

void Fail(WebRequest& request, std::string message) {
    request.isDone = true;
    request.networkError = true;
    request.error = std::move(message);
}

CURLM* Multi(void* handle) {
    return static_cast<CURLM*>(handle);
}

} // namespace

bool IsHttpUrl(std::string_view url) {
    return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

struct CurlWebRequests::Transfer {
    CURL* easy = nullptr;
    std::shared_ptr<WebRequest> request;
    size_t maxBytes = 0;
    char errorText[CURL_ERROR_SIZE] = {};

    // Stops the transfer as soon as the body would pass the cap, whether or not a Content-Length was sent.
    static size_t WriteBody(char* data, size_t size, size_t count, void* user) {
        auto& transfer = *static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        if (bytes > transfer.maxBytes - std::min(transfer.maxBytes, transfer.request->body.size())) {
            transfer.request->tooLarge = true;
            return CURL_WRITEFUNC_ERROR;
        }
        transfer.request->body.append(data, bytes);
        return bytes;
    }
};

CurlWebRequests::CurlWebRequests() {
    // libcurl wants its global set-up once per process, before any handle.
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    if (multi_ == nullptr) {
        engine::Log::Error("web requests: cannot start libcurl; every request will fail");
    }
}

CurlWebRequests::~CurlWebRequests() {
    for (const auto& transfer : transfers_) {
        curl_multi_remove_handle(Multi(multi_), transfer->easy);
        curl_easy_cleanup(transfer->easy);
        Fail(*transfer->request, "request cancelled");
    }
    transfers_.clear();
    if (multi_ != nullptr) {
        curl_multi_cleanup(Multi(multi_));
    }
}

WebRequests::Handle CurlWebRequests::Get(std::string url, WebContent content, const WebRequestOptions& options) {
    std::shared_ptr<WebRequest> request = NewRequest(std::move(url), content);
    if (!IsHttpUrl(request->url)) {
        Fail(*request, "only http and https addresses can be requested: " + request->url);
        engine::Log::Error("web request refused: " + request->error);
        return request;
    }
    CURL* easy = multi_ != nullptr ? curl_easy_init() : nullptr;
    if (easy == nullptr) {
        Fail(*request, "cannot start a transfer");
        return request;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->easy = easy;
    transfer->request = request;
    transfer->maxBytes = options.maxBytes;

    curl_easy_setopt(easy, CURLOPT_URL, request->url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, options.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, options.timeoutMs);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "party-games");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());

    if (curl_multi_add_handle(Multi(multi_), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        Fail(*request, "cannot start a transfer");
        return request;
    }
    transfers_.push_back(std::move(transfer));
    return request;
}

void CurlWebRequests::Finish(Transfer& transfer, int code) {
    WebRequest& request = *transfer.request;
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    request.statusCode = status;
    const char* contentType = nullptr;
    if (curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType != nullptr) {
        request.contentType = contentType;
    }
    if (code == CURLE_FILESIZE_EXCEEDED) {
        request.tooLarge = true;
    }
    if (request.tooLarge) {
        request.body.clear();
        Fail(request, "response larger than " + std::to_string(transfer.maxBytes) + " bytes");
    } else if (code != CURLE_OK) {
        Fail(request,
             transfer.errorText[0] != '\0' ? transfer.errorText : curl_easy_strerror(static_cast<CURLcode>(code)));
    } else {
        request.isDone = true;
        request.httpError = status >= 400;
        if (request.httpError) {
            request.error = "HTTP status " + std::to_string(status);
        }
    }
    curl_multi_remove_handle(Multi(multi_), transfer.easy);
    curl_easy_cleanup(transfer.easy);
    transfer.easy = nullptr;
}

void CurlWebRequests::Poll() {
    if (multi_ == nullptr || transfers_.empty()) {
        return;
    }
    // A request nobody holds any more is abandoned: its routine ended with its object.
    for (const auto& transfer : transfers_) {
        if (transfer->request.use_count() == 1) {
            curl_multi_remove_handle(Multi(multi_), transfer->easy);
            curl_easy_cleanup(transfer->easy);
            transfer->easy = nullptr;
        }
    }
    std::erase_if(transfers_, [](const auto& transfer) { return transfer->easy == nullptr; });

    int running = 0;
    curl_multi_perform(Multi(multi_), &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(multi_), &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        if (transfer != nullptr) {
            Finish(*transfer, message->data.result);
        }
    }
    std::erase_if(transfers_, [](const auto& transfer) { return transfer->easy == nullptr; });
}

void FakeWebRequests::SetResponse(const std::string& url, long statusCode, std::string body, std::string contentType) {
    canned_[url] = Canned{false, statusCode, std::move(body), std::move(contentType), {}};
}

void FakeWebRequests::SetNetworkError(const std::string& url, std::string message) {
    canned_[url] = Canned{true, 0, {}, {}, std::move(message)};
}

WebRequests::Handle FakeWebRequests::Get(std::string url, WebContent content, const WebRequestOptions&) {
    requested_.push_back(url);
    std::shared_ptr<WebRequest> request = NewRequest(std::move(url), content);
    if (!IsHttpUrl(request->url)) {
        Fail(*request, "only http and https addresses can be requested: " + request->url);
        return request;
    }
    pending_.push_back(request);
    return request;
}

void FakeWebRequests::Poll() {
    std::vector<std::shared_ptr<WebRequest>> finishing;
    finishing.swap(pending_);
    for (const auto& request : finishing) {
        const auto found = canned_.find(request->url);
        if (found == canned_.end()) {
            Fail(*request, "could not resolve host of " + request->url);
            continue;
        }
        const Canned& canned = found->second;
        if (canned.networkError) {
            Fail(*request, canned.error);
            continue;
        }
        request->isDone = true;
        request->statusCode = canned.statusCode;
        request->httpError = canned.statusCode >= 400;
        request->body = canned.body;
        request->contentType = canned.contentType;
        if (request->httpError) {
            request->error = "HTTP status " + std::to_string(canned.statusCode);
        }
    }
}

} // namespace platform
