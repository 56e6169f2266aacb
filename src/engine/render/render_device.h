#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/render/damage_map.h"
#include "engine/render/frame_signature.h"
#include "engine/render/render_types.h"
#include "engine/render/sub_buffer_present.h"
#include "engine/render/texture.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;
union SDL_Event;

namespace engine {

/// What a windowed device asks of the system.
struct WindowOptions {
    std::string title = "Party"; ///< Window caption.
    int width = 1280;            ///< Window width in points.
    int height = 720;            ///< Window height in points.
    bool vsync = true;           ///< Wait for the display's refresh on present.
    bool fullScreen = false;     ///< Start in desktop full screen.
    bool software = false;       ///< Use SDL's software renderer (also forced by PARTY_SOFTWARE_RENDERER=1).
    /// Called once SDL's video runs and before the window is made, while the GL driver may still be loading on
    /// another thread: a place for work of the caller's own that the window's creation would otherwise wait for.
    std::function<void()> videoStarted;
};

/// The surface everything is drawn on: an SDL window, or (headless) a hidden window of SDL's offscreen video
/// driver drawn by SDL's OpenGL ES 2 or OpenGL renderer, which Mesa's llvmpipe serves without a GPU. When no GL
/// driver loads, or PARTY_SOFTWARE_RENDERER=1 asks for it, SDL's software renderer draws instead.
class RenderDevice {
public:
    /// Opens a resizable, high-DPI window with SDL's choice of accelerated renderer (software if none); null after
    /// an error line.
    static std::unique_ptr<RenderDevice> CreateWindowed(const WindowOptions& options);
    /// A windowless device of width x height pixels on SDL's offscreen video driver and a GL renderer, or a pixel
    /// surface with SDL's software renderer (one log line says so); null after an error line.
    static std::unique_ptr<RenderDevice> CreateHeadless(int width, int height);
    /// True when the environment variable PARTY_SOFTWARE_RENDERER is set to 1 (or any value but 0 and empty).
    static bool SoftwareRendererRequested();

    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    /// True for the windowless device.
    bool IsHeadless() const { return headless_; }
    /// The SDL renderer, for the drawing classes of this layer.
    SDL_Renderer* Renderer() const { return renderer_; }
    /// The window, null when headless.
    SDL_Window* Window() const { return headless_ ? nullptr : window_; }
    /// The name SDL gives the renderer drawing this device: "opengles2", "opengl", "software", ...
    std::string RendererName() const;
    /// True when SDL's software renderer draws this device.
    bool IsSoftware() const;

    /// Size in pixels of what is drawn to: the current render target, else the window's drawable or the surface.
    glm::ivec2 OutputSize() const;
    /// Window size in points (equal to OutputSize when headless or without high DPI).
    glm::ivec2 WindowSize() const;
    /// Output pixels per window point, e.g. 2 on a high-DPI display; turns pointer positions into pixels.
    float DisplayScale() const;
    /// Refresh rate of the window's display in Hz; 0 when headless or when the display does not say.
    int DisplayRefreshRate() const;

    /// Resets target, viewport and clip to the whole output and clears it to clearColor.
    void BeginFrame(const Color& clearColor);
    /// Resets target, viewport and clip without clearing, for a caller that fills the whole output itself (a clear
    /// of the full 1920 x 1080 output costs a GL driver on the CPU about a millisecond).
    void BeginFrame();
    /// Shows the frame (windowed); a headless frame stays in its buffer until the next BeginFrame.
    void EndFrame();
    /// Fills the current target (within the clip) with color.
    void Clear(const Color& color);

    /// Restricts drawing to rect, whose origin becomes (0, 0); null resets to the whole target.
    void SetViewport(const PixelRect* rect);
    /// Clips drawing to rect in viewport pixels without moving the origin; null clears the clip.
    void SetClip(const PixelRect* rect);

    /// An off-screen texture of width x height pixels to draw into; null after an error line.
    std::unique_ptr<Texture> CreateRenderTarget(int width, int height);
    /// Directs drawing into target (made by CreateRenderTarget), or back to the screen for null.
    /// Pending batched geometry must be flushed before switching. False after an error line.
    bool SetRenderTarget(Texture* target);
    /// The target being drawn into, null for the screen.
    Texture* RenderTarget() const { return target_; }

    /// While signature is set, BeginFrame, Clear, SetViewport, SetClip and SetRenderTarget add their calls to it; in
    /// a rehearsal they only sign, tell the damage map and keep track of the target, without drawing. Null and
    /// false (the default) just draw.
    void SetFrameSignature(FrameSignature* signature, bool rehearsal);
    /// True when the window may no longer show the last frame drawn (it was resized, exposed or its device reset),
    /// so the next frame must be drawn even if it looks the same.
    bool NeedsRedraw() const { return needsRedraw_; }
    /// While damage is set, BeginFrame, SetViewport, SetClip and SetRenderTarget tell it where later shapes land,
    /// and Clear marks it; in a rehearsal as in a drawn frame. Null (the default) stops that.
    void SetDamageMap(DamageMap* damage);

