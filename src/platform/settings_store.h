#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

/// The persistent key-value store of ints, floats and strings, one SQLite row per key with its type.
/// Every write is durable when the call returns. Faults are logged and never thrown: a read then gives its
/// default and a write is dropped. Main thread only.
class SettingsStore {
public:
    /// File name of the store inside the data folder.
    static constexpr std::string_view FileName = "settings.db";

    /// Opens or creates the store file; ":memory:" gives a store that lives only as long as this object.
    /// An unreadable or corrupt file is renamed to "<file>.corrupt-<time>" and a fresh store starts; if no
    /// file can be used at all the store falls back to memory. Both cases write an error line, and so does a
    /// zero-length file (which holds nothing, so it is opened as an empty store).
    explicit SettingsStore(const std::filesystem::path& file);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// Opens FileName in DataDirectory(dataDirOverride), creating the folder when needed.
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& dataDirOverride = {});
    /// A fresh store in memory, for tests and as the fallback.
    static std::unique_ptr<SettingsStore> InMemory();

    /// The int under key; defaultValue when absent or stored with another type.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// The float under key; defaultValue when absent or stored with another type.
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    /// The string under key; defaultValue when absent or stored with another type.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    /// Stores an int under key, replacing any value of any type.
    void SetInt(std::string_view key, int value);
    /// Stores a float under key, replacing any value of any type.
    void SetFloat(std::string_view key, float value);
    /// Stores a string under key (any bytes), replacing any value of any type.
    void SetString(std::string_view key, std::string_view value);

    /// True when key holds a value of any type.
    bool HasKey(std::string_view key) const;
    /// Removes key; absent keys are ignored.
    void DeleteKey(std::string_view key);
    /// Removes every key.
    void DeleteAll();

    /// True when the values are kept in a file (false for ":memory:" and after the memory fallback).
    bool IsPersistent() const { return persistent_; }
    /// The file in use; empty when in memory.
    const std::filesystem::path& FilePath() const { return filePath_; }

private:
    enum class ValueType { Int = 0, Float = 1, String = 2 };
    struct OpenResult;

    OpenResult TryOpen(const std::string& target);
    void CreateFile(const std::filesystem::path& file);
    void OpenInMemory();
    void Close();
    bool Prepare();
    template <typename Bind> void Write(std::string_view key, ValueType type, Bind bindValue);
    bool Find(std::string_view key, ValueType type) const;
    bool IsEmpty() const;
    void Run(sqlite3_stmt* statement, const char* action, std::string_view key);
    void ReportFault(const char* action, std::string_view key) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* has_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    std::filesystem::path filePath_;
    bool persistent_ = false;
};

} // namespace platform
