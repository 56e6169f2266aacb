#include "engine/render/render_device.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#include <type_traits>

#include "engine/core/log.h"

namespace engine {

namespace {

// The part two rectangles share, empty (w or h 0) when they do not meet.
PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.w, b.x + b.w);
    const int bottom = std::min(a.y + a.h, b.y + b.h);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// SDL's render drivers backed by GL, in the order headless devices try them.
constexpr const char* kHeadlessGlDrivers[] = {"opengles2", "opengl"};

int RenderDriverIndex(const char* name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcmp(info.name, name) == 0) {
            return i;
        }
    }
    return -1;
}

// Starts SDL's offscreen video driver (unless video already runs) and loads the GL library once for the whole
// process: loading Mesa costs a few hundred milliseconds per device, and a driver unloaded at every device's end
// leaves allocations behind that leak checkers can no longer name. Empty on success, else why it failed.
const std::string& StartHeadlessVideo() {
    static const std::string failure = [] {
        const bool videoRunning = SDL_WasInit(SDL_INIT_VIDEO) != 0;
        if (!videoRunning) {
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        }
        const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!videoRunning) {
            SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        }
        if (!started) {
            return std::string("no offscreen video driver: ") + SDL_GetError();
        }
        if (SDL_GL_LoadLibrary(nullptr) != 0) {
            return std::string("no GL library: ") + SDL_GetError();
        }
        // SDL leaves batching off when a render driver is picked by name, and every draw then waits for GL state.
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        return std::string();
    }();
    return failure;
}

// A hidden GL window whose drawable has no depth buffer: SDL's 2D renderers never test depth, and the 16-bit
// buffer SDL asks for by default would hold 4 MB at 1920 x 1080 that nothing reads. SDL's default comes back
// afterwards for windows made later.
SDL_Window* CreateWindowWithoutDepth(int width, int height) {
    int depthBits = 0;
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depthBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_Window* window = SDL_CreateWindow("headless", 0, 0, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    return window;
}

// A window's accelerated renderer: SDL's OpenGL ES 2 renderer where the driver offers it, as headless devices use,
// else SDL's own choice. The ES 2 renderer compiles its shaders when a draw first needs them, where SDL's desktop
// OpenGL renderer compiles all of them while it is created (about 70 ms and 14 MB on Mesa's llvmpipe, before the
// first picture).
SDL_Renderer* CreateWindowRenderer(SDL_Window* window, Uint32 flags) {
    const int gles2 = RenderDriverIndex("opengles2");
    if (gles2 >= 0) {
        // SDL leaves batching off when a render driver is picked by name, and every draw then waits for GL state.
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        if (SDL_Renderer* renderer = SDL_CreateRenderer(window, gles2, flags)) {
            return renderer;
        }
        Log::Info(std::string("No OpenGL ES 2 renderer for the window, using SDL's choice: ") + SDL_GetError());
    }
    return SDL_CreateRenderer(window, -1, flags);
}

// The directory a loaded library was found in, or empty.
std::string DirectoryOf(void* library) {
    link_map* map = nullptr;
    if (library == nullptr || dlinfo(library, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || map->l_name == nullptr) {
        return {};
    }
    const std::string path = map->l_name;
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Loads the GL libraries a GL window will load, on a thread of its own while SDL's video starts on the calling
// thread: most of the window's creation is the dynamic loader mapping and relocating Mesa's driver and the LLVM it
// links (some 40 ms here), which needs no display. The window's own loads then find the libraries in place. Mesa
// installs every DRI driver as one file under many names, so loading it under the software rasteriser's name
// loads the driver any Mesa device uses. Nothing is unloaded: the window loads the same libraries for the process's
// life. Another GL library (SDL_OPENGL_LIBRARY) or GLX vendor (__GLX_VENDOR_LIBRARY_NAME) is left to SDL.
class GlLibraryPreload {
public:
    GlLibraryPreload() {
        const char* library = std::getenv("SDL_OPENGL_LIBRARY");
        const char* vendor = std::getenv("__GLX_VENDOR_LIBRARY_NAME");
        if ((library != nullptr && library[0] != '\0') ||
            (vendor != nullptr && vendor[0] != '\0' && SDL_strcmp(vendor, "mesa") != 0)) {
            return;
        }
        thread_ = std::thread(&GlLibraryPreload::Load);
    }
    ~GlLibraryPreload() { Wait(); }
    GlLibraryPreload(const GlLibraryPreload&) = delete;
    GlLibraryPreload& operator=(const GlLibraryPreload&) = delete;

    /// Returns once the loading has ended.
    void Wait() {
        if (thread_.joinable()) {
            thread_.join();
        }
    }

private:
    static void Load() {
        // The names SDL's GLX back end and GL's vendor-neutral dispatch ask for.
        if (dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL) == nullptr) {
            return;
        }
        void* mesa = dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_LOCAL);
        if (mesa == nullptr) {
            return;
        }
        const char* driversPath = std::getenv("LIBGL_DRIVERS_PATH");
        std::string directory = driversPath != nullptr && driversPath[0] != '\0'
                                    ? std::string(driversPath).substr(0, std::string(driversPath).find(':'))
                                    : DirectoryOf(mesa) + "/dri";
        // As Mesa's loader opens its drivers.
        dlopen((directory + "/swrast_dri.so").c_str(), RTLD_NOW | RTLD_GLOBAL);
    }

    std::thread thread_;
};

} // namespace