    /// Draws the next frame (up to EndFrame) over the last one and shows it at EndFrame. Only the pixels inside
    /// changed (output pixels) are drawn again; the rest is the frame shown before, so the caller must know that it
    /// would draw them the same. Where the output keeps its pixels from one frame to the next (a headless buffer, a
    /// window whose back buffer can be shown in part without a swap) the frame is drawn there and only the changed
    /// part is shown; elsewhere it goes into the frame cache, a picture of the output kept from frame to frame,
    /// which is copied to the screen. When neither holds the last frame (see FrameCacheCurrent), everything is
    /// drawn. False, and the frame goes to the screen as usual, when no cache can be made.
    bool DrawNextFrameInCache(const PixelRect& changed);
    /// True when the output or the frame cache holds the last frame shown (it was drawn that way and nothing has
    /// reset the device's textures or resized the output since).
    bool FrameCacheCurrent() const;
    /// Marks the frame cache as out of date: the window shows a frame drawn straight to the screen.
    void DropFrameCache() { cacheCurrent_ = false; }
    /// True when the output keeps its pixels from one frame to the next (a headless buffer, a window whose back
    /// buffer can be shown in part), so that a frame drawn over the last one needs no frame cache.
    bool OutputKeepsFrame();
    /// Draws frames over the last one through the frame cache even where the output keeps its pixels, as devices
    /// without a partial present do (for tests of the cache).
    void UseFrameCacheAlways() {
        outputChecked_ = true;
        outputKeepsFrame_ = false;
    }
    /// Frees the frame cache's picture (4 bytes a pixel of the screen), if there is one, until a frame is drawn in
    /// the cache again.
    void ReleaseFrameCache();

    /// Turns waiting for the display's refresh on or off (windowed only).
    void SetVSync(bool on);
    /// Switches between a window and desktop full screen; does nothing headless.
    void ToggleFullScreen();
    /// True while in full screen.
    bool IsFullScreen() const;
    /// Handles the device's own keys (F11 toggles full screen); true when the event was used.
    bool HandleEvent(const SDL_Event& event);

private:
    RenderDevice() = default;
    bool OpenHeadlessGl(int width, int height);
    void WaitForHeadlessGl();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    void* glContext_ = nullptr;    // The headless GL renderer's context, to finish its frames.
    void (*glFinish_)() = nullptr; // glFinish of that context's library.
    // Issues the viewport and clip (with the changed rectangle of a cached frame) to SDL and tells the damage map.
    void ApplyViewportAndClip();
    // Tells the damage map where later shapes land.
    void TellDamageMap();
    // The viewport in output pixels (the whole output when none is set).
    PixelRect CurrentViewport() const;
    // What can be drawn on, in output pixels: the viewport narrowed by the clip.
    PixelRect DrawableArea() const;
    // The pixel size of the screen, whatever the current target.
    glm::ivec2 ScreenOutputSize() const;
    // Makes (or keeps) the frame cache at the output's size; false when the device refuses it.
    bool MakeFrameCache(glm::ivec2 size);
    // Ends a frame drawn over the last one: copies the frame cache to the screen, or (without a cache) puts back
    // the whole output's viewport and clip.
    void FinishFrameOverLast();
    // Shows a frame drawn over the last one in the window's back buffer: only its changed part, or all of it when
    // the window lost its picture.
    void ShowChangedPart(bool wholeWindow);
    // Copies the frame cache to the screen with a GL framebuffer blit; false when the renderer has none.
    bool BlitFrameCache();
    struct GlBlit;

    SDL_Surface* surface_ = nullptr;
    Texture* target_ = nullptr;
    PixelRect viewport_;
    bool viewportSet_ = false;
    PixelRect clip_;
    bool clipSet_ = false;
    DamageMap* damage_ = nullptr;
    std::unique_ptr<Texture> frameCache_;
    std::unique_ptr<GlBlit> glBlit_;
    std::unique_ptr<SubBufferPresent> subBuffer_; ///< Shows part of the window's back buffer (windowed GLX).
    bool outputChecked_ = false;                  ///< outputKeepsFrame_ has been found out.
    bool outputKeepsFrame_ = false;
    glm::ivec2 keptSize_{0, 0}; ///< Output size of the frame kept in the output itself, (0, 0) for none.
    bool cacheCurrent_ = false;
    // This frame is drawn over the last one (in frameCache_ or the output itself), only inside changed_.
    bool drawingInCache_ = false;
    PixelRect changed_;
    FrameSignature* signature_ = nullptr;
    bool rehearsal_ = false;
    bool needsRedraw_ = true;
    bool headless_ = false;
    bool ownsVideo_ = false;
};

} // namespace engine
