#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Graphic;
class Renderer;
class Text;
} // namespace engine

namespace game {

// A share button's action: takes a picture of the screen without the listed objects, saves it as a PNG in the
// app's cache folder and hands it with a subject and a text carrying the store links to the share sheet.
class ScreenshotShareScript : public engine::Component {
public:
    std::string subject = "Share a screenshot";
    std::string shareMessage = "Hi! We have a new score!";
    std::string appStoreID;
    std::string hashtag;
    std::string screenshotName = "screenshot.png";
    std::vector<engine::Ref<engine::Renderer>> renderersToDeactivateOnScreenshot;
    std::vector<engine::Ref<engine::Graphic>> imagesToDeactivateOnScreenshot;
    // Optional: shows the share sheet's word on where the share went (the desktop names the folder).
    engine::Ref<engine::Text> shareNoticeText;

    void OnStart() override;

    void ShareScreenshot();
    void DeactivateRenderers();
    void ActivateRenderers();
    engine::Routine TakeSSAndShare();

    /// True while a capture is under way.
    bool IsProcessing() const { return isProcessing; }

private:
    void SetShown(bool shown);

    bool isProcessing = false;
};

} // namespace game
