// The floor under the app's start-up and memory figures: SDL's video, a window made for GL, SDL's OpenGL ES 2
// renderer with batching (as the app makes them), and frames of one clear and one filled rectangle. Nothing of the
// app is linked. With SDL_VIDEODRIVER=offscreen it stands for a headless device.
//
//   bare_window [SECONDS]     (default 0: one frame, then exit)
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Finds a render driver as the app's render device does; written out here rather than linked, so that the floor
// loads none of the app's libraries.
int RenderDriverIndex(const char* name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcmp(info.name, name) == 0) {
            return i;
        }
    }
    return -1;
}

void DrawFrame(SDL_Renderer* renderer, Uint32 frame) {
    SDL_SetRenderDrawColor(renderer, 24, 28, 40, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, 255, 140, 60, 255);
    const SDL_Rect rect{100 + static_cast<int>(frame % 200), 100, 200, 120};
    SDL_RenderFillRect(renderer, &rect);
    SDL_RenderPresent(renderer);
}

} // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 0.0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_window: video could not start: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        std::fprintf(stderr, "bare_window: no window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, RenderDriverIndex("opengles2"),
                                                SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) {
        std::fprintf(stderr, "bare_window: no GL renderer: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000.0);
    Uint32 frame = 0;
    do {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        DrawFrame(renderer, frame++);
        SDL_Delay(seconds > 0.0 ? 16 : 0);
    } while (SDL_GetTicks64() < end);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
