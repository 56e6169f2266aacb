#include "engagement/cross_promotion_item.h"

#include <algorithm>

#include "engagement/store_links.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "platform/services.h"

namespace game {

namespace {

constexpr float kFadeSpeed = 1.3f;
constexpr float kSecondsBetweenFades = 2.5f;
constexpr float kLargestExtraFirstWait = 1.5f;

void SwitchAll(std::vector<engine::Ref<engine::RawImage>>& images, bool on) {
    for (const auto& image : images) {
        if (image) {
            image->GetObject().SetActive(on);
        }
    }
}

} // namespace

void CrossPromotionItem::OnStart() {
    nextFadeTimer += engine::Random::Range(0.0f, kLargestExtraFirstWait);
    if (crossPromotionButton) {
        engine::Ref<CrossPromotionItem> self(this);
        crossPromotionButton->onClick.AddListener([self] {
            if (CrossPromotionItem* item = self.Get()) {
                item->OpenStoreLink();
            }
        });
    }
    NextPortraitScreenshots();
    NextLandscapeScreenshots();
}

void CrossPromotionItem::OnUpdate() {
    const float dt = GetTime().deltaTime;
    nextFadeTimer -= dt;
    if (nextFadeTimer < 0.0f) {
        SwitchFade();
    }
    fadeT += dt * kFadeSpeed;
    const float shown = std::clamp(fadeT, 0.0f, 1.0f);
    const float alpha = isFadingIn ? shown : 1.0f - shown;
    const engine::Color color{1.0f, 1.0f, 1.0f, alpha};
    for (auto* front : {&screenshotPortrait_Image, &screenshotLandscape_Image}) {
        for (const auto& image : *front) {
            if (image) {
                image->SetColor(color);
            }
        }
    }
}

void CrossPromotionItem::OnApplicationPause(bool paused) {
    if (paused) {
        pausedSinceStoreLink_ = storeLinkOpened;
        return;
    }
    if (storeLinkOpened && pausedSinceStoreLink_) {
        storeLinkOpened = false;
        pausedSinceStoreLink_ = false;
        SendEvent("CrossPromotionReenteredAfterStore");
    }
}

void CrossPromotionItem::SetContent(const CrossPromotionItemContent& promotionItem) {
    SetContent(promotionItem.appIdentifierForPlayStore, promotionItem.appStoreID, promotionItem.gameName,
               promotionItem.gameIcon, promotionItem.portraitScreenshots, promotionItem.landscapeScreenshots);
}

void CrossPromotionItem::SetContent(std::string appIdentifier, std::string storeId, std::string name,
                                    std::shared_ptr<engine::Texture> iconTexture, TextureList portraitScreenshots,
                                    TextureList landscapeScreenshots) {
    appIdentifierForPlayStore = std::move(appIdentifier);
    appStoreID = std::move(storeId);
    gameName = std::move(name);
    icon = std::move(iconTexture);
    screenshotsPortrait = std::move(portraitScreenshots);
    screenshotsLandscape = std::move(landscapeScreenshots);
    if (gameNameTextMesh) {
        gameNameTextMesh->SetText(gameName);
    }
    if (icon_Image) {
        icon_Image->texture = icon;
    }
    storeLinkOpened = false;
    pausedSinceStoreLink_ = false;
    SendEvent("CrossPromotionShown");
}

void CrossPromotionItem::ScreenshotStep(const TextureList& screenshots,
                                        std::vector<engine::Ref<engine::RawImage>>& front,
                                        std::vector<engine::Ref<engine::RawImage>>& behind, int& currentIndex) {
    if (screenshots.empty()) {
        SwitchAll(front, false);
        SwitchAll(behind, false);
        return;
    }
    auto& chosen = fadeCount % 2 == 0 ? front : behind;
    const int count = static_cast<int>(screenshots.size());
    for (size_t slot = 0; slot < front.size(); ++slot) {
        currentIndex = currentIndex + 1 >= count ? 0 : currentIndex + 1;
        // A back layer shorter than its front layer is a scene-data slip; the missing slots are skipped.
        if (slot >= chosen.size() || !chosen[slot]) {
            continue;
        }
        chosen[slot]->GetObject().SetActive(true);
        chosen[slot]->texture = screenshots[static_cast<size_t>(currentIndex)];
    }
}

void CrossPromotionItem::NextPortraitScreenshots() {
    ScreenshotStep(screenshotsPortrait, screenshotPortrait_Image, screenshotPortrait_ImageBehind, currentPortraitIndex);
}

void CrossPromotionItem::NextLandscapeScreenshots() {
    ScreenshotStep(screenshotsLandscape, screenshotLandscape_Image, screenshotLandscape_ImageBehind,
                   currentLandscapeIndex);
}

void CrossPromotionItem::ShowNextScreenshots() {
    NextPortraitScreenshots();
    NextLandscapeScreenshots();
}

void CrossPromotionItem::SwitchFade() {
    ++fadeCount;
    nextFadeTimer = kSecondsBetweenFades;
    fadeT = 0;
    isFadingIn = !isFadingIn;
    NextPortraitScreenshots();
    NextLandscapeScreenshots();
}

void CrossPromotionItem::FadeFrontOut() {
    fadeT = 0;
}

void CrossPromotionItem::FadeFrontIn() {
    fadeT = 0;
}

void CrossPromotionItem::OpenStoreLink() {
    platform::GetUrlOpener().Open(AndroidStorePageUrl(appIdentifierForPlayStore));
    storeLinkOpened = true;
    pausedSinceStoreLink_ = false;
    SendEvent("CrossPromotionStoreLinkOpened");
}

void CrossPromotionItem::SendEvent(const std::string& name) const {
    platform::GetAnalytics().CustomEvent(
        name, {{"GameTitle", gameName}, {"MassAppPromotion", isPartOfMassAppPromotion ? "True" : "False"}});
}

} // namespace game
