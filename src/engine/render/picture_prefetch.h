#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct SDL_Surface;

namespace engine {

/// One SVG raster: the picture's file (as the texture cache resolved it) and the height it was rasterised at.
struct SvgRaster {
    std::string path;
    int height = 0;
    bool operator==(const SvgRaster&) const = default;
    bool operator<(const SvgRaster& other) const {
        return height != other.height ? height < other.height : path < other.path;
    }
};

/// Frees an SDL surface.
struct SurfaceFree {
    void operator()(SDL_Surface* surface) const;
};
/// An SDL surface owned.
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;
/// Rasters made ahead of their first draw, by picture and height.
using PreparedRasters = std::map<SvgRaster, SurfacePtr>;

/// Rasterises, on threads of its own, the SVG pictures a start's first frame drew the last time, while the window
/// and its GL driver are still being made; the texture cache then uploads them instead of rasterising them one by
/// one on the main thread. The pixels are those the cache would make (same rasteriser, same size, same pixel
/// format), so the frame looks the same; a list that no longer fits (another window size, changed pictures) only
/// costs the threads' work.
class PicturePrefetch {
public:
    /// Most pictures a list holds; a longer file is cut there.
    static constexpr size_t kMaxPictures = 256;

    /// Starts rasterising list on up to threadCount threads (none when the list is empty).
    explicit PicturePrefetch(std::vector<SvgRaster> list, unsigned threadCount = 4);
    ~PicturePrefetch();
    PicturePrefetch(const PicturePrefetch&) = delete;
    PicturePrefetch& operator=(const PicturePrefetch&) = delete;

    /// Waits for the threads and hands over every raster made; pictures that failed are left out.
    PreparedRasters Take();

    /// The list in file (lines "height path"); empty when the file is missing. Bad lines are skipped.
    static std::vector<SvgRaster> ReadList(const std::filesystem::path& file);
    /// Writes list to file through a temporary file renamed over it; false when it cannot be written.
    static bool WriteList(const std::filesystem::path& file, const std::vector<SvgRaster>& list);
    /// Rasterises one SVG file at height, in the texture cache's pixel format; null when it fails.
    static SurfacePtr Rasterise(const SvgRaster& raster);

private:
    void Join();

    std::vector<SvgRaster> list_;
    std::vector<SurfacePtr> made_;
    std::vector<std::thread> threads_;
};

} // namespace engine
