#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

/// The system share sheet: shares a file with a subject and a text.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    /// Offers filePath (a picture) with subject and text to the user; returns a line for the player about where
    /// the share went (empty when the sheet itself tells him). Never throws; failures are logged.
    virtual std::string Share(const std::string& filePath, const std::string& subject, const std::string& text) = 0;
};

/// Desktop: copies the picture into a folder the player can open, writes subject and text beside it as a .txt
/// file with the same name, puts the text on the clipboard (when SDL video is up) and says where it all went.
class DesktopShareSheet : public ShareSheet {
public:
    /// Shares go to folder (created on the first share).
    explicit DesktopShareSheet(std::filesystem::path folder);

    std::string Share(const std::string& filePath, const std::string& subject, const std::string& text) override;
    /// The folder shares are written to.
    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

/// Records every call for assertions; shares nothing.
class FakeShareSheet : public ShareSheet {
public:
    /// The arguments of one Share call.
    struct Call {
        std::string filePath;
        std::string subject;
        std::string text;
    };

    std::string Share(const std::string& filePath, const std::string& subject, const std::string& text) override {
        calls_.push_back({filePath, subject, text});
        return {};
    }

    /// Every call so far, in order.
    const std::vector<Call>& Calls() const { return calls_; }
    /// Forgets every call.
    void Clear() { calls_.clear(); }

private:
    std::vector<Call> calls_;
};

} // namespace platform
