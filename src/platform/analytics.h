#pragma once

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// String-keyed values of one analytics event.
using AnalyticsValues = std::map<std::string, std::string>;

/// The analytics service: records custom events with a name and string-keyed values.
class Analytics {
public:
    virtual ~Analytics() = default;
    /// Records one event; never fails visibly (a sink that cannot write logs and drops the event).
    virtual void CustomEvent(std::string name, AnalyticsValues values) = 0;
};

/// Drops every event; the default until the app installs a real sink.
class NullAnalytics : public Analytics {
public:
    void CustomEvent(std::string, AnalyticsValues) override {}
};

/// Desktop sink: appends one JSON object per line ({"time", "event", "values"}) to a file, flushed per event.
class FileAnalytics : public Analytics {
public:
    /// File name of the event log inside the data folder.
    static constexpr const char* FileName = "events.jsonl";

    /// Appends to file, creating its folder when needed; the file is opened on the first event.
    explicit FileAnalytics(std::filesystem::path file);
    ~FileAnalytics() override;
    FileAnalytics(const FileAnalytics&) = delete;
    FileAnalytics& operator=(const FileAnalytics&) = delete;

    /// FileName in DataDirectory(dataDirOverride).
    static std::unique_ptr<FileAnalytics> InDataDirectory(const std::filesystem::path& dataDirOverride = {});

    void CustomEvent(std::string name, AnalyticsValues values) override;
    /// The file written to.
    const std::filesystem::path& FilePath() const { return file_; }

private:
    std::filesystem::path file_;
    std::FILE* stream_ = nullptr;
    bool failed_ = false;
};

/// Keeps every event in memory for assertions in tests.
class MemoryAnalytics : public Analytics {
public:
    /// One recorded event.
    struct Event {
        std::string name;
        AnalyticsValues values;
    };

    void CustomEvent(std::string name, AnalyticsValues values) override;

    /// Every event so far, in order.
    const std::vector<Event>& Events() const { return events_; }
    /// Number of events with the given name.
    size_t Count(std::string_view name) const;
    /// The last event with the given name, or nullptr.
    const Event* Last(std::string_view name) const;
    /// Forgets every event.
    void Clear() { events_.clear(); }

private:
    std::vector<Event> events_;
};

} // namespace platform
