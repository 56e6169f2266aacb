/*
 * Runs the curl-backed web requests against a loopback server and checks how each one ends. A
 * request moves forward only while the test calls Poll, so the tests start one, poll until its
 * handle reports isDone, then read the result from that same handle. Refused addresses and a
 * missing library are checked here too, along with the pending count, which must return to zero.
 */
#include "platform/web_request.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "platform/loopback_http_server.h"

namespace {

using namespace std::chrono_literals;

using platform_test::LoopbackHttpServer;

// The shared loopback server with the routes these tests ask for; "/slow" is accepted but never answered.
class LoopbackServer : public LoopbackHttpServer {
public:
    LoopbackServer() {
        // Twice the 1000 bytes that the size cap test allows.
        const std::string big(2000, 'x');
        Route("/hello", Response("200 OK", "hello"));
        Route("/missing", Response("404 Not Found", "nope"));
        Route("/redirect", Response("302 Found", "", "text/plain", "Location: /hello\r\n"));
        Route("/loop", Response("302 Found", "", "text/plain", "Location: /loop\r\n"));
        Route("/big", Response("200 OK", big));
        // No length announced: only counting the bytes as they arrive can stop it.
        Route("/big-unannounced", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + big);
        Route("/slow", Slow());
    }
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
        // A failed ASSERT leaves only this helper, so the calling test still goes on to its own
        // checks.
        ASSERT_TRUE(request->isDone) << request->url;
    }

    // Declared before web so that it is destroyed after it: requests still open at the end of a
    // test are torn down while the server exists.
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
    // A 404 is an httpError that keeps its body, not a networkError. "/loop" keeps answering 302,
    // so it runs past the three allowed redirects and fails with the last status still readable.
    // Both big replies have status 200 yet fail as networkError with tooLarge set, and their
    // partial body is not handed out.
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
        // An error text must be present exactly when one of the two failure flags is expected.
        EXPECT_EQ(request->error.empty(), !c.networkError && !c.httpError) << c.path;
    }
    EXPECT_EQ(web.PendingCount(), 0u);
}

TEST_F(WebRequestTest, SilentServerTimesOut) {
    ASSERT_TRUE(server.Ok());
    platform::WebRequestOptions options;
    // Far below the five seconds of WaitDone, so it is the request's own timeout that ends the
    // wait. The 3 s bound below leaves room for a slow machine.
    options.timeoutMs = 200;
    const auto started = std::chrono::steady_clock::now();
    const auto request = web.GetImage(server.Url("/slow"), options);
    WaitDone(request);
    EXPECT_TRUE(request->networkError);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
}

TEST_F(WebRequestTest, OtherSchemesAreRefusedAtOnceAndDroppedRequestsAreCancelled) {
    engine::LogCapture log;
    // No Poll is called in this loop, so the refusal has to happen inside GetText itself. The last
    // address has no scheme at all and is refused as well.
    for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/passwd", "gopher://127.0.0.1/", "127.0.0.1/hello"}) {
        const auto request = web.GetText(url);
        EXPECT_TRUE(request->isDone) << url;
        EXPECT_TRUE(request->networkError) << url;
    }
    EXPECT_EQ(log.ErrorCount(), 4u);
    EXPECT_EQ(web.PendingCount(), 0u);

    auto dropped = web.GetText(server.Url("/slow"));
    EXPECT_EQ(web.PendingCount(), 1u);
    // Letting go of the only handle is the cancellation; the count is checked after one Poll,
    // without waiting for the silent server.
    dropped.reset();
    web.Poll();
    EXPECT_EQ(web.PendingCount(), 0u);
}

// Without libcurl a request waits for the library's loading, then fails with an error that names the cause; a request
// made after that fails at once.
TEST(CurlWebRequestsWithoutLibraryTest, RequestsFailWithTheReason) {
    engine::LogCapture log;
    platform::CurlWebRequests web("libcurl-that-is-not-there.so.4");
    const auto first = web.GetText("http://127.0.0.1:1/hello");
    // The failure is not known yet at this point: the request counts as pending until polling
    // brings the outcome of the loading.
    EXPECT_EQ(web.PendingCount(), 1u);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!first->isDone && std::chrono::steady_clock::now() < deadline) {
        web.Poll();
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_TRUE(first->isDone);
    EXPECT_TRUE(first->networkError);
    EXPECT_NE(first->error.find("libcurl could not be loaded"), std::string::npos) << first->error;
    EXPECT_EQ(web.PendingCount(), 0u);
    // Checked before the second request is made, so this one error belongs to the first.
    EXPECT_EQ(log.ErrorCount(), 1u);

    // Not polled: the remembered loading failure must finish it on the spot, with the same text,
    // for images as for text.
    const auto later = web.GetImage("https://127.0.0.1:1/picture.png");
    EXPECT_TRUE(later->isDone);
    EXPECT_TRUE(later->networkError);
    EXPECT_EQ(later->error, first->error);
}

} // namespace