bool RenderDevice::SoftwareRendererRequested() {
    const char* value = std::getenv("PARTY_SOFTWARE_RENDERER");
    return value != nullptr && value[0] != '\0' && SDL_strcmp(value, "0") != 0;
}

std::unique_ptr<RenderDevice> RenderDevice::CreateWindowed(const WindowOptions& options) {
    const bool software = options.software || SoftwareRendererRequested();
    // SDL's first subsystem start connects to D-Bus and loads its library; done first, it does not wait for the
    // dynamic loader behind the GL libraries' loading.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Events could not start: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<GlLibraryPreload> preload = software ? nullptr : std::make_unique<GlLibraryPreload>();
    const int videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_QuitSubSystem(SDL_INIT_EVENTS); // video holds events itself
    if (videoStarted != 0) {
        Log::Error(std::string("Video could not start: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<RenderDevice> device(new RenderDevice());
    device->ownsVideo_ = true;
    if (options.videoStarted) {
        options.videoStarted();
    }
    preload.reset();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!software) {
        // Made for GL from the start: a GL renderer would otherwise destroy and re-create the window.
        flags |= SDL_WINDOW_OPENGL;
    }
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
    if (!software) {
        device->renderer_ = CreateWindowRenderer(device->window_, rendererFlags | SDL_RENDERER_ACCELERATED);
        if (device->renderer_ == nullptr) {
            Log::Info(std::string("No accelerated renderer, drawing with SDL's software renderer: ") + SDL_GetError());
        }
    }
    if (device->renderer_ == nullptr) {
        device->renderer_ = SDL_CreateRenderer(device->window_, -1, rendererFlags | SDL_RENDERER_SOFTWARE);
    }
    if (device->renderer_ == nullptr) {
        Log::Error(std::string("Renderer could not be created: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(device->renderer_, SDL_BLENDMODE_BLEND);
    return device;
}

bool RenderDevice::OpenHeadlessGl(int width, int height) {
    for (const char* driver : kHeadlessGlDrivers) {
        const int index = RenderDriverIndex(driver);
        if (index < 0) {
            continue;
        }
        window_ = CreateWindowWithoutDepth(width, height);
        if (window_ == nullptr) {
            return false;
        }
        renderer_ = SDL_CreateRenderer(window_, index, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (renderer_ != nullptr) {
            // SDL's GL renderers leave their context current once made.
            glContext_ = SDL_GL_GetCurrentContext();
            glFinish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
            return true;
        }
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    return false;
}

std::unique_ptr<RenderDevice> RenderDevice::CreateHeadless(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("Headless device has a bad size: " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    std::unique_ptr<RenderDevice> device(new RenderDevice());
    device->headless_ = true;
    std::string why = "PARTY_SOFTWARE_RENDERER is set";
    if (!SoftwareRendererRequested()) {
        why = StartHeadlessVideo();
        if (why.empty()) {
            if (device->OpenHeadlessGl(width, height)) {
                SDL_SetRenderDrawBlendMode(device->renderer_, SDL_BLENDMODE_BLEND);
                return device;
            }
            why = std::string("no OpenGL ES 2 or OpenGL renderer: ") + SDL_GetError();
        }
    }
    Log::Info("Headless drawing uses SDL's software renderer (" + why + ")");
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

namespace gl {

// The few GL names the frame cache's copy needs; SDL's GL renderers bring no GL headers of their own.
using Int = int;
using Enum = unsigned int;
constexpr Enum kFramebufferBinding = 0x8CA6;
constexpr Enum kReadFramebuffer = 0x8CA8;
constexpr Enum kDrawFramebuffer = 0x8CA9;
constexpr Enum kFramebuffer = 0x8D40;
constexpr Enum kColorBufferBit = 0x4000;
constexpr Enum kNearest = 0x2600;
constexpr Enum kScissorTest = 0x0C11;

} // namespace gl

struct RenderDevice::GlBlit {
    void (*getIntegerv)(gl::Enum, gl::Int*) = nullptr;
    unsigned char (*isEnabled)(gl::Enum) = nullptr;
    void (*enable)(gl::Enum) = nullptr;
    void (*disable)(gl::Enum) = nullptr;
    void (*bindFramebuffer)(gl::Enum, unsigned int) = nullptr;
    void (*blitFramebuffer)(gl::Int, gl::Int, gl::Int, gl::Int, gl::Int, gl::Int, gl::Int, gl::Int, unsigned int,
                            gl::Enum) = nullptr;

    // The functions of the current GL context; false when it has no framebuffer blit.
    bool Load() {
        auto load = [](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(SDL_GL_GetProcAddress(name));
            return function != nullptr;
        };
        return load(getIntegerv, "glGetIntegerv") && load(isEnabled, "glIsEnabled") && load(enable, "glEnable") &&
               load(disable, "glDisable") && load(bindFramebuffer, "glBindFramebuffer") &&
               load(blitFramebuffer, "glBlitFramebuffer");
    }
};

RenderDevice::~RenderDevice() {
    // The renderer destroys its textures with it, so the frame cache goes first.
    frameCache_.reset();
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

std::string RenderDevice::RendererName() const {
    SDL_RendererInfo info;
    if (renderer_ == nullptr || SDL_GetRendererInfo(renderer_, &info) != 0 || info.name == nullptr) {
        return std::string();
    }
    return info.name;
}

bool RenderDevice::IsSoftware() const {
    SDL_RendererInfo info;
    return renderer_ != nullptr && SDL_GetRendererInfo(renderer_, &info) == 0 &&
           (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

glm::ivec2 RenderDevice::OutputSize() const {
    if (target_ != nullptr) {
        return {target_->Width(), target_->Height()};
    }
    return ScreenOutputSize();
}

glm::ivec2 RenderDevice::WindowSize() const {
    if (headless_) {
        return ScreenOutputSize();
    }
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

float RenderDevice::DisplayScale() const {
    if (headless_) {
        return 1.0f;
    }
    int pixels = 0;
    int unused = 0;
    SDL_GetRendererOutputSize(renderer_, &pixels, &unused);
    const glm::ivec2 points = WindowSize();
    return points.x > 0 && pixels > 0 ? static_cast<float>(pixels) / static_cast<float>(points.x) : 1.0f;
}

int RenderDevice::DisplayRefreshRate() const {
    SDL_DisplayMode mode;
    if (headless_ || window_ == nullptr || SDL_GetWindowDisplayMode(window_, &mode) != 0) {
        return 0;
    }
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

void RenderDevice::SetFrameSignature(FrameSignature* signature, bool rehearsal) {
    signature_ = signature;
    rehearsal_ = rehearsal;
}

void RenderDevice::WaitForHeadlessGl() {
    if (glFinish_ == nullptr || glContext_ == nullptr) {
        return;
    }
    if (SDL_GL_GetCurrentContext() != glContext_ && SDL_GL_MakeCurrent(window_, glContext_) != 0) {
        return;
    }
    glFinish_();
}

void RenderDevice::BeginFrame(const Color& clearColor) {
    BeginFrame();
    Clear(clearColor);
}

void RenderDevice::BeginFrame() {
    SetRenderTarget(nullptr);
    SetViewport(nullptr);
    SetClip(nullptr);
}

void RenderDevice::EndFrame() {
    if (target_ != nullptr) {
        SetRenderTarget(nullptr);
    }
    const bool drawnOverKeptOutput = drawingInCache_ && frameCache_ == nullptr;
    if (drawingInCache_) {
        FinishFrameOverLast();
    }
    const bool windowLostPicture = needsRedraw_;
    needsRedraw_ = false;
    if (surface_ != nullptr) {
        // The software renderer queues commands; flushing them makes the surface hold the finished frame.
        SDL_RenderFlush(renderer_);
    } else if (!headless_ && drawnOverKeptOutput) {
        ShowChangedPart(windowLostPicture);
    } else {
        // A headless GL device draws into a single buffer, which keeps the frame for screen captures. Nothing
        // shows that buffer, so nothing waits for llvmpipe to finish a frame: left alone, the main thread queues
        // dozens of frames, each holding its binned geometry (well over a gigabyte in the menu). Waiting for the
        // previous frame before this one is handed over keeps one frame in flight, drawn by llvmpipe's threads
        // while the main thread simulates and batches the next.
        WaitForHeadlessGl();
        SDL_RenderPresent(renderer_);
    }
}

void RenderDevice::ShowChangedPart(bool wholeWindow) {
    const glm::ivec2 size = ScreenOutputSize();
    const PixelRect whole{0, 0, size.x, size.y};
    SDL_RenderFlush(renderer_);
    // No swap: the back buffer keeps this frame for the next one to draw over.
    subBuffer_->Show(wholeWindow ? whole : Intersect(changed_, whole), size.y);
}

glm::ivec2 RenderDevice::ScreenOutputSize() const {
    if (surface_ != nullptr) {
        return {surface_->w, surface_->h};
    }
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {w, h};
}

bool RenderDevice::OutputKeepsFrame() {
    if (!outputChecked_) {
        outputChecked_ = true;
        if (headless_) {
            // A headless device draws into a single buffer (or a pixel surface) that no swap replaces.
            outputKeepsFrame_ = true;
        } else if (!IsSoftware()) {
            subBuffer_ = SubBufferPresent::ForCurrentContext();
            outputKeepsFrame_ = subBuffer_ != nullptr;
        }
    }
    return outputKeepsFrame_;
}

bool RenderDevice::DrawNextFrameInCache(const PixelRect& changed) {
    const glm::ivec2 size = ScreenOutputSize();
    if (OutputKeepsFrame()) {
        if (keptSize_ != size) {
            cacheCurrent_ = false;
            keptSize_ = size;
        }
    } else if (!MakeFrameCache(size)) {
        return false;
    }
    drawingInCache_ = true;
    changed_ = cacheCurrent_ ? changed : PixelRect{0, 0, size.x, size.y};
    return true;
}

bool RenderDevice::MakeFrameCache(glm::ivec2 size) {
    if (frameCache_ != nullptr && frameCache_->Width() == size.x && frameCache_->Height() == size.y) {
        return true;
    }
    cacheCurrent_ = false;
    // In the byte order of GL's own RGBA, so that a framebuffer blit copies the colours as they are (SDL's usual
    // ARGB target keeps red and blue swapped and swaps them back in its shaders).
    SDL_Texture* cache =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, size.x, size.y);
    if (cache == nullptr) {
        frameCache_.reset();
        return false;
    }
    frameCache_ = std::make_unique<Texture>(cache, size.x, size.y);
    // Shown one texel to one pixel: smoothing would change nothing and costs the driver time.
    SDL_SetTextureScaleMode(frameCache_->Sdl(), SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(frameCache_->Sdl(), SDL_BLENDMODE_NONE);
    return true;
}

bool RenderDevice::BlitFrameCache() {
    // SDL's copy samples the cache through its texture shader, which costs llvmpipe about as much as drawing a
    // full layer of the picture; a framebuffer blit copies the pixels. SDL keeps its own record of GL state, so
    // everything changed here is put back before SDL draws again.
    if (glBlit_ == nullptr) {
        const std::string name = RendererName();
        glBlit_ = std::make_unique<GlBlit>();
        if ((name != "opengles2" && name != "opengl") || SDL_GL_GetCurrentContext() == nullptr || !glBlit_->Load()) {
            glBlit_->blitFramebuffer = nullptr;
        }
    }
    if (glBlit_->blitFramebuffer == nullptr) {
        return false;
    }
    // Runs what SDL queued, which leaves the cache's framebuffer bound.
    SDL_RenderFlush(renderer_);
    gl::Int cache = 0;
    glBlit_->getIntegerv(gl::kFramebufferBinding, &cache);
    if (cache == 0) {
        return false;
    }
    const bool scissor = glBlit_->isEnabled(gl::kScissorTest) != 0;
    if (scissor) {
        glBlit_->disable(gl::kScissorTest);
    }
    const gl::Int w = frameCache_->Width();
    const gl::Int h = frameCache_->Height();
    glBlit_->bindFramebuffer(gl::kReadFramebuffer, static_cast<unsigned int>(cache));
    glBlit_->bindFramebuffer(gl::kDrawFramebuffer, 0);
    // SDL keeps a texture target's top row first and the window's bottom row first.
    glBlit_->blitFramebuffer(0, 0, w, h, 0, h, w, 0, gl::kColorBufferBit, gl::kNearest);
    glBlit_->bindFramebuffer(gl::kFramebuffer, static_cast<unsigned int>(cache));
    if (scissor) {
        glBlit_->enable(gl::kScissorTest);
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    return true;
}

void RenderDevice::ReleaseFrameCache() {
    frameCache_.reset();
    keptSize_ = {0, 0};
    cacheCurrent_ = false;
}

bool RenderDevice::FrameCacheCurrent() const {
    const glm::ivec2 size = ScreenOutputSize();
    const glm::ivec2 kept =
        frameCache_ != nullptr ? glm::ivec2(frameCache_->Width(), frameCache_->Height()) : keptSize_;
    return cacheCurrent_ && kept == size;
}

void RenderDevice::FinishFrameOverLast() {
    if (frameCache_ == nullptr || !BlitFrameCache()) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetViewport(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        if (frameCache_ != nullptr) {
            SDL_RenderCopy(renderer_, frameCache_->Sdl(), nullptr, nullptr);
        }
    }
    drawingInCache_ = false;
    cacheCurrent_ = true;
    viewportSet_ = clipSet_ = false;
}

void RenderDevice::SetDamageMap(DamageMap* damage) {
    damage_ = damage;
}

namespace {

// Adds a call and its arguments to a frame signature.
void Sign(FrameSignature* signature, uint64_t call, const void* data = nullptr, size_t bytes = 0) {
    if (signature != nullptr) {
        signature->Add(call);
        signature->AddBytes(data, bytes);
    }
}

} // namespace

void RenderDevice::Clear(const Color& color) {
    Sign(signature_, 1, &color, sizeof(color));
    if (damage_ != nullptr) {
        // A clear fills the whole target, whatever the viewport and clip.
        const glm::ivec2 size = OutputSize();
        FrameSignature digest;
        digest.AddBytes(&color, sizeof(color));
        damage_->SetContext({0, 0}, {0, 0, size.x, size.y}, target_ != nullptr);
        damage_->MarkClear(digest.Value());
        TellDamageMap();
    }
    if (rehearsal_) {
        return;
    }
    SDL_SetRenderDrawColor(renderer_, ChannelToByte(color.r), ChannelToByte(color.g), ChannelToByte(color.b),
                           ChannelToByte(color.a));
    if (drawingInCache_ && target_ == nullptr) {
        // SDL's clear ignores the clip, and the cache outside the changed rectangle must stay as it is: the
        // changed rectangle is filled instead.
        const SDL_Rect changed{changed_.x, changed_.y, changed_.w, changed_.h};
        SDL_RenderSetViewport(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, &changed);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, &changed);
        ApplyViewportAndClip();
        return;
    }
    SDL_RenderClear(renderer_);
}

void RenderDevice::SetViewport(const PixelRect* rect) {
    Sign(signature_, 2, rect, rect != nullptr ? sizeof(*rect) : 0);
    viewportSet_ = rect != nullptr;
    viewport_ = rect != nullptr ? *rect : PixelRect{};
    ApplyViewportAndClip();
}

void RenderDevice::SetClip(const PixelRect* rect) {
    Sign(signature_, 3, rect, rect != nullptr ? sizeof(*rect) : 0);
    clipSet_ = rect != nullptr;
    clip_ = rect != nullptr ? *rect : PixelRect{};
    ApplyViewportAndClip();
}

PixelRect RenderDevice::CurrentViewport() const {
    const glm::ivec2 size = OutputSize();
    return viewportSet_ ? viewport_ : PixelRect{0, 0, size.x, size.y};
}

PixelRect RenderDevice::DrawableArea() const {
    const PixelRect viewport = CurrentViewport();
    return clipSet_ ? Intersect(viewport, {viewport.x + clip_.x, viewport.y + clip_.y, clip_.w, clip_.h}) : viewport;
}

void RenderDevice::TellDamageMap() {
    if (damage_ != nullptr) {
        const PixelRect viewport = CurrentViewport();
        damage_->SetContext({viewport.x, viewport.y}, DrawableArea(), target_ != nullptr);
    }
}

void RenderDevice::ApplyViewportAndClip() {
    TellDamageMap();
    if (rehearsal_) {
        return;
    }
    const PixelRect viewport = CurrentViewport();
    PixelRect area = DrawableArea();
    if (viewportSet_) {
        const SDL_Rect sdl{viewport_.x, viewport_.y, viewport_.w, viewport_.h};
        SDL_RenderSetViewport(renderer_, &sdl);
    } else {
        SDL_RenderSetViewport(renderer_, nullptr);
    }
    const bool narrowed = drawingInCache_ && target_ == nullptr;
    if (!clipSet_ && !narrowed) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    if (narrowed) {
        area = Intersect(area, changed_);
    }
    if (area.w == 0 || area.h == 0) {
        // SDL takes an empty clip for no clip at all; a pixel outside the output draws nothing instead.
        area = {-1, -1, 1, 1};
    }
    // SDL's clip is in viewport pixels.
    const SDL_Rect sdl{area.x - viewport.x, area.y - viewport.y, area.w, area.h};
    SDL_RenderSetClipRect(renderer_, &sdl);
}

std::unique_ptr<Texture> RenderDevice::CreateRenderTarget(int width, int height) {
    return Texture::CreateTarget(renderer_, width, height);
}

bool RenderDevice::SetRenderTarget(Texture* target) {
    if (target == target_ && !(target == nullptr && drawingInCache_ && !rehearsal_)) {
        return true;
    }
    const uint64_t serial = target != nullptr ? target->Serial() : 0;
    Sign(signature_, 4, &serial, sizeof(serial));
    if (!rehearsal_) {
        // A frame drawn in the cache goes there in place of the screen.
        Texture* drawn = target == nullptr && drawingInCache_ ? frameCache_.get() : target;
        if (SDL_SetRenderTarget(renderer_, drawn != nullptr ? drawn->Sdl() : nullptr) != 0) {
            Log::Error(std::string("Render target could not be set: ") + SDL_GetError());
            return false;
        }
    }
    target_ = target;
    // SDL starts every texture target with no viewport and no clip.
    viewportSet_ = clipSet_ = false;
    ApplyViewportAndClip();
    return true;
}

void RenderDevice::SetVSync(bool on) {
    if (!headless_) {
        SDL_RenderSetVSync(renderer_, on ? 1 : 0);
    }
}

void RenderDevice::ToggleFullScreen() {
    if (headless_) {
        return;
    }
    SDL_SetWindowFullscreen(window_, IsFullScreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool RenderDevice::IsFullScreen() const {
    return !headless_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool RenderDevice::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT || event.type == SDL_RENDER_TARGETS_RESET ||
        event.type == SDL_RENDER_DEVICE_RESET) {
        needsRedraw_ = true;
    }
    const bool resized = event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED;
    if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET ||
        (resized && frameCache_ == nullptr)) {
        // The cache's pixels are lost with the targets; a window's back buffer is made anew when its size changes,
        // even if it comes back to the size it had.
        cacheCurrent_ = false;
    }
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0) {
        ToggleFullScreen();
        return true;
    }
    return false;
}

} // namespace engine
