#include "engine/graphics/render_system.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "engine/core/log.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/renderer.h"
#include "engine/render/render_device.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

bool EndsWith(const std::string& text, const char* suffix) {
    const size_t n = std::char_traits<char>::length(suffix);
    if (text.size() < n) {
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        const auto c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[text.size() - n + i])));
        if (c != suffix[i]) {
            return false;
        }
    }
    return true;
}

PixelRect ToPixelRect(const Rect& rect) {
    const int x0 = static_cast<int>(std::lround(rect.x));
    const int y0 = static_cast<int>(std::lround(rect.y));
    const int x1 = static_cast<int>(std::lround(rect.x + rect.w));
    const int y1 = static_cast<int>(std::lround(rect.y + rect.h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool Drawable(const Component& component) {
    return !component.IsDestroyed() && !component.GetObject().IsDestroyed() && component.IsActiveAndEnabled();
}

} // namespace

RenderSystem::RenderSystem(World& world) : world_(world), sortingLayers_(DefaultSortingLayers()) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::SetDevice(RenderDevice* device) {
    if (device == device_) {
        return;
    }
    silhouettes_.clear();
    cachedLayers_.clear();
    text_.reset();
    textures_.reset();
    renderer_.reset();
    framePending_ = false;
    device_ = device;
    if (device_ == nullptr) {
        return;
    }
    renderer_ = std::make_unique<Renderer2D>(device_->Renderer());
    textures_ = std::make_unique<TextureCache>(device_->Renderer(), world_.AssetRoot());
    textures_->SetDisplayScale(device_->DisplayScale());
    text_ = std::make_unique<TextRenderer>(device_->Renderer());
    const char* fullRedraw = std::getenv("PARTY_FULL_REDRAW");
    SetPartialRedraw(!device_->IsHeadless() &&
                     !(fullRedraw != nullptr && fullRedraw[0] != '\0' && std::string_view(fullRedraw) != "0"));
}

void RenderSystem::SetPartialRedraw(bool on) {
    partialRedraw_ = on;
    // The first frames go straight to the screen: the first picture does not wait for the kept picture's target
    // and the driver's first copy of it.
    drawDirect_ = true;
    markedAFrame_ = false;
    framesAgainstMode_ = 0;
    damage_.Forget();
    if (device_ != nullptr) {
        device_->DropFrameCache();
    }
}

glm::ivec2 RenderSystem::ScreenSize() const {
    if (device_ == nullptr) {
        return fallbackScreenSize_;
    }
    // The renderer's output size ignores the render target, so this stays the screen's while drawing off-screen.
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(device_->Renderer(), &w, &h) != 0 || w <= 0 || h <= 0) {
        return fallbackScreenSize_;
    }
    return {w, h};
}

std::vector<std::string> RenderSystem::DefaultSortingLayers() {
    return {"Background", "Default", "Foreground", "UI"};
}

void RenderSystem::SetSortingLayers(std::vector<std::string> names) {
    sortingLayers_ = names.empty() ? DefaultSortingLayers() : std::move(names);
    reportedLayers_.clear();
    ++sortingLayerEpoch_;
}

int RenderSystem::SortingLayerIndex(const std::string& name, const Object* who) const {
    int fallback = 0;
    for (size_t i = 0; i < sortingLayers_.size(); ++i) {
        if (sortingLayers_[i] == name) {
            return static_cast<int>(i);
        }
        if (sortingLayers_[i] == "Default") {
            fallback = static_cast<int>(i);
        }
    }
    if (reportedLayers_.insert(name).second) {
        Log::Error("Unknown sorting layer \"" + name + "\"" + (who != nullptr ? " on " + who->name : std::string()) +
                   "; drawing it as Default");
    }
    return fallback;
}

int RenderSystem::AddOverlay(Overlay overlay) {
    const int id = nextOverlayId_++;
    overlays_.emplace_back(id, std::move(overlay));
    return id;
}

void RenderSystem::RemoveOverlay(int id) {
    std::erase_if(overlays_, [id](const auto& entry) { return entry.first == id; });
}

void RenderSystem::AddCamera(Camera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) {
        cameras_.push_back(&camera);
    }
}

