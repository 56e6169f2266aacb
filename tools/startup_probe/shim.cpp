// Preloaded into the app by the startup_probe launcher. It wraps SDL_RenderPresent: at the first present it writes
// the milliseconds since the launcher's exec (CLOCK_MONOTONIC, handed over in STARTUP_PROBE_T0_NS) to the file
// descriptor STARTUP_PROBE_FD and ends the process at once, or, with STARTUP_PROBE_LINGER_MS=N, lets it run N ms
// longer first (what a start leaves for the next one, such as the list of its first pictures, is then written). With
// STARTUP_PROBE_CAPTURE=FILE it first writes the picture about to be shown to FILE (binary PPM), so that two builds'
// first frames can be compared. With
// STARTUP_PROBE_TRACE=1 it also writes to stderr when a few costly start-up calls begin and end, so a slow start can be
// split into its steps.
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <type_traits>
#include <vector>

namespace {

int64_t NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

int64_t EnvInt(const char* name, int64_t fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? std::strtoll(value, nullptr, 10) : fallback;
}

const int64_t startNs = EnvInt("STARTUP_PROBE_T0_NS", 0);
const bool tracing = EnvInt("STARTUP_PROBE_TRACE", 0) != 0;

double SinceExecMs() {
    return static_cast<double>(NowNs() - startNs) / 1e6;
}

void Trace(const char* what, const char* phase) {
    if (tracing) {
        std::fprintf(stderr, "startup_probe %8.2f ms %s %s\n", SinceExecMs(), phase, what);
    }
}

// Every wrapped function, looked up once before main. A look-up later (dlsym) would wait for any library another
// thread is loading at the time, which would add that thread's loading to the figure.
constexpr const char* kWrapped[] = {"SDL_RenderPresent", "SDL_InitSubSystem",   "SDL_AudioInit",
                                    "SDL_CreateWindow",  "SDL_CreateRenderer",  "SDL_OpenAudioDevice",
                                    "TTF_Init",          "TTF_OpenFont",        "TTF_RenderUTF8_Blended",
                                    "IMG_Load",          "IMG_Load_RW",         "IMG_LoadTyped_RW",
                                    "IMG_LoadSVG_RW",    "IMG_LoadSizedSVG_RW", "SDL_CreateTextureFromSurface",
                                    "SDL_CreateTexture", "SDL_LoadWAV_RW",      "sqlite3_open_v2",
                                    "curl_global_init",  "TTF_SizeUTF8",        "SDL_RenderGeometry",
                                    "SDL_RenderClear"};
constexpr size_t kWrappedCount = sizeof(kWrapped) / sizeof(kWrapped[0]);
void* nextDefinitions[kWrappedCount] = {};

template <typename Function> Function Next(const char* name) {
    for (size_t i = 0; i < kWrappedCount; ++i) {
        if (std::strcmp(kWrapped[i], name) == 0 && nextDefinitions[i] != nullptr) {
            Function function = nullptr;
            std::memcpy(&function, &nextDefinitions[i], sizeof(function));
            return function;
        }
    }
    std::fprintf(stderr, "startup_probe: %s not found\n", name);
    _exit(127);
}

// Calls and time spent in one traced function, on every thread, up to the first present.
struct Total {
    const char* name = nullptr;
    std::atomic<int> calls{0};
    std::atomic<int64_t> ns{0};
};
constexpr int kMaxTotals = 32;
Total totals[kMaxTotals];
std::atomic<int> totalCount{0};

Total& TotalFor(const char* name) {
    const int slot = totalCount.fetch_add(1);
    if (slot >= kMaxTotals) {
        std::fprintf(stderr, "startup_probe: too many traced functions\n");
        _exit(125);
    }
    totals[slot].name = name;
    return totals[slot];
}

void PrintTotals() {
    if (!tracing) {
        return;
    }
    const int count = std::min(totalCount.load(), kMaxTotals);
    for (int i = 0; i < count; ++i) {
        if (totals[i].calls.load() > 0) {
            std::fprintf(stderr, "startup_probe total %8.2f ms in %4d call(s) of %s\n",
                         static_cast<double>(totals[i].ns.load()) / 1e6, totals[i].calls.load(), totals[i].name);
        }
    }
}

// Runs the next definition of name, between two trace lines unless quiet (functions called many times).
template <typename Result, typename... Args> Result Traced(const char* name, bool quiet, Args... args) {
    using Function = Result (*)(Args...);
    static Function next = Next<Function>(name);
    static Total& total = TotalFor(name);
    if (!quiet) {
        Trace(name, "begin");
    }
    const int64_t begin = NowNs();
    auto finish = [&] {
        total.calls.fetch_add(1);
        total.ns.fetch_add(NowNs() - begin);
        if (!quiet) {
            Trace(name, "end  ");
        }
    };
    if constexpr (std::is_void_v<Result>) {
        next(args...);
        finish();
    } else {
        Result result = next(args...);
        finish();
        return result;
    }
}

__attribute__((constructor)) void Loaded() {
    for (size_t i = 0; i < kWrappedCount; ++i) {
        nextDefinitions[i] = dlsym(RTLD_NEXT, kWrapped[i]);
    }
    Trace("(libraries linked, constructors running)", "at   ");
}

// Writes the renderer's current picture to $STARTUP_PROBE_CAPTURE as a binary PPM, when that is set.
void CaptureFrame(void* renderer) {
    const char* file = std::getenv("STARTUP_PROBE_CAPTURE");
    if (file == nullptr || file[0] == '\0') {
        return;
    }
    using OutputSize = int (*)(void*, int*, int*);
    using ReadPixels = int (*)(void*, const void*, uint32_t, void*, int);
    auto outputSize = reinterpret_cast<OutputSize>(dlsym(RTLD_DEFAULT, "SDL_GetRendererOutputSize"));
    auto readPixels = reinterpret_cast<ReadPixels>(dlsym(RTLD_DEFAULT, "SDL_RenderReadPixels"));
    int width = 0;
    int height = 0;
    if (outputSize == nullptr || readPixels == nullptr || outputSize(renderer, &width, &height) != 0 || width <= 0 ||
        height <= 0) {
        std::fprintf(stderr, "startup_probe: cannot read the first frame\n");
        return;
    }
    constexpr uint32_t kRgb24 = 0x17101803u; // SDL_PIXELFORMAT_RGB24
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    if (readPixels(renderer, nullptr, kRgb24, pixels.data(), width * 3) != 0) {
        std::fprintf(stderr, "startup_probe: cannot read the first frame\n");
        return;
    }
    if (FILE* out = std::fopen(file, "wb")) {
        std::fprintf(out, "P6\n%d %d\n255\n", width, height);
        std::fwrite(pixels.data(), 1, pixels.size(), out);
        std::fclose(out);
    }
}

} // namespace

