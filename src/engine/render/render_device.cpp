#include "engine/render/render_device.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/render/software_rasterizer.h"

namespace engine {

std::unique_ptr<RenderDevice> RenderDevice::CreateWindowed(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Video could not start: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<RenderDevice> device(new RenderDevice());
    device->ownsVideo_ = true;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullScreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    device->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
    if (device->window_ == nullptr) {
        Log::Error(std::string("Window could not be opened: ") + SDL_GetError());
        return nullptr;
    }
    Uint32 rendererFlags =
        SDL_RENDERER_TARGETTEXTURE | (options.vsync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u);
    if (!options.software) {
        device->renderer_ = SDL_CreateRenderer(device->window_, -1, rendererFlags | SDL_RENDERER_ACCELERATED);
    }
    if (device->renderer_ == nullptr) {
        if (!options.software) {
            Log::Info(std::string("No accelerated renderer, drawing in software: ") + SDL_GetError());
        }
        device->renderer_ = SDL_CreateRenderer(device->window_, -1, rendererFlags | SDL_RENDERER_SOFTWARE);
    }
    if (device->renderer_ == nullptr) {
        Log::Error(std::string("Renderer could not be created: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(device->renderer_, SDL_BLENDMODE_BLEND);
    return device;
}

std::unique_ptr<RenderDevice> RenderDevice::CreateHeadless(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("Headless device has a bad size: " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    std::unique_ptr<RenderDevice> device(new RenderDevice());
    // ARGB8888 is the format the software blitters have their fastest paths for.
    device->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (device->surface_ == nullptr) {
        Log::Error(std::string("Headless surface could not be created: ") + SDL_GetError());
        return nullptr;
    }
    device->renderer_ = SDL_CreateSoftwareRenderer(device->surface_);
    if (device->renderer_ == nullptr) {
        Log::Error(std::string("Software renderer could not be created: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(device->renderer_, SDL_BLENDMODE_BLEND);
    return device;
}

RenderDevice::~RenderDevice() {
    // Textures held for recorded commands belong to the renderer and must go before it.
    recorder_.reset();
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_ != nullptr) {
        SDL_FreeSurface(surface_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    if (ownsVideo_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

glm::ivec2 RenderDevice::OutputSize() const {
    if (target_ != nullptr) {
        return {target_->Width(), target_->Height()};
    }
    if (surface_ != nullptr) {
        return {surface_->w, surface_->h};
    }
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {w, h};
}

glm::ivec2 RenderDevice::WindowSize() const {
    if (window_ == nullptr) {
        return {surface_->w, surface_->h};
    }
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

float RenderDevice::DisplayScale() const {
    if (window_ == nullptr) {
        return 1.0f;
    }
    int pixels = 0;
    int unused = 0;
    SDL_GetRendererOutputSize(renderer_, &pixels, &unused);
    const glm::ivec2 points = WindowSize();
    return points.x > 0 && pixels > 0 ? static_cast<float>(pixels) / static_cast<float>(points.x) : 1.0f;
}

void RenderDevice::SetIncrementalDrawing(bool on) {
    if (on && IsSoftwareRenderer(renderer_)) {
        if (recorder_ == nullptr) {
            recorder_ = std::make_unique<FrameRecorder>();
        }
    } else {
        FinishDrawing();
        recorder_.reset();
    }
}

void RenderDevice::BeginFrame(const Color& clearColor) {
    SetRenderTarget(nullptr);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (recorder_ != nullptr) {
        const glm::ivec2 size = OutputSize();
        recorder_->BeginFrame(size.x, size.y);
    }
    Clear(clearColor);
}

void RenderDevice::FinishDrawing() {
    if (recorder_ == nullptr) {
        return;
    }
    Texture* target = target_;
    SetRenderTarget(nullptr);
    recorder_->Present(renderer_, window_ != nullptr ? SDL_GetWindowSurface(window_) : surface_);
    if (target != nullptr) {
        SetRenderTarget(target);
    }
}

void RenderDevice::EndFrame() {
    if (target_ != nullptr) {
        SetRenderTarget(nullptr);
    }
    FinishDrawing();
    if (window_ != nullptr) {
        SDL_RenderPresent(renderer_);
    } else {
        // The software renderer queues commands; flushing them makes the surface hold the finished frame.
        SDL_RenderFlush(renderer_);
    }
}

void RenderDevice::Clear(const Color& color) {
    if (recorder_ != nullptr && recorder_->Recording()) {
        recorder_->Clear(color);
        return;
    }
    SDL_SetRenderDrawColor(renderer_, ChannelToByte(color.r), ChannelToByte(color.g), ChannelToByte(color.b),
                           ChannelToByte(color.a));
    SDL_RenderClear(renderer_);
}

void RenderDevice::SetViewport(const PixelRect* rect) {
    if (rect != nullptr && recorder_ != nullptr && recorder_->Recording()) {
        // Recorded shapes are in screen pixels; what follows is drawn directly and the next frame whole.
        FinishDrawing();
        recorder_->Invalidate();
    }
    if (rect == nullptr) {
        SDL_RenderSetViewport(renderer_, nullptr);
        return;
    }
    const SDL_Rect sdl{rect->x, rect->y, rect->w, rect->h};
    SDL_RenderSetViewport(renderer_, &sdl);
}

void RenderDevice::SetClip(const PixelRect* rect) {
    if (recorder_ != nullptr && recorder_->Recording()) {
        recorder_->SetClip(rect);
        return;
    }
    if (rect == nullptr) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect sdl{rect->x, rect->y, rect->w, rect->h};
    SDL_RenderSetClipRect(renderer_, &sdl);
}

std::unique_ptr<Texture> RenderDevice::CreateRenderTarget(int width, int height) {
    return Texture::CreateTarget(renderer_, width, height);
}

bool RenderDevice::SetRenderTarget(Texture* target) {
    if (target == target_) {
        return true;
    }
    if (SDL_SetRenderTarget(renderer_, target != nullptr ? target->Sdl() : nullptr) != 0) {
        Log::Error(std::string("Render target could not be set: ") + SDL_GetError());
        return false;
    }
    target_ = target;
    if (target != nullptr) {
        target->MarkContentChanged();
    }
    if (recorder_ != nullptr) {
        recorder_->SetPaused(target != nullptr);
    }
    return true;
}

void RenderDevice::SetVSync(bool on) {
    if (window_ != nullptr) {
        SDL_RenderSetVSync(renderer_, on ? 1 : 0);
    }
}

void RenderDevice::ToggleFullScreen() {
    if (window_ == nullptr) {
        return;
    }
    SDL_SetWindowFullscreen(window_, IsFullScreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool RenderDevice::IsFullScreen() const {
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool RenderDevice::HandleEvent(const SDL_Event& event) {
    // A window that was resized, covered or restored may have a new surface, and a reset device lost its
    // pixels: either way the last frame cannot be built upon.
    if (recorder_ != nullptr && (event.type == SDL_WINDOWEVENT || event.type == SDL_RENDER_TARGETS_RESET ||
                                 event.type == SDL_RENDER_DEVICE_RESET)) {
        recorder_->Invalidate();
    }
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0) {
        ToggleFullScreen();
        return true;
    }
    return false;
}

} // namespace engine
