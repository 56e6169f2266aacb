/*
 * Lets code that holds only a World turn pixels into textures and read pictures back, by passing
 * each request to the world's RenderSystem. The system is looked up on each call, and a world
 * without one gives null, an empty image or a fixed size.
 */
#include "engine/graphics/picture_upload.h"

#include "engine/graphics/render_system.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/scene/world.h"

namespace engine {

std::shared_ptr<Texture> UploadPicture(World& world, const PixelImage& pixels) {
    RenderSystem* render = world.FindSystem<RenderSystem>();
    if (render == nullptr || render->Device() == nullptr || pixels.Empty()) {
        return nullptr;
    }
    std::shared_ptr<Texture> texture =
        Texture::FromRgba(render->Device()->Renderer(), pixels.width, pixels.height, pixels.rgba);
    if (texture == nullptr || texture->IsFallback()) {
        return nullptr;
    }
    return texture;
}

PixelImage CaptureScreenPicture(World& world) {
    RenderSystem* render = world.FindSystem<RenderSystem>();
    // CaptureFrame may draw a whole frame first when a window has none pending.
    return render != nullptr ? render->CaptureFrame() : PixelImage{};
}

PixelImage CaptureCameraPicture(World& world, Camera& camera) {
    PixelImage pixels;
    if (RenderSystem* render = world.FindSystem<RenderSystem>()) {
        render->RenderCameraToTexture(camera, &pixels);
    }
    return pixels;
}

glm::ivec2 ScreenPictureSize(World& world) {
    const RenderSystem* render = world.FindSystem<RenderSystem>();
    // This size serves a world with no RenderSystem; one without a device answers with its own
    // fallback.
    return render != nullptr ? render->ScreenSize() : glm::ivec2{1920, 1080};
}

} // namespace engine