extern "C" {

void SDL_RenderPresent(void* renderer) {
    static auto next = Next<void (*)(void*)>("SDL_RenderPresent");
    static bool reported = false;
    if (!reported) {
        Trace("first SDL_RenderPresent", "begin");
        CaptureFrame(renderer);
    }
    next(renderer);
    if (reported) {
        return;
    }
    reported = true;
    const double ms = SinceExecMs();
    Trace("first SDL_RenderPresent", "end  ");
    PrintTotals();
    const int fd = static_cast<int>(EnvInt("STARTUP_PROBE_FD", 1));
    char line[64];
    const int length = std::snprintf(line, sizeof(line), "%.3f\n", ms);
    if (length > 0 && write(fd, line, static_cast<size_t>(length)) < 0) {
        _exit(126);
    }
    const int64_t lingerMs = EnvInt("STARTUP_PROBE_LINGER_MS", 0);
    if (lingerMs <= 0) {
        _exit(0);
    }
    close(fd);
    std::thread([lingerMs] {
        std::this_thread::sleep_for(std::chrono::milliseconds(lingerMs));
        _exit(0);
    }).detach();
}

int SDL_InitSubSystem(uint32_t flags) {
    return Traced<int>("SDL_InitSubSystem", false, flags);
}
int SDL_AudioInit(const char* driver) {
    return Traced<int>("SDL_AudioInit", false, driver);
}
void* SDL_CreateWindow(const char* title, int x, int y, int w, int h, uint32_t flags) {
    return Traced<void*>("SDL_CreateWindow", false, title, x, y, w, h, flags);
}
void* SDL_CreateRenderer(void* window, int index, uint32_t flags) {
    return Traced<void*>("SDL_CreateRenderer", false, window, index, flags);
}
uint32_t SDL_OpenAudioDevice(const char* device, int capture, const void* desired, void* obtained, int changes) {
    return Traced<uint32_t>("SDL_OpenAudioDevice", false, device, capture, desired, obtained, changes);
}
int TTF_Init() {
    return Traced<int>("TTF_Init", false);
}
void* TTF_OpenFont(const char* file, int size) {
    return Traced<void*>("TTF_OpenFont", true, file, size);
}
void* TTF_RenderUTF8_Blended(void* font, const char* text, uint32_t color) {
    return Traced<void*>("TTF_RenderUTF8_Blended", true, font, text, color);
}
void* IMG_Load(const char* file) {
    return Traced<void*>("IMG_Load", true, file);
}
void* IMG_Load_RW(void* stream, int freeStream) {
    return Traced<void*>("IMG_Load_RW", true, stream, freeStream);
}
void* IMG_LoadTyped_RW(void* stream, int freeStream, const char* type) {
    return Traced<void*>("IMG_LoadTyped_RW", true, stream, freeStream, type);
}
void* IMG_LoadSVG_RW(void* stream) {
    return Traced<void*>("IMG_LoadSVG_RW", true, stream);
}
void* IMG_LoadSizedSVG_RW(void* stream, int width, int height) {
    return Traced<void*>("IMG_LoadSizedSVG_RW", true, stream, width, height);
}
void* SDL_CreateTextureFromSurface(void* renderer, void* surface) {
    return Traced<void*>("SDL_CreateTextureFromSurface", true, renderer, surface);
}
void* SDL_CreateTexture(void* renderer, uint32_t format, int access, int w, int h) {
    return Traced<void*>("SDL_CreateTexture", true, renderer, format, access, w, h);
}
void* SDL_LoadWAV_RW(void* source, int freeSource, void* format, uint8_t** buffer, uint32_t* length) {
    return Traced<void*>("SDL_LoadWAV_RW", true, source, freeSource, format, buffer, length);
}
int sqlite3_open_v2(const char* file, void** db, int flags, const char* vfs) {
    return Traced<int>("sqlite3_open_v2", false, file, db, flags, vfs);
}
int curl_global_init(long flags) {
    return Traced<int>("curl_global_init", false, flags);
}
int TTF_SizeUTF8(void* font, const char* text, int* w, int* h) {
    return Traced<int>("TTF_SizeUTF8", true, font, text, w, h);
}
int SDL_RenderGeometry(void* renderer, void* texture, const void* vertices, int count, const int* indices,
                       int indexCount) {
    return Traced<int>("SDL_RenderGeometry", true, renderer, texture, vertices, count, indices, indexCount);
}
int SDL_RenderClear(void* renderer) {
    return Traced<int>("SDL_RenderClear", false, renderer);
}

} // extern "C"
