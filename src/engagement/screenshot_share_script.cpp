#include "engagement/screenshot_share_script.h"

#include <system_error>

#include "engagement/share_text.h"
#include "engine/core/heap.h"
#include "engine/core/log.h"
#include "engine/graphics/picture_upload.h"
#include "engine/graphics/renderer.h"
#include "engine/render/screen_capture.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/graphic.h"
#include "platform/data_dir.h"
#include "platform/services.h"

namespace game {

void ScreenshotShareScript::OnStart() {
    shareMessage = BuildShareMessage(shareMessage, platform::GetAppInfo().PackageIdentifier(), appStoreID, hashtag);
}

void ScreenshotShareScript::ShareScreenshot() {
    if (isProcessing) {
        return;
    }
    isProcessing = true;
    DeactivateRenderers();
    platform::GetAnalytics().CustomEvent("shareEvent", {{"Type", "Screenshot Share Attempt"}});
    StartRoutine(TakeSSAndShare());
}

void ScreenshotShareScript::SetShown(bool shown) {
    for (const auto& renderer : renderersToDeactivateOnScreenshot) {
        if (renderer) {
            renderer->SetEnabled(shown);
        }
    }
    for (const auto& image : imagesToDeactivateOnScreenshot) {
        if (image) {
            image->SetEnabled(shown);
        }
    }
}

void ScreenshotShareScript::DeactivateRenderers() {
    SetShown(false);
}

void ScreenshotShareScript::ActivateRenderers() {
    SetShown(true);
}

engine::Routine ScreenshotShareScript::TakeSSAndShare() {
    co_await engine::EndOfFrame();
    const std::filesystem::path folder = platform::CacheDirectory();
    const std::filesystem::path path = ScreenshotPath(folder, screenshotName);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    bool saved = false;
    {
        engine::PixelImage picture = engine::CaptureScreenPicture(GetWorld());
        if (picture.Empty()) {
            engine::Log::Error("Screenshot share: nothing was drawn to capture");
        } else {
            // The picture is stored as RGB, without the screen's alpha.
            for (size_t alpha = 3; alpha < picture.rgba.size(); alpha += 4) {
                picture.rgba[alpha] = 255;
            }
            saved = engine::SavePng(picture, path.string());
        }
    }
    // The screen-sized picture (8 MB at 1920 x 1080) was taken from the heap once an earlier large block was
    // freed, and freed heap stays with the process: it goes back to the system now, between two frames.
    engine::ReturnFreedHeap();
    if (saved) {
        const std::string notice = platform::GetShareSheet().Share(path.string(), subject, shareMessage);
        if (shareNoticeText && !notice.empty()) {
            shareNoticeText->SetText(notice);
            // The notice may sit inside a hidden toast: every object above it up to the first active one is shown.
            for (engine::Transform* at = &shareNoticeText->GetTransform(); at != nullptr; at = at->Parent()) {
                if (at->GetObject().ActiveInHierarchy()) {
                    break;
                }
                at->GetObject().SetActive(true);
            }
        }
    }
    ActivateRenderers();
    isProcessing = false;
}

} // namespace game
