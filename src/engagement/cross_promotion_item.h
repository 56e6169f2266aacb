#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engagement/cross_promotion_feed.h"
#include "engagement/promotion_picture.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Button;
class RawImage;
class Text;
class Texture;
} // namespace engine

namespace game {

// The card of one promoted app: its name, its icon and screenshot slots that cross-fade through the app's
// screenshots, with a button that opens the app's store page. It reports showings, store visits and the return
// from the store to the analytics service. Only the pictures on its layers and those the next cross-fade puts there
// are kept in textures: the next ones are decoded a frame at a time before their fade, the others released.
class CrossPromotionItem : public engine::Component {
public:
    using TextureList = std::vector<std::shared_ptr<engine::Texture>>;

    bool isPartOfMassAppPromotion = true;
    engine::Ref<engine::Button> crossPromotionButton;
    engine::Ref<engine::RawImage> icon_Image;
    engine::Ref<engine::Text> gameNameTextMesh;
    std::vector<engine::Ref<engine::RawImage>> screenshotPortrait_Image;
    std::vector<engine::Ref<engine::RawImage>> screenshotPortrait_ImageBehind;
    std::vector<engine::Ref<engine::RawImage>> screenshotLandscape_Image;
    std::vector<engine::Ref<engine::RawImage>> screenshotLandscape_ImageBehind;

    std::string appIdentifierForPlayStore;
    std::string appStoreID;
    std::string gameName;
    std::shared_ptr<engine::Texture> icon;
    PromotionPictureList screenshotsPortrait;
    PromotionPictureList screenshotsLandscape;

    void OnStart() override;
    void OnUpdate() override;
    void OnApplicationPause(bool paused) override;

    void SetContent(const CrossPromotionItemContent& promotionItem);
    void SetContent(std::string appIdentifier, std::string storeId, std::string name,
                    std::shared_ptr<engine::Texture> iconTexture, TextureList portraitScreenshots,
                    TextureList landscapeScreenshots);
    void SetContent(std::string appIdentifier, std::string storeId, std::string name,
                    std::shared_ptr<PromotionPicture> iconPicture, PromotionPictureList portraitScreenshots,
                    PromotionPictureList landscapeScreenshots);
    // Decodes, one per frame from the next frame on, the icon and the screenshots that content shows first once it
    // is set, so that a new app slides in with its pictures ready.
    void PrepareContent(const CrossPromotionItemContent& promotionItem);
    void NextPortraitScreenshots();
    void NextLandscapeScreenshots();
    void ShowNextScreenshots();
    void SwitchFade();
    void FadeFrontOut();
    void FadeFrontIn();
    void OpenStoreLink();

    /// Whether the store page was opened and the game has not come back to the foreground since.
    bool StoreLinkOpened() const { return storeLinkOpened; }
    /// Cross-fades so far.
    int FadeCount() const { return fadeCount; }

private:
    void SendEvent(const std::string& name) const;
    void ScreenshotStep(const PromotionPictureList& screenshots, std::vector<engine::Ref<engine::RawImage>>& front,
                        std::vector<engine::Ref<engine::RawImage>>& behind, int& currentIndex);
    bool DecodeOneAhead();
    bool Upcoming(const PromotionPicture& picture) const;
    bool OnALayer(const PromotionPicture& picture) const;
    void ReleaseUnused(const PromotionPictureList& pictures);

    float nextFadeTimer = 2;
    float fadeT = 1;
    bool isFadingIn = true;
    int fadeCount = 0;
    int currentPortraitIndex = -1;
    int currentLandscapeIndex = -1;
    bool storeLinkOpened = false;
    bool pausedSinceStoreLink_ = false;
    std::shared_ptr<PromotionPicture> iconPicture_;
    PromotionPictureList prepared_; // pictures of content about to be set, decoded ahead
};

} // namespace game