void RenderSystem::RemoveCamera(Camera& camera) {
    cachedLayers_.erase(&camera);
    std::erase(cameras_, &camera);
}

void RenderSystem::AddRenderer(engine::Renderer& renderer) {
    if (std::find(renderers_.begin(), renderers_.end(), &renderer) == renderers_.end()) {
        renderers_.push_back(&renderer);
    }
}

void RenderSystem::RemoveRenderer(engine::Renderer& renderer) {
    if (renderer.cacheInLayer) {
        for (auto& [camera, layer] : cachedLayers_) {
            layer.stale = true;
        }
    }
    auto it = std::find(renderers_.begin(), renderers_.end(), &renderer);
    if (it != renderers_.end()) {
        *it = renderers_.back();
        renderers_.pop_back();
    }
}

void RenderSystem::OnRender(World& world) {
    (void)world;
    lastSkipped_ = false;
    if (device_ == nullptr) {
        return;
    }
    if (partialRedraw_) {
        DrawChanges();
        return;
    }
    // Tests, screenshots and benchmarks want every headless frame drawn.
    if (device_->IsHeadless()) {
        RenderFrame();
        return;
    }
    // A window whose picture stands still would otherwise draw the same frame over and over: once two frames in a
    // row came out the same, the next is first rehearsed (run through the draw code without drawing), which costs
    // a small part of drawing it, and skipped when its signature is unchanged.
    if (steady_ && !device_->NeedsRedraw()) {
        FrameSignature rehearsed;
        DrawScene(&rehearsed, true);
        if (rehearsed == lastSignature_) {
            lastSkipped_ = true;
            return;
        }
    }
    FrameSignature drawn;
    DrawScene(&drawn, false);
    steady_ = drawn == lastSignature_;
    lastSignature_ = drawn;
}

void RenderSystem::DrawChanges() {
    // Frames in a row that would be drawn cheaper the other way before drawing switches between the screen and the
    // kept picture. A GL driver rasterises the edges of some shapes a pixel apart in a picture and
    // on the screen, so switching often would make those edges flicker.
    constexpr int kFramesBeforeSwitch = 30;
    if (drawDirect_ && !markedAFrame_) {
        // Nothing to compare the first frame with: it is drawn as quickly as it can be.
        DrawScene(nullptr, false);
        markedAFrame_ = true;
        return;
    }
    if (drawDirect_) {
        // The picture changes too much, or costs too little, to gain from the kept picture: it is drawn straight to
        // the screen, and what it changes is marked as it is drawn, to tell when that turns.
        framesAgainstMode_ = CachedFrameCheaper(DrawMarked(false)) ? framesAgainstMode_ + 1 : 0;
        if (framesAgainstMode_ >= kFramesBeforeSwitch) {
            drawDirect_ = false;
            framesAgainstMode_ = 0;
        }
        device_->DropFrameCache();
        return;
    }
    const PixelRect changed = DrawMarked(true);
    if ((changed.w == 0 || changed.h == 0) && !device_->NeedsRedraw()) {
        lastSkipped_ = true;
        return;
    }
    framesAgainstMode_ = CachedFrameCheaper(changed) ? 0 : framesAgainstMode_ + 1;
    if (framesAgainstMode_ >= kFramesBeforeSwitch || !device_->DrawNextFrameInCache(changed)) {
        // Frames go to the screen for a while now (a match), so the kept picture's memory is given back.
        drawDirect_ = true;
        framesAgainstMode_ = 0;
        device_->ReleaseFrameCache();
    }
    DrawScene(nullptr, false);
}

PixelRect RenderSystem::DrawMarked(bool rehearsal) {
    damage_.Begin(ScreenSize());
    AttachDamageMap(&damage_);
    DrawScene(nullptr, rehearsal);
    AttachDamageMap(nullptr);
    return damage_.Finish();
}

