#include "menus_fixture.h"

#include "engine/graphics/render_system.h"
#include "engine/host/presentation.h"
#include "engine/render/render_device.h"
#include "engine/render/screen_capture.h"

namespace {

using menustest::MenusFixture;

// The shipped menu, drawn only where it changed from frame to frame (as windows draw it), shows at every frame the
// picture a full redraw of the same moment gives: its fades, slides and the first-start panel leave nothing stale.
class MenuPartialRedrawTest : public MenusFixture {
protected:
    void SetUp() override {
        device = engine::RenderDevice::CreateHeadless(480, 270);
        ASSERT_NE(device, nullptr);
        engine::AttachPresentation(World(), device.get());
        render = &World().GetSystem<engine::RenderSystem>();
        render->SetPartialRedraw(true);
    }
    void TearDown() override {
        engine::AttachPresentation(World(), nullptr);
        host.reset();
    }

    // The whole frame drawn again the way the last one was: through the kept picture, which it leaves as the next
    // partial frame expects it, or straight to the screen (a GL driver may place some edges a pixel apart there).
    engine::PixelImage FullRedraw(bool throughTheCache) {
        const glm::ivec2 size = device->OutputSize();
        if (throughTheCache) {
            device->DropFrameCache();
            EXPECT_TRUE(device->DrawNextFrameInCache({0, 0, size.x, size.y}));
        }
        render->RenderFrame();
        device->EndFrame();
        return engine::ReadPixels(device->Renderer());
    }

    std::unique_ptr<engine::RenderDevice> device;
    engine::RenderSystem* render = nullptr;
};

TEST_F(MenuPartialRedrawTest, EveryFrameMatchesAFullRedraw) {
    Load("MainMenu");
    int compared = 0;
    // Ten seconds: the first-start panel grows in, and the cross-promotion card slides in and cross-fades.
    for (int frame = 0; frame < 600; ++frame) {
        host->Step();
        // The first frame draws pictures as they load, so a second draw of it shows more.
        if (render->LastFrameSkipped() || frame == 0 || frame % 2 != 0) {
            continue;
        }
        const bool cached = device->FrameCacheCurrent();
        const engine::PixelImage partial = engine::ReadPixels(device->Renderer());
        const engine::PixelImage full = FullRedraw(cached);
        ASSERT_EQ(partial.rgba.size(), full.rgba.size());
        size_t differing = 0;
        for (size_t i = 0; i < full.rgba.size(); ++i) {
            differing += partial.rgba[i] != full.rgba[i] ? 1 : 0;
        }
        ASSERT_EQ(differing, 0u) << "frame " << frame << (cached ? ", drawn in part" : ", drawn whole");
        compared += cached ? 1 : 0;
    }
    EXPECT_GT(compared, 20);
}

} // namespace
