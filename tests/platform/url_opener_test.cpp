#include "platform/url_opener.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>
#include <thread>

#include "engine/core/log.h"
#include "temp_folder.h"

namespace {

TEST(BuildUrl, EncodesPathAndQueryAndRejectsHostsThatAreNotPlain) {
    struct Case {
        const char* host;
        const char* path;
        platform::UrlQuery query;
        const char* expected;
    };
    // An empty expected string means the host was refused. In the third case the path's space
    // becomes %20 while its slash stays, but in a query value "&", "=", "/" and both bytes of
    // \xc3\xa9 are escaped and "~._-" passes unchanged. A path without a leading slash gets one,
    // and a port is allowed in the host.
    const Case cases[] = {
        {"play.google.com",
         "/store/apps/details",
         {{"id", "com.example.tanks"}},
         "https://play.google.com/store/apps/details?id=com.example.tanks"},
        {"itunes.apple.com", "app/id123456", {}, "https://itunes.apple.com/app/id123456"},
        {"example.com",
         "/a b",
         {{"q", "a b&c=d/\xc3\xa9"}, {"k y", "~._-"}},
         "https://example.com/a%20b?q=a%20b%26c%3Dd%2F%C3%A9&k%20y=~._-"},
        {"example.com:8443", "/", {}, "https://example.com:8443/"},
        {"evil.com/x?", "/", {}, ""},
        {"user@evil.com", "/", {}, ""},
        {"", "/", {}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::BuildUrl(c.host, c.path, c.query), c.expected) << c.host << c.path;
    }
}

TEST(UrlOpener, OnlyPlainHttpsAddressesAreOpened) {
    const char* refused[] = {"http://example.com/",  "javascript:alert(1)", "https://",
                             "https://a.com/x y",    "https://a.com/\n",    "file:///etc/passwd",
                             "-https://example.com", "https://us@er.com/",  "https://a.com/$(reboot)",
                             "https://a.com/`x`",    "https://a.com/a;b",   "https://a.com/#frag"};
    engine::LogCapture log;
    platform::FakeUrlOpener fake;
    platform::DesktopUrlOpener desktop;
    for (const char* url : refused) {
        EXPECT_FALSE(platform::IsOpenableUrl(url)) << url;
        EXPECT_FALSE(fake.Open(url)) << url;
        EXPECT_FALSE(desktop.Open(url)) << url;
    }
    // Twelve addresses refused by two openers make 24 errors, which leaves none for the
    // IsOpenableUrl calls.
    EXPECT_EQ(log.ErrorCount(), 2 * std::size(refused));
    EXPECT_EQ(fake.Refused().size(), std::size(refused));

    const std::string built = platform::BuildUrl("play.google.com", "/store/apps/details", {{"id", "a b"}});
    EXPECT_TRUE(fake.Open(built));
    ASSERT_EQ(fake.Opened().size(), 1u);
    EXPECT_EQ(fake.Opened()[0], built);
}

TEST(DesktopUrlOpener, PassesTheUrlAsOneArgumentWithoutAShell) {
    platform_test::TempFolder folder;
    const auto script = folder.Path() / "xdg-open";
    const auto output = folder.Path() / "argument";
    // The script writes to a .tmp name and renames it, so the polling below can't read a
    // half-written file. The temporary stream is closed at the end of this statement, before the
    // script is run.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" << output.string() << ".tmp\"\nmv \""
                          << output.string() << ".tmp\" \"" << output.string() << "\"\n";
    chmod(script.c_str(), 0755);
    const std::string savedPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    // The old PATH stays behind the folder because the script itself needs mv.
    setenv("PATH", (folder.Path().string() + ":" + savedPath).c_str(), 1);

    // The "&" joining the two pairs stays bare in the address, so a shell would end the command
    // there and lose "id=b".
    const std::string url = platform::BuildUrl("example.com", "/a", {{"q", "x'; $(y) `z`|w"}, {"id", "b"}});
    EXPECT_TRUE(platform::DesktopUrlOpener().Open(url));
    setenv("PATH", savedPath.c_str(), 1);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!std::filesystem::exists(output) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::ifstream in(output);
    // The script prints its argument count first, so "1|" proves that the address was not split.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "1|" + url);
}

} // namespace
