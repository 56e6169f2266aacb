#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engagement/cross_promotion_downloads.h"
#include "engine/core/log.h"
#include "engine/graphics/picture_upload.h"
#include "engine/host/headless_host.h"
#include "engine/host/presentation.h"
#include "engine/render/render_device.h"
#include "engine/render/screen_capture.h"
#include "engine/scene/registry.h"
#include "engine/scene/world.h"
#include "platform/services.h"
#include "platform/temp_folder.h"
#include "registration/game_registration.h"

namespace engagement_test {

// A headless world with every component registered, platform fakes, a small drawing surface (so pictures become
// real textures) and short network time-outs.
class EngagementTest : public ::testing::Test {
protected:
    EngagementTest() {
        game::RegisterAllComponents(registry);
        device = engine::RenderDevice::CreateHeadless(320, 180);
        host = std::make_unique<engine::HeadlessHost>(registry);
        engine::AttachPresentation(World(), device.get());
        game::CrossPromotionLimits& limits = game::CrossPromotionRequestLimits();
        savedLimits = limits;
        limits.connectTimeoutMs = 300;
        limits.feedTimeoutMs = 400;
        limits.pictureTimeoutMs = 400;
        limits.maxFeedBytes = 8 * 1024;
        limits.maxPictureBytes = 64 * 1024;
        limits.maxPicturePixels = 512 * 512;
    }

    ~EngagementTest() override {
        game::CrossPromotionRequestLimits() = savedLimits;
        engine::AttachPresentation(World(), nullptr);
        host.reset();
    }

    engine::World& World() { return host->GetWorld(); }

    bool Load(const std::string& json) {
        const bool loaded = host->LoadSceneJson(json);
        EXPECT_TRUE(loaded) << log.Errors();
        return loaded;
    }

    // Steps frames, letting real time pass for transfers on the loopback, until condition holds or seconds of
    // real time ran out; true when it held.
    bool StepUntil(const std::function<bool()>& condition, double seconds = 5.0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            host->Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // A small PNG of a flat colour, as the bytes of its file.
    std::string PngBytes(int width, int height) {
        engine::PixelImage image;
        image.width = width;
        image.height = height;
        image.rgba.assign(static_cast<size_t>(width * height * 4), 200);
        const std::filesystem::path file = temp.Path() / "picture.png";
        EXPECT_TRUE(engine::SavePng(image, file.string()));
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // A texture of the given size on the test's drawing surface.
    std::shared_ptr<engine::Texture> MakeTexture(int width = 4, int height = 4) {
        engine::PixelImage image;
        image.width = width;
        image.height = height;
        image.rgba.assign(static_cast<size_t>(width * height * 4), 255);
        return engine::UploadPicture(World(), image);
    }

    platform::ScopedFakeServices fakes;
    engine::LogCapture log;
    engine::Registry registry;
    platform_test::TempFolder temp;
    std::unique_ptr<engine::RenderDevice> device;
    std::unique_ptr<engine::HeadlessHost> host;
    game::CrossPromotionLimits savedLimits;
};

} // namespace engagement_test
