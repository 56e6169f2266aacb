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

} // namespace engine
