/*
 * Checks the saved ad-free marker, the choice of ad fill mode, and simulated ads whose loads and
 * close button follow time moved by hand through Advance, so delays are tested without real
 * waiting.
 */
#include "engine/core/log.h"
#include "platform/ad_free_record.h"
#include "platform/services.h"
#include "platform/simulated_ad_networks.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Nothing in the test creates the nested folder, so the first write has to. The last check goes
// through the older object, which must look at the file again rather than remember its own true.
TEST(AdFreeRecord, MarkerFileOutlivesTheObjectAndIsRemovedOnRestore) {
    platform_test::TempFolder folder;
    platform::FileAdFreeRecord first(folder.Path() / "nested" / platform::FileAdFreeRecord::FileName);
    EXPECT_FALSE(first.AdsRemoved());
    first.SetAdsRemoved(true);
    platform::FileAdFreeRecord again(folder.Path() / "nested" / platform::FileAdFreeRecord::FileName);
    EXPECT_TRUE(again.AdsRemoved());
    again.SetAdsRemoved(false);
    EXPECT_FALSE(first.AdsRemoved());
}

// The single error counted at the end covers the whole test: the unknown word logs it, and the
// valid or absent values before it log none.
TEST(SimulatedAdNetworks, ModeComesFromTheFlagThenTheSettingsAndBadValuesFallBack) {
    platform::ScopedFakeServices fakes;
    engine::LogCapture log;
    EXPECT_EQ(platform::ChooseAdFillMode(""), platform::AdFillMode::AlwaysFill);
    fakes.settings.SetString("AdSimulation", "NoFill");
    EXPECT_EQ(platform::ChooseAdFillMode(""), platform::AdFillMode::NeverFill);
    EXPECT_EQ(platform::ChooseAdFillMode("fail"), platform::AdFillMode::Fail) << "the flag wins";
    fakes.settings.SetString("AdSimulation", "sometimes");
    EXPECT_EQ(platform::ChooseAdFillMode(""), platform::AdFillMode::AlwaysFill);
    EXPECT_EQ(log.ErrorCount(), 1u);
}

// With a delay of 1.5 seconds, a load is still pending at 1.0 and answered by 2.0.
TEST(SimulatedAdNetworks, LoadsAnswerAfterTheDelayAsTheModeSays) {
    engine::LogCapture log;
    for (platform::AdFillMode mode :
         {platform::AdFillMode::AlwaysFill, platform::AdFillMode::NeverFill, platform::AdFillMode::Fail}) {
        SCOPED_TRACE(std::string(platform::AdFillModeName(mode)));
        platform::SimulatedAdNetworks ads(platform::SimulatedAdOptions{mode, 1.5});
        auto interstitial = ads.Primary().CreateInterstitial("unit");
        auto unnamed = ads.Primary().CreateInterstitial("");
        interstitial->LoadAd({});
        unnamed->LoadAd({});
        ads.Advance(1.0);
        EXPECT_FALSE(interstitial->IsLoaded());
        EXPECT_FALSE(ads.Video().IsReady("video"));
        ads.Advance(1.0);
        const bool fills = mode == platform::AdFillMode::AlwaysFill;
        EXPECT_EQ(interstitial->IsLoaded(), fills);
        EXPECT_FALSE(unnamed->IsLoaded()) << "an empty ad-unit id never loads";
        // Video needs no load call here, and Fail still reports it ready; of the three modes only
        // NeverFill holds it back.
        EXPECT_EQ(ads.Video().IsReady("video"), mode != platform::AdFillMode::NeverFill);

        // Show on an interstitial that has not loaded opens nothing, so the modes without a fill
        // pass through the same steps with no ad open.
        interstitial->Show();
        EXPECT_EQ(ads.FullScreenAdOpen(), fills);
        if (fills) {
            EXPECT_FALSE(ads.Video().IsReady("video")) << "one full-screen ad at a time";
        }
        ads.Close();
        EXPECT_TRUE(ads.FullScreenAdOpen() == fills) << "the close button comes after a few seconds";
        ads.Advance(3.0);
        ads.Close();
        EXPECT_FALSE(ads.FullScreenAdOpen());
        EXPECT_FALSE(interstitial->IsLoaded()) << "an interstitial shows once";
    }
}

} // namespace
