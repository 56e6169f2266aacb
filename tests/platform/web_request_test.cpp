#include "platform/web_request.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/core/log.h"

namespace {

using namespace std::chrono_literals;

std::string Response(const std::string& status, const std::string& body, const std::string& extraHeaders = {}) {
    return "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

// Serves canned responses on 127.0.0.1 from one thread; "/slow" is accepted but never answered.
class LoopbackServer {
public:
    LoopbackServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            listen(listener_, 16) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            return;
        }
        port_ = ntohs(address.sin_port);
        const std::string big(2000, 'x');
        routes_ = {
            {"/hello", Response("200 OK", "hello")},
            {"/missing", Response("404 Not Found", "nope")},
            {"/redirect", Response("302 Found", "", "Location: /hello\r\n")},
            {"/loop", Response("302 Found", "", "Location: /loop\r\n")},
            {"/big", Response("200 OK", big)},
            // No length announced: only counting the bytes as they arrive can stop it.
            {"/big-unannounced", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + big},
        };
        thread_ = std::thread([this] { Serve(); });
    }

    ~LoopbackServer() {
        stop_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
        for (const int fd : held_) {
            close(fd);
        }
        if (listener_ >= 0) {
            close(listener_);
        }
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    bool Ok() const { return port_ != 0; }

private:
    void Serve() {
        while (!stop_) {
            pollfd waiting{listener_, POLLIN, 0};
            if (poll(&waiting, 1, 20) <= 0) {
                continue;
            }
            const int client = accept(listener_, nullptr, nullptr);
            if (client < 0) {
                continue;
            }
            const std::string path = ReadPath(client);
            if (path == "/slow") {
                held_.push_back(client);
                continue;
            }
            const auto route = routes_.find(path);
            const std::string reply = route != routes_.end() ? route->second : Response("404 Not Found", "");
            send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            close(client);
        }
    }

    static std::string ReadPath(int client) {
        std::string request;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
            pollfd readable{client, POLLIN, 0};
            if (poll(&readable, 1, 1000) <= 0) {
                break;
            }
            const ssize_t count = recv(client, buffer, sizeof buffer, 0);
            if (count <= 0) {
                break;
            }
            request.append(buffer, static_cast<size_t>(count));
        }
        const size_t start = request.find(' ');
        const size_t end = request.find(' ', start + 1);
        return start == std::string::npos || end == std::string::npos ? "" : request.substr(start + 1, end - start - 1);
    }

    int listener_ = -1;
    uint16_t port_ = 0;
    std::map<std::string, std::string> routes_;
    std::vector<int> held_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class WebRequestTest : public ::testing::Test {
protected:
    // Polls as a frame loop would, bounded so that a hang fails the test instead of stalling it.
    void WaitDone(const platform::WebRequests::Handle& request) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!request->isDone && std::chrono::steady_clock::now() < deadline) {
            web.Poll();
            std::this_thread::sleep_for(2ms);
        }
        ASSERT_TRUE(request->isDone) << request->url;
    }

    LoopbackServer server;
    platform::CurlWebRequests web;
};

TEST_F(WebRequestTest, OutcomesOfStatusRedirectAndSizeCap) {
    ASSERT_TRUE(server.Ok());
    struct Case {
        const char* path;
        bool networkError;
        bool httpError;
        bool tooLarge;
        long status;
        const char* body;
    };
    const Case cases[] = {
        {"/hello", false, false, false, 200, "hello"},
        {"/missing", false, true, false, 404, "nope"},
        {"/redirect", false, false, false, 200, "hello"},
        {"/loop", true, false, false, 302, ""},
        {"/big", true, false, true, 200, ""},
        {"/big-unannounced", true, false, true, 200, ""},
    };
    platform::WebRequestOptions options;
    options.maxBytes = 1000;
    options.maxRedirects = 3;
    for (const Case& c : cases) {
        const auto request = web.GetText(server.Url(c.path), options);
        WaitDone(request);
        EXPECT_EQ(request->networkError, c.networkError) << c.path << ": " << request->error;
        EXPECT_EQ(request->httpError, c.httpError) << c.path;
        EXPECT_EQ(request->tooLarge, c.tooLarge) << c.path;
        EXPECT_EQ(request->statusCode, c.status) << c.path;
        EXPECT_EQ(request->body, c.body) << c.path;
        EXPECT_EQ(request->error.empty(), !c.networkError && !c.httpError) << c.path;
    }
    EXPECT_EQ(web.PendingCount(), 0u);
}

TEST_F(WebRequestTest, SilentServerTimesOut) {
    ASSERT_TRUE(server.Ok());
    platform::WebRequestOptions options;
    options.timeoutMs = 200;
    const auto started = std::chrono::steady_clock::now();
    const auto request = web.GetImage(server.Url("/slow"), options);
    WaitDone(request);
    EXPECT_TRUE(request->networkError);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
}

TEST_F(WebRequestTest, OtherSchemesAreRefusedAtOnceAndDroppedRequestsAreCancelled) {
    engine::LogCapture log;
    for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/passwd", "gopher://127.0.0.1/", "127.0.0.1/hello"}) {
        const auto request = web.GetText(url);
        EXPECT_TRUE(request->isDone) << url;
        EXPECT_TRUE(request->networkError) << url;
    }
    EXPECT_EQ(log.ErrorCount(), 4u);
    EXPECT_EQ(web.PendingCount(), 0u);

    auto dropped = web.GetText(server.Url("/slow"));
    EXPECT_EQ(web.PendingCount(), 1u);
    dropped.reset();
    web.Poll();
    EXPECT_EQ(web.PendingCount(), 0u);
}

} // namespace
