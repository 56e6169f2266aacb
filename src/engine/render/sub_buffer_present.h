#pragma once

#include <memory>

#include "engine/render/render_types.h"

namespace engine {

/// Shows a rectangle of a window's GL back buffer without swapping buffers (GLX_MESA_copy_sub_buffer, which Mesa
/// offers on X11, llvmpipe included). The back buffer then keeps the frame from one present to the next, so a frame
/// that changes a little is drawn again only where it changed and only that part is copied to the window: no kept
/// picture of the screen, and no whole frame put to the X server for a blinking cursor.
class SubBufferPresent {
public:
    /// For the GLX context current on this thread; null when the context is not GLX's (EGL, a software renderer,
    /// another GL library than libGL.so.1) or its display lacks the extension.
    static std::unique_ptr<SubBufferPresent> ForCurrentContext();

    ~SubBufferPresent();
    SubBufferPresent(const SubBufferPresent&) = delete;
    SubBufferPresent& operator=(const SubBufferPresent&) = delete;

    /// Runs GL's queued drawing and shows rect of the back buffer (output pixels, top row first, within the output
    /// of outputHeight rows) in the window of the current context.
    void Show(const PixelRect& rect, int outputHeight) const;

private:
    struct Functions;
    explicit SubBufferPresent(std::unique_ptr<Functions> functions);

    std::unique_ptr<Functions> functions_;
};

} // namespace engine
