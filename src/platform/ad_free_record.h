#pragma once

#include <filesystem>
#include <memory>

namespace platform {

/// A second, separate record that the player switched ads off, kept apart from the settings store so that the
/// choice outlives a damaged or deleted settings file (as a store purchase would be restored on a phone).
class AdFreeRecord {
public:
    virtual ~AdFreeRecord() = default;
    /// True once ads were switched off and not switched back on.
    virtual bool AdsRemoved() const = 0;
    /// Records the choice; faults are logged, never thrown.
    virtual void SetAdsRemoved(bool removed) = 0;
};

/// Keeps the record only in memory (tests, and the default).
class MemoryAdFreeRecord : public AdFreeRecord {
public:
    bool AdsRemoved() const override { return removed_; }
    void SetAdsRemoved(bool removed) override { removed_ = removed; }

private:
    bool removed_ = false;
};

/// Keeps the record as a marker file: present means ads are off.
class FileAdFreeRecord : public AdFreeRecord {
public:
    /// File name of the marker inside the data folder.
    static constexpr const char* FileName = "ads-removed";

    explicit FileAdFreeRecord(std::filesystem::path file) : file_(std::move(file)) {}
    /// The marker in DataDirectory(dataDirOverride).
    static std::unique_ptr<FileAdFreeRecord> InDataDirectory(const std::filesystem::path& dataDirOverride = {});

    bool AdsRemoved() const override;
    void SetAdsRemoved(bool removed) override;

private:
    std::filesystem::path file_;
};

} // namespace platform
