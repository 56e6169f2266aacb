/*
 * Builds percent-encoded https URLs and hands accepted ones to the desktop's opener. BuildUrl and
 * BuildUrlFromSegments encode through AppendEncoded, and IsPlainHost decides which hosts they and
 * IsOpenableUrl accept. Both Open methods put the URL through IsOpenableUrl before doing anything
 * else. The desktop one then finds xdg-open and starts it in a process detached by a double fork,
 * while the fake one sorts the URL into its accepted or refused list.
 */
#include "platform/url_opener.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/log.h"

extern char** environ;

namespace platform {

namespace {

constexpr std::string_view Scheme = "https://";

bool IsUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Also encodes "%", so text that is already encoded comes out encoded twice: "%20" turns into
// "%2520".
void AppendEncoded(std::string& out, std::string_view text, bool keepSlash) {
    constexpr char hex[] = "0123456789ABCDEF";
    for (const char c : text) {
        if (IsUnreserved(c) || (keepSlash && c == '/')) {
            out += c;
        } else {
            // Where char is signed, a byte above 0x7F is negative and would index before the start
            // of hex; the cast keeps both halves within 0 to 15. Byte 0xC3 gives 0xC and 0x3,
            // written "%C3".
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        }
    }
}

// Letters, digits, dots and hyphens, optionally ":port"; no user info, no brackets.
bool IsPlainHost(std::string_view host) {
    const size_t colon = host.find(':');
    // Without a colon the position is npos, and substr then takes the whole host as the name.
    const std::string_view name = host.substr(0, colon);
    if (name.empty() || name.size() > 253 || name.front() == '.' || name.front() == '-') {
        return false;
    }
    for (const char c : name) {
        const bool ok =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
        if (!ok) {
            return false;
        }
    }
    if (colon == std::string_view::npos) {
        return true;
    }
    // A second colon lands in the port part and fails the digit check, so "a:1:2" is refused.
    const std::string_view port = host.substr(colon + 1);
    if (port.empty() || port.size() > 5) {
        return false;
    }
    for (const char c : port) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// The executable's full path, searched in PATH before forking so that the child only has to call execve.
std::string FindInPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const size_t end = dirs.find(':');
        const std::string_view dir = dirs.substr(0, end);
        if (!dir.empty()) {
            std::string candidate = std::string(dir) + "/" + program;
            if (access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
        // This test has to precede remove_prefix: npos + 1 wraps to 0, which would remove nothing
        // and search the last directory forever.
        if (end == std::string_view::npos) {
            return {};
        }
        dirs.remove_prefix(end + 1);
    }
}

} // namespace

std::string BuildUrl(std::string_view host, std::string_view path, const UrlQuery& query) {
    if (!IsPlainHost(host)) {
        return {};
    }
    std::string url(Scheme);
    url += host;
    // The slash ends the host, so a path given as "a" cannot run on into the host name.
    if (path.empty() || path.front() != '/') {
        url += '/';
    }
    AppendEncoded(url, path, true);
    char separator = '?';
    for (const auto& [key, value] : query) {
        url += separator;
        AppendEncoded(url, key, false);
        url += '=';
        AppendEncoded(url, value, false);
        separator = '&';
    }
    return url;
}

std::string BuildUrlFromSegments(std::string_view host, const std::vector<std::string>& segments,
                                 const UrlQuery& query) {
    // Segments "a/b" and "c" give "/a%2Fb/c": the slashes added here separate, those inside a
    // segment are encoded.
    std::string path;
    for (const std::string& segment : segments) {
        path += '/';
        AppendEncoded(path, segment, false);
    }
    // The encoded path holds only unreserved characters, "%" and "/"; BuildUrl would encode the "%" again.
    std::string url = BuildUrl(host, "/", query);
    if (url.empty()) {
        return url;
    }
    // The host holds no slash, so the first one after the scheme is the "/" passed to BuildUrl.
    // Replacing just that character leaves the query behind it in place.
    const size_t slash = url.find('/', Scheme.size());
    url.replace(slash, 1, path.empty() ? std::string("/") : path);
    return url;
}

bool IsOpenableUrl(std::string_view url) {
    if (url.size() <= Scheme.size() || url.substr(0, Scheme.size()) != Scheme) {
        return false;
    }
    // Exactly the characters BuildUrl writes, so nothing a shell or a browser might act on gets through.
    for (const char c : url) {
        if (!IsUnreserved(c) && c != '/' && c != '?' && c != '&' && c != '=' && c != '%' && c != ':') {
            return false;
        }
    }
    const std::string_view rest = url.substr(Scheme.size());
    return IsPlainHost(rest.substr(0, rest.find_first_of("/?#")));
}

bool DesktopUrlOpener::Open(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        engine::Log::Error("refusing to open a URL that is not a plain https address: " + std::string(url));
        return false;
    }
    const std::string program = FindInPath("xdg-open");
    if (program.empty()) {
        engine::Log::Error("cannot open " + std::string(url) + ": xdg-open was not found");
        return false;
    }
    // A string_view need not end in a null byte and execve needs one, so the URL is copied. The
    // copy is made before fork because the child must not allocate.
    std::string argument(url);
    char* argv[] = {const_cast<char*>("xdg-open"), argument.data(), nullptr};

    // The intermediate child exits at once, so the opener is adopted by init and never lingers as a zombie;
    // between fork and exec only async-signal-safe calls are made.
    const pid_t child = fork();
    if (child < 0) {
        engine::Log::Error("cannot open " + std::string(url) + ": " + std::strerror(errno));
        return false;
    }
    if (child == 0) {
        const pid_t opener = fork();
        if (opener == 0) {
            execve(program.c_str(), argv, environ);
            // Reached only when execve fails. _exit skips the exit handlers and stdio buffers
            // copied from the parent, which exit would run and flush a second time.
            _exit(127);
        }
        // Reports only whether the second fork worked. A failing execve happens in the grandchild,
        // so Open returns true in that case too.
        _exit(opener < 0 ? 1 : 0);
    }
    int status = 0;
    // A signal can interrupt the wait; without the retry, status would still be 0 and read as
    // success.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        engine::Log::Error("cannot open " + std::string(url) + ": the opener could not be started");
        return false;
    }
    engine::Log::Info("opening " + std::string(url));
    return true;
}

bool FakeUrlOpener::Open(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        engine::Log::Error("refusing to open a URL that is not a plain https address: " + std::string(url));
        refused_.emplace_back(url);
        return false;
    }
    opened_.emplace_back(url);
    return true;
}

} // namespace platform
