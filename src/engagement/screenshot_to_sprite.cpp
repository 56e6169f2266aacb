/*
 * Puts a picture of the camera's view, or a black one of screen size, on the Image of its own
 * object. OnStart finds the camera and the image; both picture methods build RGBA pixels and end
 * in Show, which keeps the texture and switches the image on until DisableSprite.
 */
#include "engagement/screenshot_to_sprite.h"

#include "engine/core/log.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/picture_upload.h"
#include "engine/scene/world.h"
#include "engine/ui/graphic.h"

namespace game {

void ScreenshotToSprite::OnStart() {
    _camera = engine::Ref<engine::Camera>(engine::Camera::Main(GetWorld()));
    myImage = engine::Ref<engine::Image>(GetComponent<engine::Image>());
}

void ScreenshotToSprite::TakeScreenShot() {
    if (!_camera) {
        engine::Log::Error("Screenshot to sprite: no camera to take a picture with");
        return;
    }
    engine::PixelImage pixels = engine::CaptureCameraPicture(GetWorld(), *_camera);
    // Every fourth byte is alpha; 255 makes the picture opaque whatever the camera left there.
    for (size_t alpha = 3; alpha < pixels.rgba.size(); alpha += 4) {
        pixels.rgba[alpha] = 255;
    }
    Show(engine::UploadPicture(GetWorld(), pixels));
}

void ScreenshotToSprite::TakeBlackScreenshot() {
    engine::PixelImage black;
    const glm::ivec2 size = engine::ScreenPictureSize(GetWorld());
    black.width = size.x;
    black.height = size.y;
    black.rgba.assign(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4, 0);
    for (size_t alpha = 3; alpha < black.rgba.size(); alpha += 4) {
        black.rgba[alpha] = 255;
    }
    Show(engine::UploadPicture(GetWorld(), black));
}

void ScreenshotToSprite::Show(std::shared_ptr<engine::Texture> picture) {
    // Without a texture the earlier picture and the image's state stay as they were.
    if (picture == nullptr) {
        return;
    }
    _screenShot = std::move(picture);
    if (myImage) {
        myImage->SetTexture(_screenShot);
        myImage->SetEnabled(true);
    }
}

void ScreenshotToSprite::DisableSprite() {
    if (myImage) {
        myImage->SetEnabled(false);
    }
}

} // namespace game
