#pragma once

#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/render/frame_recorder.h"
#include "engine/render/render_types.h"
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
    bool software = false;       ///< Skip the accelerated renderer.
};

/// The surface everything is drawn on: an SDL window, or a pixel surface with the software renderer (headless).
class RenderDevice {
public:
    /// Opens a resizable, high-DPI window with an accelerated renderer (software if none); null after an error line.
    static std::unique_ptr<RenderDevice> CreateWindowed(const WindowOptions& options);
    /// A windowless device drawing into an RGBA surface of width x height pixels; needs no SDL video driver.
    static std::unique_ptr<RenderDevice> CreateHeadless(int width, int height);

    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    /// True for the windowless device.
    bool IsHeadless() const { return window_ == nullptr; }
    /// The SDL renderer, for the drawing classes of this layer.
    SDL_Renderer* Renderer() const { return renderer_; }
    /// The window, null when headless.
    SDL_Window* Window() const { return window_; }
    /// The headless surface, null when windowed; valid until the device is destroyed.
    SDL_Surface* Surface() const { return surface_; }

    /// Size in pixels of what is drawn to: the current render target, else the window's drawable or the surface.
    glm::ivec2 OutputSize() const;
    /// Window size in points (equal to OutputSize when headless or without high DPI).
    glm::ivec2 WindowSize() const;
    /// Output pixels per window point, e.g. 2 on a high-DPI display; turns pointer positions into pixels.
    float DisplayScale() const;

    /// Resets target, viewport and clip to the whole output and clears it to clearColor.
    void BeginFrame(const Color& clearColor);
    /// Shows the frame (windowed); headless frames stay in the surface.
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

    /// With a software renderer, keeps the last frame and redraws only the parts that changed: draws between
    /// BeginFrame and EndFrame must then all go through Clear, SetClip and a Renderer2D given Recorder(). Off (the
    /// default), or on an accelerated renderer, every frame is drawn as it comes.
    void SetIncrementalDrawing(bool on);
    /// True while frames are drawn incrementally.
    bool IncrementalDrawing() const { return recorder_ != nullptr; }
    /// The recorder of incremental drawing, for the 2D batch; null when frames are drawn whole.
    FrameRecorder* Recorder() const { return recorder_.get(); }
    /// Draws everything recorded so far this frame, so that the target holds the finished picture.
    void FinishDrawing();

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

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    Texture* target_ = nullptr;
    std::unique_ptr<FrameRecorder> recorder_;
    bool ownsVideo_ = false;
};

} // namespace engine
