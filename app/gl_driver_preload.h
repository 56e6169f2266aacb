#pragma once

namespace app {

/// Starts loading Mesa's GL driver on a thread of its own, so that the window's renderer, which needs it, finds it
/// already (or partly) loaded instead of loading it while the first frame waits. Does nothing when Mesa is not
/// installed or the software renderer is asked for; the renderer then loads whatever it uses as before.
void PreloadGlDriverInBackground();

} // namespace app