void RenderSystem::AttachDamageMap(DamageMap* damage) {
    damageMarked_ = damage;
    renderer_->SetDamageMap(damage);
    device_->SetDamageMap(damage);
}

bool RenderSystem::CachedFrameCheaper(const PixelRect& changed) const {
    // A GL driver that fills on the CPU spends about as much per pixel on every layer it draws. A frame drawn
    // over the last one fills only the changed part of each layer, but was rehearsed first (about half a screen's
    // worth), and, when the device keeps the last frame in a picture of its own, copies that whole picture to
    // the screen (one screen more).
    const double cachedFrameCost = device_->OutputKeepsFrame() ? 0.5 : 1.5;
    const glm::ivec2 screen = ScreenSize();
    const double area = static_cast<double>(screen.x) * static_cast<double>(screen.y);
    if (area <= 0.0) {
        return false;
    }
    const double layers = damage_.CoveredPixels() / area;
    const double share = static_cast<double>(changed.w) * static_cast<double>(changed.h) / area;
    return layers * share + cachedFrameCost < layers;
}

void RenderSystem::OnFrameEnd(World& world) {
    (void)world;
    if (device_ != nullptr && framePending_) {
        device_->EndFrame();
    }
    framePending_ = false;
}

void RenderSystem::RenderFrame() {
    if (device_ == nullptr) {
        return;
    }
    steady_ = false;
    DrawScene(nullptr, false);
}

void RenderSystem::DrawScene(FrameSignature* signature, bool rehearsal) {
    signature_ = signature;
    rehearsal_ = rehearsal;
    renderer_->SetFrameSignature(signature, rehearsal);
    device_->SetFrameSignature(signature, rehearsal);
    if (!rehearsal) {
        renderer_->ResetStats();
    }
    cameraOrder_.clear();
    for (Camera* camera : cameras_) {
        if (Drawable(*camera)) {
            cameraOrder_.push_back(camera);
        }
    }
    std::stable_sort(cameraOrder_.begin(), cameraOrder_.end(), [](const Camera* a, const Camera* b) {
        const bool aTarget = a->targetTexture != nullptr;
        const bool bTarget = b->targetTexture != nullptr;
        if (aTarget != bTarget) {
            return aTarget;
        }
        if (a->depth != b->depth) {
            return a->depth < b->depth;
        }
        return a->EnableSequence() < b->EnableSequence();
    });
    const glm::ivec2 screen = ScreenSize();
    // The first camera drawn on the screen usually clears all of it, which makes clearing it here wasted work.
    if (FirstScreenCameraClearsAll(screen)) {
        device_->BeginFrame();
    } else {
        device_->BeginFrame(Color::Black());
    }
    for (Camera* camera : cameraOrder_) {
        if (camera->targetTexture) {
            DrawIntoTarget(*camera, *camera->targetTexture);
        } else {
            DrawCamera(*camera, screen);
        }
    }
    renderer_->SetTransform({});
    for (const auto& [id, overlay] : overlays_) {
        try {
            overlay(*renderer_, screen.x, screen.y);
        } catch (...) {
            World::ReportFault(nullptr, "overlay", std::current_exception());
        }
    }
    renderer_->Flush();
    device_->SetClip(nullptr);
    renderer_->SetFrameSignature(nullptr, false);
    device_->SetFrameSignature(nullptr, false);
    if (!rehearsal) {
        lastStats_ = renderer_->Stats();
        framePending_ = true;
    }
    // A rehearsed frame asks for the same text and pictures as a drawn one, so both count as used.
    text_->EndFrame();
    textures_->EndFrame();
}

bool RenderSystem::FirstScreenCameraClearsAll(glm::ivec2 screen) const {
    for (const Camera* camera : cameraOrder_) {
        if (camera->targetTexture != nullptr) {
            continue;
        }
        if (camera->clearFlags != CameraClearFlags::SolidColor) {
            return false;
        }
        const PixelRect clip = ToPixelRect(camera->ViewFor(screen).pixelRect);
        return clip.x <= 0 && clip.y <= 0 && clip.x + clip.w >= screen.x && clip.y + clip.h >= screen.y;
    }
    return false;
}

