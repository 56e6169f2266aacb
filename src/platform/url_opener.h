#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

/// Query pairs of a URL, in order; keys and values are given unencoded.
using UrlQuery = std::vector<std::pair<std::string, std::string>>;

/// "https://" + host + path + "?" + query, with the path and the query keys and values percent-encoded
/// (RFC 3986 unreserved characters kept, "/" kept in the path). Empty when host is not a plain host name.
std::string BuildUrl(std::string_view host, std::string_view path, const UrlQuery& query = {});

/// Like BuildUrl, with the path given as segments that are each percent-encoded whole ("/" inside a segment
/// becomes %2F), so a value placed in the path cannot add segments or climb out of the intended page.
std::string BuildUrlFromSegments(std::string_view host, const std::vector<std::string>& segments,
                                 const UrlQuery& query = {});

/// True for the URLs that BuildUrl makes: "https://", a plain host name, and only the characters it writes.
bool IsOpenableUrl(std::string_view url);

/// Opens a URL with the system (store app or browser).
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    /// Starts opening url; refuses (false, with an error line) anything IsOpenableUrl rejects.
    virtual bool Open(std::string_view url) = 0;
};

/// Desktop: hands the URL to xdg-open as its single argument, without a shell, and does not wait for it.
class DesktopUrlOpener : public UrlOpener {
public:
    bool Open(std::string_view url) override;
};

/// Records the URLs it was asked to open; opens nothing.
class FakeUrlOpener : public UrlOpener {
public:
    /// Records url in Opened() when IsOpenableUrl accepts it, else in Refused(); false when refused.
    bool Open(std::string_view url) override;

    /// URLs accepted, in order.
    const std::vector<std::string>& Opened() const { return opened_; }
    /// URLs refused, in order.
    const std::vector<std::string>& Refused() const { return refused_; }
    /// Forgets every call.
    void Clear() {
        opened_.clear();
        refused_.clear();
    }

private:
    std::vector<std::string> opened_;
    std::vector<std::string> refused_;
};

} // namespace platform
