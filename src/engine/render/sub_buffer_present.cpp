#include "engine/render/sub_buffer_present.h"

#include <dlfcn.h>

#include <algorithm>
#include <string_view>
#include <type_traits>

namespace engine {

namespace {

// GLX's own names, without its headers (which would bring Xlib's macros into this file).
using GlxDisplay = void*;
using GlxContext = void*;
using GlxDrawable = unsigned long;
constexpr int kGlxScreen = 0x800C;

// True when the space-separated list holds name as a whole word.
bool ListHas(const char* list, std::string_view name) {
    if (list == nullptr) {
        return false;
    }
    std::string_view rest(list);
    while (!rest.empty()) {
        const size_t end = std::min(rest.find(' '), rest.size());
        if (rest.substr(0, end) == name) {
            return true;
        }
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return false;
}

} // namespace

struct SubBufferPresent::Functions {
    void* library = nullptr;
    GlxDisplay (*currentDisplay)() = nullptr;
    GlxDrawable (*currentDrawable)() = nullptr;
    GlxContext (*currentContext)() = nullptr;
    int (*queryContext)(GlxDisplay, GlxContext, int, int*) = nullptr;
    const char* (*queryExtensions)(GlxDisplay, int) = nullptr;
    void* (*procAddress)(const unsigned char*) = nullptr;
    void (*copySubBuffer)(GlxDisplay, GlxDrawable, int, int, int, int) = nullptr;

    ~Functions() {
        if (library != nullptr) {
            dlclose(library);
        }
    }

    // The GLX functions of the libGL already loaded (nothing is loaded here); false when one is missing.
    bool Load() {
        library = dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
        if (library == nullptr) {
            return false;
        }
        auto load = [this](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            return function != nullptr;
        };
        return load(currentDisplay, "glXGetCurrentDisplay") && load(currentDrawable, "glXGetCurrentDrawable") &&
               load(currentContext, "glXGetCurrentContext") && load(queryContext, "glXQueryContext") &&
               load(queryExtensions, "glXQueryExtensionsString") && load(procAddress, "glXGetProcAddressARB");
    }

    // True when the current context is GLX's and its screen copies sub-buffers.
    bool LoadCopy() {
        GlxDisplay display = currentDisplay();
        GlxContext context = currentContext();
        int screen = 0;
        if (display == nullptr || context == nullptr || currentDrawable() == 0 ||
            queryContext(display, context, kGlxScreen, &screen) != 0 ||
            !ListHas(queryExtensions(display, screen), "GLX_MESA_copy_sub_buffer")) {
            return false;
        }
        copySubBuffer = reinterpret_cast<decltype(copySubBuffer)>(
            procAddress(reinterpret_cast<const unsigned char*>("glXCopySubBufferMESA")));
        return copySubBuffer != nullptr;
    }
};

std::unique_ptr<SubBufferPresent> SubBufferPresent::ForCurrentContext() {
    auto functions = std::make_unique<Functions>();
    if (!functions->Load() || !functions->LoadCopy()) {
        return nullptr;
    }
    return std::unique_ptr<SubBufferPresent>(new SubBufferPresent(std::move(functions)));
}

SubBufferPresent::SubBufferPresent(std::unique_ptr<Functions> functions) : functions_(std::move(functions)) {}

SubBufferPresent::~SubBufferPresent() = default;

void SubBufferPresent::Show(const PixelRect& rect, int outputHeight) const {
    if (rect.w <= 0 || rect.h <= 0) {
        return;
    }
    // GL counts rows from the bottom. The copy runs the drawing queued before it.
    functions_->copySubBuffer(functions_->currentDisplay(), functions_->currentDrawable(), rect.x,
                              outputHeight - rect.y - rect.h, rect.w, rect.h);
}

} // namespace engine
