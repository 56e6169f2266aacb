/*
 * Follows SVG pictures from one program start to the next: a texture cache notes what it
 * rasterised, the list goes to a file, and the prefetch turns it into surfaces that a new cache
 * adopts. The tests use real assets and a temporary folder, and also check how the list file
 * treats bad lines.
 */
#include "engine/render/picture_prefetch.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"

namespace {

class PicturePrefetchTest : public testing::Test {
protected:
    void SetUp() override {
        device = engine::RenderDevice::CreateHeadless(16, 16);
        ASSERT_NE(device, nullptr);
        // The process id keeps test runs in parallel processes out of each other's folder.
        folder = std::filesystem::temp_directory_path() /
                 ("picture-prefetch-" + std::to_string(static_cast<long>(getpid())));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::unique_ptr<engine::RenderDevice> device;
    std::filesystem::path folder;
};

// One start notes its pictures, the next prepares them from the file and the cache uploads them instead of
// rasterising: a wide cloud prepared under the round circle's name shows that the prepared raster is the one used.
TEST_F(PicturePrefetchTest, NotedPicturesArePreparedForTheNextStartAndUsedByTheCache) {
    engine::LogCapture log;
    std::vector<engine::SvgRaster> noted;
    {
        engine::TextureCache first(device->Renderer());
        first.RecordSvgRasters(true);
        first.GetSized("sprites/circle.svg", 40);
        // Sizes are rounded up to shared steps: 40 and 41 both use the raster of 48, so only one
        // entry is noted.
        first.GetSized("sprites/circle.svg", 41); // reused, not rasterised again
        first.GetSized("sprites/cloud.svg", 64);
        noted = first.RecordedSvgRasters();
    }
    ASSERT_EQ(noted.size(), 2u) << log.Errors();
    const std::string circle = engine::ResolveAssetPath("sprites/circle.svg", engine::AssetRoot());
    EXPECT_EQ(noted[0], (engine::SvgRaster{circle, 48}));

    // The folder "sub" does not exist yet, so WriteList has to create it.
    const std::filesystem::path file = folder / "sub" / "pictures.txt";
    ASSERT_TRUE(engine::PicturePrefetch::WriteList(file, noted));
    EXPECT_EQ(engine::PicturePrefetch::ReadList(file), noted);

    std::vector<engine::SvgRaster> list = engine::PicturePrefetch::ReadList(file);
    list.push_back({(folder / "gone.svg").string(), 32});
    engine::PicturePrefetch prefetch(list, 2);
    engine::PreparedRasters rasters = prefetch.Take();
    ASSERT_EQ(rasters.size(), 2u) << "the missing picture is left out";
    const auto cloud = rasters.find(noted[1]);
    ASSERT_NE(cloud, rasters.end());
    EXPECT_EQ(cloud->second->format->format, SDL_PIXELFORMAT_ARGB8888);
    // Read before the surface is moved below. The check that the cloud is wider than high matters
    // because a circle's raster would be square.
    const int cloudWidth = cloud->second->w;
    ASSERT_GT(cloudWidth, cloud->second->h);
    rasters[noted[0]] = std::move(cloud->second);
    // The move left an empty pointer under the cloud's key, so the entry is removed before the
    // cache adopts the map.
    rasters.erase(noted[1]);

    engine::TextureCache next(device->Renderer());
    next.AdoptPrepared(std::move(rasters));
    const auto shown = next.GetSized("sprites/circle.svg", 40);
    EXPECT_EQ(shown->Width(), cloudWidth);
    next.EndFrame();
    EXPECT_EQ(next.GetSized("sprites/cloud.svg", 64)->Height(), 64) << "a prepared raster lives one frame";
    // Holds even though gone.svg was listed, so a picture that has disappeared is not logged as an
    // error.
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
}

TEST_F(PicturePrefetchTest, ListFileSkipsBadLinesAndAMissingFileGivesNothing) {
    EXPECT_TRUE(engine::PicturePrefetch::ReadList(folder / "none.txt").empty());
    const std::filesystem::path file = folder / "list.txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // ReadList opens the file.
    std::ofstream(file) << "48 /a b.svg\n"
                           "x /bad.svg\n"
                           "-16 /negative.svg\n"
                           "32\n"
                           "16 \n"
                           "64\t/tab.svg\n"
                           "\n"
                           "80 /last.svg";
    // A line is a positive size, one space, and the rest as path. Spaces inside the path are kept,
    // a tab does not separate, and the last line needs no line break.
    const std::vector<engine::SvgRaster> expected{{"/a b.svg", 48}, {"/last.svg", 80}};
    EXPECT_EQ(engine::PicturePrefetch::ReadList(file), expected);
    // list.txt is a file, so nothing can be created beneath it and the write reports failure.
    EXPECT_FALSE(engine::PicturePrefetch::WriteList(folder / "list.txt" / "inside-a-file.txt", expected));
}

} // namespace
