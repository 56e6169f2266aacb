/*
 * Fetches web addresses through a libcurl opened at run time, and offers a fake that answers from
 * canned responses. Get returns a shared request at once, and its holder watches isDone while
 * repeated Poll calls move it on. Until a background thread has loaded the library, transfers
 * queue in waiting_; then Start configures them and moves them to transfers_, and Finish copies
 * the outcome into the request. The queues and the multi handle have no lock, so Get, Poll and
 * destruction belong on one thread.
 */
#include "platform/web_request.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <curl/curl.h>
#include <dlfcn.h>
#include <mutex>

#include "engine/core/log.h"

namespace platform {

namespace {

// Only text is lowered, so prefix must be given in lower case.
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

// Leaves statusCode and body alone, so a caller that wants the body gone clears it itself, as
// Finish does for an oversized response.
void Fail(WebRequest& request, std::string message) {
    request.isDone = true;
    request.networkError = true;
    request.error = std::move(message);
}

CURLM* Multi(void* handle) {
    return static_cast<CURLM*>(handle);
}

// The libraries tried, in order, when none is named: the OpenSSL build, then the GnuTLS one.
constexpr const char* kDefaultLibraries = "libcurl.so.4:libcurl-gnutls.so.4";

} // namespace

// The part of libcurl's interface the requests use, resolved from the loaded library.
struct CurlWebRequests::Library {
    // Empty when the library is usable. Otherwise the function pointers may be null and must not
    // be called; Start checks this before it uses any of them.
    std::string error;
    CURLM* (*multiInit)() = nullptr;
    CURLMcode (*multiCleanup)(CURLM*) = nullptr;
    CURLMcode (*multiAddHandle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multiRemoveHandle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multiPerform)(CURLM*, int*) = nullptr;
    CURLMsg* (*multiInfoRead)(CURLM*, int*) = nullptr;
    CURL* (*easyInit)() = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;

    // Opens the first of the colon-separated names that loads, resolves every function and runs libcurl's global
    // set-up. The library stays loaded for the process's life: its TLS libraries do not survive being unloaded.
    static const Library* Load(const std::string& names);
    // The cast takes its type from the pointer passed in, so each member's declaration has to
    // match the libcurl function named. An earlier error is kept, so one missing function is
    // reported rather than a list.
    template <typename Function> bool Resolve(void* handle, Function& function, const char* name) {
        function = reinterpret_cast<Function>(dlsym(handle, name));
        if (function == nullptr && error.empty()) {
            error = std::string("libcurl lacks ") + name;
        }
        return function != nullptr;
    }
    // Starts loading names on a thread of its own, once per process and name; every caller shares the outcome.
    static std::shared_future<const Library*> LoadInBackground(const std::string& names);
};

const CurlWebRequests::Library* CurlWebRequests::Library::Load(const std::string& names) {
    auto* library = new Library(); // lives as long as the process, as the loaded code does
    void* handle = nullptr;
    std::string tried;
    // The loop runs while from <= size, so the last name, which has no colon after it, is handled
    // too. For "a:b" from goes 0, 2, 4 and stops past size 3; an empty string makes one pass and
    // is skipped as an empty name.
    for (size_t from = 0; from <= names.size() && handle == nullptr;) {
        const size_t colon = std::min(names.find(':', from), names.size());
        const std::string name = names.substr(from, colon - from);
        from = colon + 1;
        if (name.empty()) {
            continue;
        }
        // RTLD_NOW makes unresolved function references fail here, where the next name can still
        // be tried, instead of at a later call. RTLD_LOCAL keeps the library's symbols from
        // serving libraries loaded afterwards.
        handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* why = dlerror();
            tried += (tried.empty() ? "" : "; ") + std::string(why != nullptr ? why : name);
        }
    }
    if (handle == nullptr) {
        library->error = "libcurl could not be loaded (" + (tried.empty() ? std::string("no library named") : tried) +
                         "); web requests are not available";
        return library;
    }
    CURLcode (*globalInit)(long) = nullptr;
    // A single & evaluates every operand, whereas && would stop at the first missing function and
    // leave the remaining pointers unset.
    const bool resolved = library->Resolve(handle, globalInit, "curl_global_init") &
                          library->Resolve(handle, library->multiInit, "curl_multi_init") &
                          library->Resolve(handle, library->multiCleanup, "curl_multi_cleanup") &
                          library->Resolve(handle, library->multiAddHandle, "curl_multi_add_handle") &
                          library->Resolve(handle, library->multiRemoveHandle, "curl_multi_remove_handle") &
                          library->Resolve(handle, library->multiPerform, "curl_multi_perform") &
                          library->Resolve(handle, library->multiInfoRead, "curl_multi_info_read") &
                          library->Resolve(handle, library->easyInit, "curl_easy_init") &
                          library->Resolve(handle, library->easyCleanup, "curl_easy_cleanup") &
                          library->Resolve(handle, library->easySetopt, "curl_easy_setopt") &
                          library->Resolve(handle, library->easyGetinfo, "curl_easy_getinfo") &
                          library->Resolve(handle, library->easyStrerror, "curl_easy_strerror");
    // When a function is missing, Resolve has already set the error and globalInit may be null, so
    // the set-up is skipped.
    if (resolved && globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        library->error = "libcurl's global set-up failed";
    }
    return library;
}

