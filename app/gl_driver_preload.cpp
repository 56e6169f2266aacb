#include "gl_driver_preload.h"

#include <dlfcn.h>
#include <link.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace app {

namespace {

bool SoftwareRendererRequested() {
    const char* value = std::getenv("PARTY_SOFTWARE_RENDERER");
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

// Mesa's GLX library, then its DRI driver from the dri folder beside it. Loading the driver (with LLVM for llvmpipe)
// is the costly part of a GL renderer's creation: tens of milliseconds of mapping and relocating. Every Mesa DRI
// driver of a release is one file under many names (swrast_dri.so, iris_dri.so, radeonsi_dri.so, ...), and the
// dynamic loader knows a file it has loaded under any of its names, so loading the software one readies whichever
// the renderer then asks for. The handles stay open: the renderer keeps the same libraries for the whole run.
void LoadMesaDriver() {
    void* glx = dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_GLOBAL);
    if (glx == nullptr) {
        return;
    }
    char folder[PATH_MAX] = {};
    if (dlinfo(glx, RTLD_DI_ORIGIN, folder) != 0) {
        return;
    }
    const char* driverFolder = std::getenv("LIBGL_DRIVERS_PATH");
    const std::string driver =
        (driverFolder != nullptr && driverFolder[0] != '\0' && std::strchr(driverFolder, ':') == nullptr
             ? std::string(driverFolder)
             : std::string(folder) + "/dri") +
        "/swrast_dri.so";
    // Mesa's loader opens its drivers with these flags; the same flags make the later open a plain look-up.
    dlopen(driver.c_str(), RTLD_NOW | RTLD_GLOBAL);
}

} // namespace

void PreloadGlDriverInBackground() {
    if (SoftwareRendererRequested()) {
        return;
    }
    std::thread(LoadMesaDriver).detach();
}

} // namespace app