void RenderSystem::RenderCamera(Camera& camera) {
    if (device_ == nullptr) {
        return;
    }
    if (camera.targetTexture) {
        DrawIntoTarget(camera, *camera.targetTexture);
    } else {
        DrawCamera(camera, ScreenSize());
    }
}

void RenderSystem::EnsureTarget(RenderTexture& target) {
    if (target.texture_ == nullptr || target.texture_->Width() != target.Width() ||
        target.texture_->Height() != target.Height()) {
        target.texture_ = device_->CreateRenderTarget(target.Width(), target.Height());
    }
}

void RenderSystem::DrawIntoTarget(Camera& camera, RenderTexture& target) {
    EnsureTarget(target);
    if (target.texture_ == nullptr) {
        return;
    }
    renderer_->Flush();
    Texture* previous = device_->RenderTarget();
    if (!device_->SetRenderTarget(target.texture_.get())) {
        return;
    }
    DrawCamera(camera, {target.Width(), target.Height()});
    device_->SetRenderTarget(previous);
}

void RenderSystem::DrawCamera(Camera& camera, glm::ivec2 outputSize) {
    const CameraView view = camera.ViewFor(outputSize);
    const PixelRect clip = ToPixelRect(view.pixelRect);
    if (clip.w <= 0 || clip.h <= 0) {
        return;
    }
    renderer_->Flush();
    renderer_->SetTransform({});
    renderer_->SetBlendMode(BlendMode::Alpha);
    device_->SetClip(&clip);
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
        // A clear ignores the clip, so a camera covering part of the output fills its own rectangle instead.
        if (clip.x <= 0 && clip.y <= 0 && clip.w >= outputSize.x && clip.h >= outputSize.y) {
            device_->Clear(camera.backgroundColor);
        } else {
            renderer_->SetBlendMode(BlendMode::None);
            renderer_->FillRect({static_cast<float>(clip.x), static_cast<float>(clip.y), static_cast<float>(clip.w),
                                 static_cast<float>(clip.h)},
                                camera.backgroundColor);
            renderer_->Flush();
            renderer_->SetBlendMode(BlendMode::Alpha);
        }
    }

    entries_.clear();
    cachedEntries_.clear();
    for (engine::Renderer* renderer : renderers_) {
        if (!Drawable(*renderer) || !camera.SeesLayer(renderer->GetObject().layer)) {
            continue;
        }
        DrawEntry entry;
        entry.layer = renderer->SortingLayerIndex(*this);
        entry.order = renderer->sortingOrder;
        entry.depth = view.Depth(renderer->SortingPoint());
        entry.sequence = renderer->EnableSequence();
        entry.renderer = renderer;
        (renderer->cacheInLayer ? cachedEntries_ : entries_).push_back(entry);
    }
    std::sort(entries_.begin(), entries_.end(), DrawsBefore);
    std::sort(cachedEntries_.begin(), cachedEntries_.end(), DrawsBefore);

    RenderContext context{*this, *renderer_,        *textures_,     *text_,          camera,
                          view,  scratchPositions_, scratchColors_, scratchIndices_, scratchUvs_};
    if (!cachedEntries_.empty() && !QueueCachedLayer(camera, view, outputSize, clip)) {
        entries_.insert(entries_.end(), cachedEntries_.begin(), cachedEntries_.end());
        std::sort(entries_.begin(), entries_.end(), DrawsBefore);
    } else if (cachedEntries_.empty()) {
        cachedLayers_.erase(&camera);
    }
    DrawEntries(entries_, context);
    renderer_->Flush();
    device_->SetClip(nullptr);
}

