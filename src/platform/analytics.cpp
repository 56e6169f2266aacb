/*
 * Writes named events as lines of JSON to a log file, or keeps them in a vector that tests can
 * search. The file sink opens its stream on the first event and reuses it until the destructor
 * closes it. A failed open ends recording for that object, while a failed write is logged and the
 * next event is tried again.
 */
#include "platform/analytics.h"

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/log.h"
#include "platform/data_dir.h"

namespace platform {

namespace {

std::string UtcTimeStamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

} // namespace

FileAnalytics::FileAnalytics(std::filesystem::path file) : file_(std::move(file)) {}

FileAnalytics::~FileAnalytics() {
    if (stream_ != nullptr) {
        std::fclose(stream_);
    }
}

std::unique_ptr<FileAnalytics> FileAnalytics::InDataDirectory(const std::filesystem::path& dataDirOverride) {
    return std::make_unique<FileAnalytics>(DataDirectory(dataDirOverride) / FileName);
}

void FileAnalytics::CustomEvent(std::string name, AnalyticsValues values) {
    if (stream_ == nullptr && !failed_) {
        std::error_code error;
        if (file_.has_parent_path()) {
            // A folder that cannot be made raises no exception here; the open below then fails and
            // reports it.
            std::filesystem::create_directories(file_.parent_path(), error);
        }
        // Mode "a" keeps the events of earlier runs, and "e" closes the descriptor in programs
        // started with exec.
        stream_ = std::fopen(file_.c_str(), "ae");
        if (stream_ == nullptr) {
            // Logged once: a missing sink must not flood the log with one line per event.
            failed_ = true;
            engine::Log::Error("analytics: cannot write " + file_.string() + "; events are dropped");
        }
    }
    if (stream_ == nullptr) {
        return;
    }
    const nlohmann::json line = {{"time", UtcTimeStamp()}, {"event", std::move(name)}, {"values", std::move(values)}};
    // Typed feedback may hold any bytes; invalid UTF-8 is replaced rather than thrown on.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (std::fwrite(text.data(), 1, text.size(), stream_) != text.size() || std::fflush(stream_) != 0) {
        engine::Log::Error("analytics: cannot write " + file_.string());
    }
}

void MemoryAnalytics::CustomEvent(std::string name, AnalyticsValues values) {
    events_.push_back({std::move(name), std::move(values)});
}

size_t MemoryAnalytics::Count(std::string_view name) const {
    size_t count = 0;
    for (const Event& event : events_) {
        count += event.name == name ? 1 : 0;
    }
    return count;
}

const MemoryAnalytics::Event* MemoryAnalytics::Last(std::string_view name) const {
    // Searching backwards finds the newest match first. The pointer refers into the vector, so the
    // next CustomEvent or Clear may invalidate it.
    for (auto it = events_.rbegin(); it != events_.rend(); ++it) {
        if (it->name == name) {
            return &*it;
        }
    }
    return nullptr;
}

} // namespace platform
