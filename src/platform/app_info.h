#pragma once

#include <string>
#include <string_view>

namespace platform {

/// The operating system family the app runs on.
enum class RuntimePlatform { Android, IOS, Desktop };

/// Facts about the running app: its package identifier, its platform and whether quitting was asked for.
class AppInfo {
public:
    /// Package identifier used until another is set.
    static constexpr std::string_view DefaultPackageIdentifier = "com.example.partygames";

    /// The app's own package identifier (its store identifier).
    const std::string& PackageIdentifier() const { return packageIdentifier_; }
    /// Replaces the package identifier; an empty one restores the default.
    void SetPackageIdentifier(std::string_view identifier);

    /// The platform the app runs on; Desktop unless set otherwise.
    RuntimePlatform Platform() const { return platform_; }
    /// Lets tests pretend to run on a phone.
    void SetPlatform(RuntimePlatform platform) { platform_ = platform; }

    /// Asks the app to quit after the current frame.
    void RequestQuit() { quitRequested_ = true; }
    /// True once RequestQuit was called; the app's main loop reads it.
    bool QuitRequested() const { return quitRequested_; }
    /// Forgets an earlier quit request.
    void ClearQuitRequest() { quitRequested_ = false; }

private:
    std::string packageIdentifier_{DefaultPackageIdentifier};
    RuntimePlatform platform_ = RuntimePlatform::Desktop;
    bool quitRequested_ = false;
};

} // namespace platform