bool RenderSystem::DrawsBefore(const DrawEntry& a, const DrawEntry& b) {
    if (a.layer != b.layer) {
        return a.layer < b.layer;
    }
    if (a.order != b.order) {
        return a.order < b.order;
    }
    if (a.depth != b.depth) {
        return a.depth > b.depth;
    }
    return a.sequence < b.sequence;
}

void RenderSystem::DrawEntries(std::vector<DrawEntry>& entries, RenderContext& context) {
    for (const DrawEntry& entry : entries) {
        if (entry.cached != nullptr) {
            CachedLayer& layer = *entry.cached;
            layer.UpdateMesh();
            const Color white = Color::White();
            renderer_->SetTransform({});
            renderer_->DrawMesh(layer.meshPositions, {&white, 1}, layer.meshIndices, layer.texture.get(),
                                layer.meshUvs);
            continue;
        }
        scratchPositions_.clear();
        scratchColors_.clear();
        scratchIndices_.clear();
        scratchUvs_.clear();
        try {
            entry.renderer->Draw(context);
        } catch (...) {
            World::ReportFault(entry.renderer, "Draw", std::current_exception());
        }
        renderer_->SetBlendMode(BlendMode::Alpha);
    }
}

bool RenderSystem::QueueCachedLayer(Camera& camera, const CameraView& view, glm::ivec2 outputSize,
                                    const PixelRect& clip) {
    CachedLayer& layer = cachedLayers_[&camera];
    layer.current.clear();
    for (const DrawEntry& entry : cachedEntries_) {
        layer.current.push_back(entry.renderer);
    }
    const bool rebuild = layer.NeedsRebuild(view, outputSize);
    const std::vector<engine::Renderer*> toDraw = rebuild ? layer.current : layer.Missing();
    if (rehearsal_) {
        // Nothing is drawn in a rehearsal; a picture about to change makes the frame differ from the last one.
        if (signature_ != nullptr) {
            signature_->Add(layer.version + (toDraw.empty() ? 0 : 1));
        }
        // The picture shows wherever the camera does, and the rehearsal does not draw what it is about to get.
        if (damageMarked_ != nullptr && !toDraw.empty()) {
            damageMarked_->MarkAllChanged();
        }
        if (layer.texture == nullptr) {
            return false;
        }
    } else if (!toDraw.empty()) {
        if (rebuild) {
            layer.drawn.clear();
            if (layer.texture == nullptr || layer.texture->Width() != outputSize.x ||
                layer.texture->Height() != outputSize.y) {
                layer.texture = device_->CreateRenderTarget(outputSize.x, outputSize.y);
                // Drawn one texel to one pixel: smoothing would change nothing and costs the driver time.
                if (layer.texture != nullptr) {
                    SDL_SetTextureScaleMode(layer.texture->Sdl(), SDL_ScaleModeNearest);
                }
            }
            layer.coverage.Reset(outputSize);
            if (layer.texture == nullptr) {
                cachedLayers_.erase(&camera);
                return false;
            }
        }
        renderer_->Flush();
        Texture* previous = device_->RenderTarget();
        if (!device_->SetRenderTarget(layer.texture.get())) {
            cachedLayers_.erase(&camera);
            return false;
        }
        if (rebuild) {
            device_->Clear(Color::Clear());
        }
        device_->SetClip(&clip);
        std::vector<DrawEntry> pieces;
        for (const DrawEntry& entry : cachedEntries_) {
            if (rebuild || layer.drawn.count(entry.renderer) == 0) {
                pieces.push_back(entry);
            }
        }
        RenderContext context{*this, *renderer_,        *textures_,     *text_,          camera,
                              view,  scratchPositions_, scratchColors_, scratchIndices_, scratchUvs_};
        renderer_->SetCoverage(&layer.coverage);
        DrawEntries(pieces, context);
        renderer_->Flush();
        renderer_->SetCoverage(nullptr);
        device_->SetRenderTarget(previous);
        device_->SetClip(&clip);
        layer.drawn.insert(toDraw.begin(), toDraw.end());
        layer.view = view;
        layer.outputSize = outputSize;
        layer.stale = false;
        ++layer.version;
    }
    if (!rehearsal_ && signature_ != nullptr) {
        signature_->Add(layer.version);
    }
    DrawEntry picture = cachedEntries_.front();
    picture.renderer = nullptr;
    picture.cached = &layer;
    entries_.insert(std::lower_bound(entries_.begin(), entries_.end(), picture, DrawsBefore), picture);
    return true;
}

