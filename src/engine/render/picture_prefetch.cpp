/*
 * Turns a list of SVG files and heights into ARGB8888 surfaces on worker threads, and keeps such
 * lists in a text file between runs. The constructor starts the workers, which fill the slots of
 * made_ that match list_ by index. Take joins them before it moves the surfaces into a map, so
 * neither vector needs a lock.
 */
#include "engine/render/picture_prefetch.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace engine {

void SurfaceFree::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

PicturePrefetch::PicturePrefetch(std::vector<SvgRaster> list, unsigned threadCount) : list_(std::move(list)) {
    if (list_.size() > kMaxPictures) {
        list_.resize(kMaxPictures);
    }
    // Sized before any thread starts: workers write to separate slots, and a later resize would
    // move these under them.
    made_.resize(list_.size());
    // A threadCount of 0 counts as 1, and 4 threads for 2 pictures become 2.
    const size_t threads = std::min<size_t>(std::max(threadCount, 1u), list_.size());
    if (threads == 0) {
        return;
    }
    // Pictures are handed out one at a time, so a large one does not hold up a thread's share of small ones.
    auto next = std::make_shared<std::atomic<size_t>>(0);
    for (size_t t = 0; t < threads; ++t) {
        threads_.emplace_back([this, next] {
            for (size_t i = next->fetch_add(1); i < list_.size(); i = next->fetch_add(1)) {
                made_[i] = Rasterise(list_[i]);
            }
        });
    }
}

PicturePrefetch::~PicturePrefetch() {
    Join();
}

void PicturePrefetch::Join() {
    for (std::thread& thread : threads_) {
        thread.join();
    }
    // Lets the destructor join again after Take without touching finished threads.
    threads_.clear();
}

PreparedRasters PicturePrefetch::Take() {
    Join();
    PreparedRasters rasters;
    for (size_t i = 0; i < list_.size(); ++i) {
        if (made_[i] != nullptr) {
            // For a duplicate entry the later surface replaces the earlier one, which is freed.
            rasters[list_[i]] = std::move(made_[i]);
        }
    }
    made_.clear();
    list_.clear();
    return rasters;
}

std::vector<SvgRaster> PicturePrefetch::ReadList(const std::filesystem::path& file) {
    std::vector<SvgRaster> list;
    std::ifstream in(file);
    std::string line;
    while (list.size() < kMaxPictures && std::getline(in, line)) {
        std::istringstream fields(line);
        SvgRaster raster;
        // Takes exactly one space, so "64 my pic.svg" gives height 64 and a path that keeps its
        // own spaces.
        if (!(fields >> raster.height) || raster.height <= 0 || fields.get() != ' ') {
            continue;
        }
        std::getline(fields, raster.path);
        if (!raster.path.empty()) {
            list.push_back(std::move(raster));
        }
    }
    return list;
}

bool PicturePrefetch::WriteList(const std::filesystem::path& file, const std::vector<SvgRaster>& list) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    const std::filesystem::path temporary = file.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        for (const SvgRaster& raster : list) {
            // A line break in a path would split its entry in two when read back.
            if (raster.path.find('\n') == std::string::npos) {
                out << raster.height << ' ' << raster.path << '\n';
            }
        }
        // Stream errors stick, so this also catches a failed open or an earlier failed write.
        if (!out.flush()) {
            return false;
        }
    }
    std::filesystem::rename(temporary, file, error);
    return !error;
}

SurfacePtr PicturePrefetch::Rasterise(const SvgRaster& raster) {
    std::ifstream file(raster.path, std::ios::binary);
    if (!file) {
        return nullptr;
    }
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // Width 0 lets the height set the scale: a 200x100 picture at height 50 becomes 100x50.
    SurfacePtr surface(IMG_LoadSizedSVG_RW(stream, 0, raster.height));
    SDL_RWclose(stream);
    if (surface == nullptr || surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        return surface;
    }
    return SurfacePtr(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

} // namespace engine