std::shared_future<const CurlWebRequests::Library*>
CurlWebRequests::Library::LoadInBackground(const std::string& names) {
    static std::mutex mutex;
    // Never destroyed, as the libraries stay loaded: a request made while the process ends finds it still there.
    static auto* loads = new std::map<std::string, std::shared_future<const Library*>>();
    // Held across both lookup and launch, so two callers with the same names cannot start two
    // loads. The loading itself runs on the other thread, outside the lock.
    const std::lock_guard lock(mutex);
    std::shared_future<const Library*>& load = (*loads)[names];
    // A new name gets an empty future from operator[], which is how a load not yet started is
    // recognised.
    if (!load.valid()) {
        // names is captured by copy because the thread can outlive the caller's string. The map
        // keeps a share of the future, so no caller letting go of its own copy blocks until the
        // load ends.
        load = std::async(std::launch::async, [names] { return Load(names); }).share();
    }
    return load;
}

bool IsHttpUrl(std::string_view url) {
    return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

// One request on its way through libcurl. easy is null before Start and after Drop. While it is
// set, libcurl holds raw pointers to this object and to errorText, so the object must neither move
// nor be destroyed; the lists therefore store it by unique_ptr.
struct CurlWebRequests::Transfer {
    CURL* easy = nullptr;
    std::shared_ptr<WebRequest> request;
    WebRequestOptions options;
    char errorText[CURL_ERROR_SIZE] = {};

    // Stops the transfer as soon as the body would pass the cap, whether or not a Content-Length was sent.
    static size_t WriteBody(char* data, size_t size, size_t count, void* user) {
        auto& transfer = *static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        const size_t maxBytes = transfer.options.maxBytes;
        // Compares with the room left instead of adding, so the sum cannot overflow, and the min
        // keeps the subtraction from going below zero. With a cap of 100 and 90 bytes stored, a
        // block of 10 fits and one of 11 is refused.
        if (bytes > maxBytes - std::min(maxBytes, transfer.request->body.size())) {
            // libcurl will report the refusal as a plain write error; this flag lets Finish give
            // the real cause.
            transfer.request->tooLarge = true;
            return CURL_WRITEFUNC_ERROR;
        }
        transfer.request->body.append(data, bytes);
        return bytes;
    }
};

CurlWebRequests::CurlWebRequests() : CurlWebRequests(kDefaultLibraries) {}

CurlWebRequests::CurlWebRequests(std::string libraryName) : libraryName_(std::move(libraryName)) {}

CurlWebRequests::~CurlWebRequests() {
    // Queued transfers have no libcurl handle yet, so failing the request is enough; its holder
    // sees isDone instead of waiting for good.
    for (const auto& transfer : waiting_) {
        Fail(*transfer->request, "request cancelled");
    }
    for (const auto& transfer : transfers_) {
        // Easy handles have to leave the multi handle before multiCleanup below destroys it.
        Drop(*transfer);
        Fail(*transfer->request, "request cancelled");
    }
    if (multi_ != nullptr) {
        library_->multiCleanup(Multi(multi_));
    }
    // A library still loading runs libcurl's global set-up (and OpenSSL's) on its thread; the process must not end
    // under it, as that set-up registers what the process's end tears down.
    if (loading_.valid()) {
        loading_.wait();
    }
}

// The request returned may already be done, either because the address was refused or because
// Start failed, so callers must check isDone before waiting.
WebRequests::Handle CurlWebRequests::Get(std::string url, WebContent content, const WebRequestOptions& options) {
    std::shared_ptr<WebRequest> request = NewRequest(std::move(url), content);
    if (!IsHttpUrl(request->url)) {
        Fail(*request, "only http and https addresses can be requested: " + request->url);
        engine::Log::Error("web request refused: " + request->error);
        return request;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->options = options;
    // The first accepted request triggers the load, so a program that makes none never opens
    // libcurl.
    if (!loading_.valid()) {
        loading_ = Library::LoadInBackground(libraryName_);
    }
    // The library can become ready while older requests still wait for the next Poll. Queuing
    // behind them keeps the starting order.
    if (LibraryReady() && waiting_.empty()) {
        Start(std::move(transfer));
    } else {
        waiting_.push_back(std::move(transfer));
    }
    return request;
}

// Never blocks: a zero wait only asks whether the load has ended. The first call to find it ended
// stores library_, so the error is logged once and the multi handle is created once. A failed load
// also counts as ready, which lets Start fail the queued requests instead of leaving them pending.
bool CurlWebRequests::LibraryReady() {
    if (library_ == nullptr && loading_.valid() &&
        loading_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        library_ = loading_.get();
        if (!library_->error.empty()) {
            engine::Log::Error("web requests: " + library_->error);
        } else {
            multi_ = library_->multiInit();
            if (multi_ == nullptr) {
                engine::Log::Error("web requests: cannot start libcurl; every request will fail");
            }
        }
    }
    return library_ != nullptr;
}

void CurlWebRequests::Start(std::unique_ptr<Transfer> transfer) {
    WebRequest& request = *transfer->request;
    if (!library_->error.empty()) {
        Fail(request, library_->error);
        return;
    }
    // multi_ is null when libcurl could not create it; both that and a failed easyInit end in the
    // same error.
    CURL* easy = multi_ != nullptr ? library_->easyInit() : nullptr;
    if (easy == nullptr) {
        Fail(request, "cannot start a transfer");
        return;
    }
    transfer->easy = easy;
    const WebRequestOptions& options = transfer->options;
    const Library& curl = *library_;
    curl.easySetopt(easy, CURLOPT_URL, request.url.c_str());
    // Set for the first address and again for redirects, so a server cannot redirect the transfer
    // to another kind of address such as file.
    curl.easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl.easySetopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easySetopt(easy, CURLOPT_MAXREDIRS, options.maxRedirects);
    curl.easySetopt(easy, CURLOPT_TIMEOUT_MS, options.timeoutMs);
    curl.easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    // Lets libcurl give up early when the announced length is over the cap; WriteBody covers
    // bodies of unannounced length. easySetopt is variadic and converts nothing, so the cast must
    // supply the type this option reads.
    curl.easySetopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    // Keeps libcurl from using signals for its timeouts, which do not suit a process with several
    // threads.
    curl.easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easySetopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl.easySetopt(easy, CURLOPT_USERAGENT, "party-games");
    curl.easySetopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl.easySetopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::WriteBody);
    curl.easySetopt(easy, CURLOPT_WRITEDATA, transfer.get());
    // The same pointer serves twice: WRITEDATA brings it to WriteBody, and PRIVATE lets Poll get
    // from a finished easy handle back to its transfer.
    curl.easySetopt(easy, CURLOPT_PRIVATE, transfer.get());

    if (curl.multiAddHandle(Multi(multi_), easy) != CURLM_OK) {
        // The handle never joined the multi handle, so it is cleaned up directly and not through
        // Drop.
        curl.easyCleanup(easy);
        Fail(request, "cannot start a transfer");
        return;
    }
    // Moving the unique_ptr leaves the Transfer at its address, so the pointers given to libcurl
    // stay valid.
    transfers_.push_back(std::move(transfer));
}

// Removes the handle from the multi handle before freeing it, the order libcurl requires. Setting
// easy to null makes a second call harmless and marks the transfer for Poll to erase.
void CurlWebRequests::Drop(Transfer& transfer) {
    if (transfer.easy != nullptr) {
        library_->multiRemoveHandle(Multi(multi_), transfer.easy);
        library_->easyCleanup(transfer.easy);
        transfer.easy = nullptr;
    }
}

void CurlWebRequests::Finish(Transfer& transfer, int code) {
    WebRequest& request = *transfer.request;
    const Library& curl = *library_;
    // Stays 0 when no response arrived, for example after a failed connection.
    long status = 0;
    curl.easyGetinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    request.statusCode = status;
    const char* contentType = nullptr;
    if (curl.easyGetinfo(transfer.easy, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType != nullptr) {
        // The text belongs to the easy handle and is gone after Drop, so it is copied here.
        request.contentType = contentType;
    }
    if (code == CURLE_FILESIZE_EXCEEDED) {
        request.tooLarge = true;
    }
    // Tested before code, because a body stopped by WriteBody arrives as a write error and would
    // otherwise be reported as one. The part already received is thrown away.
    if (request.tooLarge) {
        request.body.clear();
        Fail(request, "response larger than " + std::to_string(transfer.options.maxBytes) + " bytes");
    } else if (code != CURLE_OK) {
        // errorText holds libcurl's detailed message when it wrote one; the general text for the
        // code is the fallback.
        Fail(request,
             transfer.errorText[0] != '\0' ? transfer.errorText : curl.easyStrerror(static_cast<CURLcode>(code)));
    } else {
        request.isDone = true;
        // A 404 is a completed transfer: httpError is set, networkError is not, and the body is
        // kept for the caller.
        request.httpError = status >= 400;
        if (request.httpError) {
            request.error = "HTTP status " + std::to_string(status);
        }
    }
    Drop(transfer);
}

void CurlWebRequests::StartWaiting() {
    std::vector<std::unique_ptr<Transfer>> waiting;
    // Emptying waiting_ lets later Get calls start their transfers directly again.
    waiting.swap(waiting_);
    for (auto& transfer : waiting) {
        Start(std::move(transfer));
    }
}

void CurlWebRequests::Poll() {
    // A request nobody holds any more is abandoned: its routine ended with its object.
    std::erase_if(waiting_, [](const auto& transfer) { return transfer->request.use_count() == 1; });
    for (const auto& transfer : transfers_) {
        // A count of 1 means that only the transfer itself still holds the request.
        if (transfer->request.use_count() == 1) {
            // Drop has to free the libcurl handle before the entry is erased, since Transfer has
            // no destructor that would do it.
            Drop(*transfer);
        }
    }
    std::erase_if(transfers_, [](const auto& transfer) { return transfer->easy == nullptr; });
    if (!LibraryReady()) {
        return;
    }
    StartWaiting();
    // With no multi handle, StartWaiting has just failed the queued requests, so nothing is left
    // to drive.
    if (multi_ == nullptr || transfers_.empty()) {
        return;
    }

    const Library& curl = *library_;
    int running = 0;
    // Does whatever work is possible now and returns without waiting for the network, so progress
    // depends on Poll being called again.
    curl.multiPerform(Multi(multi_), &running);
    int queued = 0;
    while (CURLMsg* message = curl.multiInfoRead(Multi(multi_), &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        Transfer* transfer = nullptr;
        curl.easyGetinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        if (transfer != nullptr) {
            // The result is passed by value because Finish removes the easy handle, after which
            // message is no longer valid.
            Finish(*transfer, message->data.result);
        }
    }
    // Finished transfers are erased only after the loop, so the list is not changed while messages
    // are still being matched to its entries.
    std::erase_if(transfers_, [](const auto& transfer) { return transfer->easy == nullptr; });
}

// Matches the whole URL string, query included. A later SetResponse or SetNetworkError for the
// same URL replaces this one.
void FakeWebRequests::SetResponse(const std::string& url, long statusCode, std::string body, std::string contentType) {
    canned_[url] = Canned{false, statusCode, std::move(body), std::move(contentType), {}};
}

void FakeWebRequests::SetNetworkError(const std::string& url, std::string message) {
    canned_[url] = Canned{true, 0, {}, {}, std::move(message)};
}

WebRequests::Handle FakeWebRequests::Get(std::string url, WebContent content, const WebRequestOptions&) {
    // Recorded before the address check, so refused URLs are listed too, and before url is moved
    // from on the next line.
    requested_.push_back(url);
    std::shared_ptr<WebRequest> request = NewRequest(std::move(url), content);
    if (!IsHttpUrl(request->url)) {
        Fail(*request, "only http and https addresses can be requested: " + request->url);
        return request;
    }
    pending_.push_back(request);
    return request;
}

// Finishes everything pending in one call. Answers are looked up here and not in Get, so a
// response set between Get and Poll still applies.
void FakeWebRequests::Poll() {
    std::vector<std::shared_ptr<WebRequest>> finishing;
    finishing.swap(pending_);
    for (const auto& request : finishing) {
        const auto found = canned_.find(request->url);
        if (found == canned_.end()) {
            // A URL without a canned answer fails as a network error, so a forgotten set-up shows
            // as a failed request and not as one that never ends.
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
        // Copied rather than moved, so the same canned answer can serve repeated requests.
        request->body = canned.body;
        request->contentType = canned.contentType;
        if (request->httpError) {
            request->error = "HTTP status " + std::to_string(canned.statusCode);
        }
    }
}

} // namespace platform
