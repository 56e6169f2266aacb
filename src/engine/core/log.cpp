/*
 * Sends each log line to one process-wide sink, or to stderr when that sink is empty. A LogCapture
 * installs a sink that stores the lines and puts the previous one back when destroyed, so nested
 * captures must end in reverse order. Nothing here locks, so calls from several threads need their
 * own ordering.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace engine {

namespace {

// A static inside the function is built on first use, so logging also works while other globals
// are still being initialised.
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

LogCapture*& ActiveCapture() {
    static LogCapture* capture = nullptr;
    return capture;
}

bool& VerboseFlag() {
    static bool verbose = false;
    return verbose;
}

// Standard output belongs to what the app reports on purpose (match results); every log line goes to stderr.
void WriteDefault(LogLevel level, std::string_view line) {
    if (level == LogLevel::Info && !VerboseFlag()) {
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void Write(LogLevel level, std::string_view line) {
    // An installed sink receives Info lines whatever the verbose flag says; only the default
    // writer filters them.
    if (CurrentSink()) {
        CurrentSink()(level, line);
    } else {
        WriteDefault(level, line);
    }
}

} // namespace

void Log::Info(std::string_view line) {
    Write(LogLevel::Info, line);
}

void Log::Error(std::string_view line) {
    Write(LogLevel::Error, line);
}

void Log::SetSink(Sink sink) {
    CurrentSink() = std::move(sink);
}

void Log::SetVerbose(bool verbose) {
    VerboseFlag() = verbose;
}

bool Log::Verbose() {
    return VerboseFlag();
}

LogCapture::LogCapture() : previous_(ActiveCapture()) {
    Log::Sink previousSink = CurrentSink();
    ActiveCapture() = this;
    // The sink holds this object's address, so the capture must stay in place while installed. It
    // has its own copy of the previous sink for echoing.
    CurrentSink() = [this, previousSink](LogLevel level, std::string_view line) {
        lines_.push_back({level, std::string(line)});
        if (echo_) {
            if (previousSink) {
                previousSink(level, line);
            } else {
                // An empty previous sink means the default writer was in use; calling an empty
                // std::function would throw.
                WriteDefault(level, line);
            }
        }
    };
    previousSink_ = std::move(previousSink);
}

LogCapture::~LogCapture() {
    // This also replaces any sink set while the capture was alive.
    CurrentSink() = previousSink_;
    ActiveCapture() = previous_;
}

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
    for (const Line& line : lines_) {
        if (line.level == level && line.text == text) {
            return true;
        }
    }
    return false;
}

bool LogCapture::ContainsSubstring(std::string_view text) const {
    for (const Line& line : lines_) {
        // Lines of both levels are searched, unlike in Contains.
        if (line.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

size_t LogCapture::ErrorCount() const {
    size_t count = 0;
    for (const Line& line : lines_) {
        count += line.level == LogLevel::Error ? 1 : 0;
    }
    return count;
}

std::string LogCapture::Errors() const {
    std::string all;
    for (const Line& line : lines_) {
        if (line.level == LogLevel::Error) {
            all += line.text;
            // Each error ends in a newline, the last one too; without errors the text is empty.
            all += '\n';
        }
    }
    return all;
}

} // namespace engine
