#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Severity of a log line; the text itself carries no prefix.
enum class LogLevel { Info, Error };

/// The one log facility: diagnostic and error lines, written as given (no prefix, no time stamp).
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    /// Writes a diagnostic line.
    static void Info(std::string_view line);
    /// Writes an error line.
    static void Error(std::string_view line);
    /// Replaces where lines go; an empty sink restores the default (errors to stderr, diagnostic lines to stderr
    /// only when verbose, so a player's terminal and a script's standard output stay quiet).
    static void SetSink(Sink sink);
    /// Whether the default sink writes diagnostic lines (off until the app's --verbose turns it on).
    static void SetVerbose(bool verbose);
    /// True when the default sink writes diagnostic lines.
    static bool Verbose();
};

/// Collects every line while alive and restores the previous sink afterwards; used by tests and tools.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Every line written since construction or the last Clear().
    const std::vector<Line>& Lines() const { return lines_; }
    /// True when some line of the given level equals text exactly.
    bool Contains(std::string_view text, LogLevel level = LogLevel::Info) const;
    /// True when some line of the given level contains text as a substring.
    bool ContainsSubstring(std::string_view text) const;
    /// Number of error lines.
    size_t ErrorCount() const;
    /// Text of every error line joined by newlines, for assertion messages.
    std::string Errors() const;
    void Clear() { lines_.clear(); }
    /// Also forward lines to the previous sink (off by default).
    void SetEcho(bool echo) { echo_ = echo; }

private:
    std::vector<Line> lines_;
    bool echo_ = false;
    LogCapture* previous_ = nullptr;
    Log::Sink previousSink_;
};

} // namespace engine