std::shared_ptr<RenderTexture> RenderSystem::RenderCameraToTexture(Camera& camera, PixelImage* pixels) {
    std::shared_ptr<RenderTexture> previous = std::move(camera.targetTexture);
    camera.targetTexture.reset();
    const Rect onScreen = camera.PixelRect();
    auto target = std::make_shared<RenderTexture>(static_cast<int>(std::lround(onScreen.w)),
                                                  static_cast<int>(std::lround(onScreen.h)));
    const Rect savedRect = camera.rect;
    camera.rect = {0.0f, 0.0f, 1.0f, 1.0f};
    camera.targetTexture = target;
    if (device_ != nullptr) {
        DrawIntoTarget(camera, *target);
        if (pixels != nullptr) {
            *pixels = ReadPixels(*target);
        }
    }
    camera.rect = savedRect;
    camera.targetTexture = std::move(previous);
    return target;
}

PixelImage RenderSystem::ReadPixels(RenderTexture& texture) {
    if (device_ == nullptr || texture.texture_ == nullptr) {
        return {};
    }
    renderer_->Flush();
    Texture* previous = device_->RenderTarget();
    if (!device_->SetRenderTarget(texture.texture_.get())) {
        return {};
    }
    PixelImage image = engine::ReadPixels(device_->Renderer());
    device_->SetRenderTarget(previous);
    return image;
}

PixelImage RenderSystem::CaptureFrame() {
    if (device_ == nullptr) {
        return {};
    }
    // A shown window frame is gone from the back buffer; a headless device keeps the last frame.
    if (!framePending_ && !device_->IsHeadless()) {
        RenderFrame();
    }
    renderer_->Flush();
    return engine::ReadPixels(device_->Renderer());
}

const Texture* RenderSystem::Silhouette(const std::string& path, int rasterHeight) {
    if (device_ == nullptr || path.empty()) {
        return nullptr;
    }
    auto key = std::make_pair(path, rasterHeight);
    auto found = silhouettes_.find(key);
    if (found != silhouettes_.end()) {
        return found->second.get();
    }
    const std::string full = ResolveAssetPath(path, world_.AssetRoot());
    SDL_Surface* loaded = nullptr;
    if (EndsWith(full, ".svg")) {
        if (SDL_RWops* stream = SDL_RWFromFile(full.c_str(), "rb")) {
            loaded = IMG_LoadSizedSVG_RW(stream, 0, std::max(1, rasterHeight));
            SDL_RWclose(stream);
        }
    } else {
        loaded = IMG_Load(full.c_str());
    }
    std::unique_ptr<Texture> texture;
    if (loaded != nullptr) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (rgba != nullptr) {
            std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
            const auto* source = static_cast<const uint8_t*>(rgba->pixels);
            for (int y = 0; y < rgba->h; ++y) {
                const uint8_t* row = source + static_cast<ptrdiff_t>(y) * rgba->pitch;
                uint8_t* out = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4;
                for (int x = 0; x < rgba->w; ++x) {
                    out[4 * x] = 255;
                    out[4 * x + 1] = 255;
                    out[4 * x + 2] = 255;
                    out[4 * x + 3] = row[4 * x + 3];
                }
            }
            texture = Texture::FromRgba(device_->Renderer(), rgba->w, rgba->h, pixels);
            SDL_FreeSurface(rgba);
        }
    }
    const Texture* result = texture.get();
    silhouettes_.emplace(std::move(key), std::move(texture));
    return result;
}

} // namespace engine
