/*
 * Packs small pictures into shared pages and finds the one store that belongs to a renderer. Place
 * tries the live pages in order, oldest first, and asks NewPage for another when none has room.
 * The store holds its pages weakly: the textures own them, so a page goes with its last region. A
 * null from Place tells the caller to upload a separate texture.
 */
#include "engine/render/texture_atlas.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/render/texture_page.h"

namespace engine {

namespace {

bool SwitchedOff() {
    const char* value = std::getenv("PARTY_TEXTURE_PAGES");
    return value != nullptr && std::string(value) == "0";
}

// A null renderer or a failed query counts as software too, which leaves pages off.
bool IsSoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0) {
        return true;
    }
    return (info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::string(info.name) == "software";
}

} // namespace

std::shared_ptr<TextureAtlas> TextureAtlas::For(SDL_Renderer* renderer) {
    // Drawing happens on the main thread only. An expired entry belongs to a renderer that may be gone, so a
    // renderer made later at the same address gets a store of its own.
    static std::vector<std::pair<SDL_Renderer*, std::weak_ptr<TextureAtlas>>> stores;
    // Dropping expired stores first means lock() below yields a live store.
    std::erase_if(stores, [](const auto& store) { return store.second.expired(); });
    for (const auto& [owner, store] : stores) {
        if (owner == renderer) {
            return store.lock();
        }
    }
    auto made = std::make_shared<TextureAtlas>(renderer);
    stores.emplace_back(renderer, made);
    return made;
}

TextureAtlas::TextureAtlas(SDL_Renderer* renderer, int pageSide, int maxRegionSide)
    : renderer_(renderer), pageSide_(pageSide), maxRegionSide_(std::min(maxRegionSide, pageSide - 16)) {
    // The limit can reach zero for tiny pages: a side of 16 gives 0 and turns pages off, while
    // 1024 keeps the default 512.
    enabled_ = !SwitchedOff() && !IsSoftwareRenderer(renderer) && maxRegionSide_ > 0;
}

size_t TextureAtlas::PageCount() const {
    return static_cast<size_t>(
        std::count_if(pages_.begin(), pages_.end(), [](const auto& page) { return !page.expired(); }));
}

std::unique_ptr<Texture> TextureAtlas::Place(const SDL_Surface* argb, bool opaque) {
    if (!enabled_ || argb == nullptr || argb->w > maxRegionSide_ || argb->h > maxRegionSide_) {
        return nullptr;
    }
    std::erase_if(pages_, [](const auto& page) { return page.expired(); });
    for (const auto& weak : pages_) {
        const std::shared_ptr<TexturePage> page = weak.lock();
        if (const auto region = page->Place(argb)) {
            return std::make_unique<Texture>(page, *region, opaque);
        }
    }
    // This local pointer is the new page's only owner until a Texture takes a share, so it has to
    // live until the return.
    const std::shared_ptr<TexturePage> page = NewPage();
    if (page == nullptr) {
        return nullptr;
    }
    const auto region = page->Place(argb);
    if (!region) {
        Log::Error("Texture pages switched off: a new page refused a picture of " + std::to_string(argb->w) + "x" +
                   std::to_string(argb->h));
        // Nothing sets enabled_ back to true, so later calls return null at once instead of making
        // and losing a page each time.
        enabled_ = false;
        return nullptr;
    }
    return std::make_unique<Texture>(page, *region, opaque);
}

std::shared_ptr<TexturePage> TextureAtlas::NewPage() {
    auto page = TexturePage::Create(renderer_, pageSide_);
    if (page == nullptr) {
        Log::Error("Texture pages switched off: pictures get textures of their own");
        enabled_ = false;
        return nullptr;
    }
    pages_.push_back(page);
    return page;
}

} // namespace engine
