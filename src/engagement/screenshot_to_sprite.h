#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Camera;
class Image;
class Texture;
} // namespace engine

namespace game {

// Turns a picture of the main camera's view, or an all-black picture of the same size, into the picture of its
// own UI image and switches the image on.
class ScreenshotToSprite : public engine::Component {
public:
    void OnStart() override;

    void TakeScreenShot();
    void TakeBlackScreenshot();
    void DisableSprite();

    /// The last picture taken (null before the first, or without a render device).
    const std::shared_ptr<engine::Texture>& LastPicture() const { return _screenShot; }

private:
    void Show(std::shared_ptr<engine::Texture> picture);

    engine::Ref<engine::Camera> _camera;
    std::shared_ptr<engine::Texture> _screenShot;
    engine::Ref<engine::Image> myImage;
};

} // namespace game
