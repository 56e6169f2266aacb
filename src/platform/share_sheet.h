#pragma once

#include <string>
#include <vector>

namespace platform {

/// The system share sheet: shares a file with a subject and a text.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    /// Offers filePath (a picture) with subject and text to the user.
    virtual void Share(const std::string& filePath, const std::string& subject, const std::string& text) = 0;
};

/// Desktop: puts the text on the clipboard (when SDL video is up) and logs where the picture was saved.
class DesktopShareSheet : public ShareSheet {
public:
    void Share(const std::string& filePath, const std::string& subject, const std::string& text) override;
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

    void Share(const std::string& filePath, const std::string& subject, const std::string& text) override {
        calls_.push_back({filePath, subject, text});
    }

    /// Every call so far, in order.
    const std::vector<Call>& Calls() const { return calls_; }
    /// Forgets every call.
    void Clear() { calls_.clear(); }

private:
    std::vector<Call> calls_;
};

} // namespace platform
