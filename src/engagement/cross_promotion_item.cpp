/*
 * Runs a promotion card that shows one app's icon, name and screenshots and opens its store page.
 * Portrait and landscape screenshots each have a front and a behind layer: OnUpdate changes the
 * front's alpha, and SwitchFade regularly reverses the fade and has ScreenshotStep put the next
 * pictures on one of the two. Pictures are decoded shortly before their turn and released when no
 * layer shows them and no coming step needs them. This relies on ForEachNext walking the slots
 * exactly as ScreenshotStep fills them, so the two must change together.
 */
#include "engagement/cross_promotion_item.h"

#include <algorithm>
#include <utility>

#include "engagement/store_links.h"
#include "engine/core/heap.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "platform/services.h"

namespace game {

namespace {

// At 1.3 per second a fade takes about 0.77 seconds, which leaves some 1.7 of the 2.5 seconds
// between fades with a still picture.
constexpr float kFadeSpeed = 1.3f;
constexpr float kSecondsBetweenFades = 2.5f;
constexpr float kLargestExtraFirstWait = 1.5f;

// Wraps at the end: three pictures give 0, 1, 2, 0. An index left over from a longer list also
// returns to 0, which matters because SetContent keeps the indices.
int StepIndex(int current, int count) {
    return current + 1 >= count ? 0 : current + 1;
}

// Calls visit with each picture that the next step of a layer of `slots` slots puts on it, from currentIndex on.
template <typename Visit>
void ForEachNext(const PromotionPictureList& pictures, size_t slots, int currentIndex, Visit&& visit) {
    // currentIndex is a copy, so looking ahead does not advance the layer. With 3 pictures, 2
    // slots and index 1 it visits pictures 2 and 0; a null picture is skipped but still takes its
    // slot.
    const int count = static_cast<int>(pictures.size());
    if (count == 0) {
        return;
    }
    for (size_t slot = 0; slot < slots; ++slot) {
        currentIndex = StepIndex(currentIndex, count);
        if (const auto& picture = pictures[static_cast<size_t>(currentIndex)]) {
            visit(picture);
        }
    }
}

bool Contains(const PromotionPictureList& pictures, const std::shared_ptr<PromotionPicture>& picture) {
    return std::find(pictures.begin(), pictures.end(), picture) != pictures.end();
}

PromotionPictureList AsPictures(const CrossPromotionItem::TextureList& textures) {
    PromotionPictureList pictures;
    pictures.reserve(textures.size());
    for (const auto& texture : textures) {
        pictures.push_back(std::make_shared<PromotionPicture>(texture));
    }
    return pictures;
}

void SwitchAll(std::vector<engine::Ref<engine::RawImage>>& images, bool on) {
    for (const auto& image : images) {
        if (image) {
            image->GetObject().SetActive(on);
        }
    }
}

} // namespace

void CrossPromotionItem::OnStart() {
    // The random extra keeps cards that start together from fading in step.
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
    DecodeOneAhead();
    const float dt = GetTime().deltaTime;
    nextFadeTimer -= dt;
    if (nextFadeTimer < 0.0f) {
        SwitchFade();
    }
    fadeT += dt * kFadeSpeed;
    // fadeT keeps growing after the fade, and the clamp holds the end state. After 0.4 seconds it
    // is 0.52: alpha 0.52 when fading in, 0.48 when fading out. The behind layer's colour is left
    // alone, so it shows through as the front fades.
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
        // A pause counts when a store link was opened before it; other pauses send no event on
        // return.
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
    SetContent(std::move(appIdentifier), std::move(storeId), std::move(name),
               std::make_shared<PromotionPicture>(std::move(iconTexture)), AsPictures(portraitScreenshots),
               AsPictures(landscapeScreenshots));
}

void CrossPromotionItem::SetContent(std::string appIdentifier, std::string storeId, std::string name,
                                    std::shared_ptr<PromotionPicture> iconPicture,
                                    PromotionPictureList portraitScreenshots,
                                    PromotionPictureList landscapeScreenshots) {
    appIdentifierForPlayStore = std::move(appIdentifier);
    appStoreID = std::move(storeId);
    gameName = std::move(name);
    // The old pictures stay referenced until the new ones are in place, so that a picture used by
    // both contents can be recognised below and keep its texture.
    const std::shared_ptr<PromotionPicture> oldIcon = std::exchange(iconPicture_, std::move(iconPicture));
    PromotionPictureList old = std::exchange(screenshotsPortrait, std::move(portraitScreenshots));
    PromotionPictureList oldLandscapes = std::exchange(screenshotsLandscape, std::move(landscapeScreenshots));
    old.insert(old.end(), oldLandscapes.begin(), oldLandscapes.end());
    old.push_back(oldIcon);
    prepared_.clear();
    if (iconPicture_ != nullptr) {
        iconPicture_->Decode(GetWorld());
    }
    icon = iconPicture_ != nullptr ? iconPicture_->Texture() : nullptr;
    // The previous app's pictures go back to their files; a layer that still shows one keeps its own share until
    // the next cross-fade covers it.
    bool released = false;
    for (const auto& picture : old) {
        if (picture != nullptr && picture != iconPicture_ && !Contains(screenshotsPortrait, picture) &&
            !Contains(screenshotsLandscape, picture) && picture->Texture() != nullptr) {
            picture->Release();
            released = true;
        }
    }
    if (released) {
        // Pictures of half a megabyte come and go every few seconds; freed heap stays with the process unless it
        // is handed back, and a new app is set while its panel is closed, a quiet moment for that.
        engine::ReturnFreedHeap();
    }
    if (gameNameTextMesh) {
        gameNameTextMesh->SetText(gameName);
    }
    if (icon_Image) {
        icon_Image->texture = icon;
    }
    // A store visit started for the previous app must not be reported under the new title, which
    // SendEvent reads from gameName.
    storeLinkOpened = false;
    pausedSinceStoreLink_ = false;
    SendEvent("CrossPromotionShown");
}

void CrossPromotionItem::PrepareContent(const CrossPromotionItemContent& promotionItem) {
    prepared_.clear();
    if (promotionItem.gameIcon != nullptr) {
        // The icon comes first because SetContent needs it at once, while screenshots wait for a
        // step.
        prepared_.push_back(promotionItem.gameIcon);
    }
    const auto add = [this](const std::shared_ptr<PromotionPicture>& picture) { prepared_.push_back(picture); };
    // The layers' present indices are the right start, since SetContent does not reset them when
    // it swaps the lists.
    ForEachNext(promotionItem.portraitScreenshots, screenshotPortrait_Image.size(), currentPortraitIndex, add);
    ForEachNext(promotionItem.landscapeScreenshots, screenshotLandscape_Image.size(), currentLandscapeIndex, add);
}

bool CrossPromotionItem::DecodeOneAhead() {
    // First what the next cross-fade puts on a layer, then the content about to be set: one picture a frame (a
    // few milliseconds each), so no frame takes them all.
    PromotionPicture* next = nullptr;
    const auto pick = [&next](const std::shared_ptr<PromotionPicture>& picture) {
        // The first undecoded picture wins and later calls change nothing, so the order of the
        // walks below is the priority.
        if (next == nullptr && !picture->Decoded()) {
            next = picture.get();
        }
    };
    ForEachNext(screenshotsPortrait, screenshotPortrait_Image.size(), currentPortraitIndex, pick);
    ForEachNext(screenshotsLandscape, screenshotLandscape_Image.size(), currentLandscapeIndex, pick);
    for (const auto& picture : prepared_) {
        pick(picture);
    }
    if (next == nullptr) {
        return false;
    }
    next->Decode(GetWorld());
    return true;
}

bool CrossPromotionItem::Upcoming(const PromotionPicture& picture) const {
    bool found = false;
    const auto match = [&](const std::shared_ptr<PromotionPicture>& candidate) {
        found = found || candidate.get() == &picture;
    };
    ForEachNext(screenshotsPortrait, screenshotPortrait_Image.size(), currentPortraitIndex, match);
    ForEachNext(screenshotsLandscape, screenshotLandscape_Image.size(), currentLandscapeIndex, match);
    return found || std::any_of(prepared_.begin(), prepared_.end(),
                                [&picture](const auto& candidate) { return candidate.get() == &picture; });
}

bool CrossPromotionItem::OnALayer(const PromotionPicture& picture) const {
    // Without this test a picture that has no texture would match any image whose texture is
    // empty.
    if (picture.Texture() == nullptr) {
        return false;
    }
    for (const auto* layer : {&screenshotPortrait_Image, &screenshotPortrait_ImageBehind, &screenshotLandscape_Image,
                              &screenshotLandscape_ImageBehind}) {
        for (const auto& image : *layer) {
            if (image && image->texture == picture.Texture()) {
                return true;
            }
        }
    }
    return false;
}

void CrossPromotionItem::ReleaseUnused(const PromotionPictureList& pictures) {
    for (const auto& picture : pictures) {
        // With five pictures, one slot and picture 2 just put up by a cross-fade, picture 1 is
        // still on the other layer and 3 comes next, so 0 and 4 are released.
        if (picture != nullptr && !OnALayer(*picture) && !Upcoming(*picture)) {
            picture->Release();
        }
    }
}

void CrossPromotionItem::ScreenshotStep(const PromotionPictureList& screenshots,
                                        std::vector<engine::Ref<engine::RawImage>>& front,
                                        std::vector<engine::Ref<engine::RawImage>>& behind, int& currentIndex) {
    if (screenshots.empty()) {
        // Content without screenshots must not leave the previous app's pictures in view. A later
        // step that has pictures switches the slots it fills on again.
        SwitchAll(front, false);
        SwitchAll(behind, false);
        return;
    }
    // SwitchFade changes fadeCount and isFadingIn together, so the parity stands for the fade's
    // direction. An even count has to go with fading in, or the pictures would change on the layer
    // in view.
    auto& chosen = fadeCount % 2 == 0 ? front : behind;
    const int count = static_cast<int>(screenshots.size());
    for (size_t slot = 0; slot < front.size(); ++slot) {
        // The index advances for a missing slot too, which keeps it equal to what ForEachNext
        // predicted.
        currentIndex = StepIndex(currentIndex, count);
        // A back layer shorter than its front layer is a scene-data slip; the missing slots are skipped.
        if (slot >= chosen.size() || !chosen[slot]) {
            continue;
        }
        const auto& picture = screenshots[static_cast<size_t>(currentIndex)];
        if (picture != nullptr) {
            // Normally decoded ahead; a step that comes sooner (new content, a step asked for by an animation)
            // decodes here, so a layer never shows an empty frame.
            picture->Decode(GetWorld());
        }
        chosen[slot]->GetObject().SetActive(true);
        chosen[slot]->texture = picture != nullptr ? picture->Texture() : nullptr;
    }
    // Comes after the slots are filled, since OnALayer judges by the textures the images hold now.
    ReleaseUnused(screenshots);
}

void CrossPromotionItem::NextPortraitScreenshots() {
    ScreenshotStep(screenshotsPortrait, screenshotPortrait_Image, screenshotPortrait_ImageBehind, currentPortraitIndex);
}

void CrossPromotionItem::NextLandscapeScreenshots() {
    ScreenshotStep(screenshotsLandscape, screenshotLandscape_Image, screenshotLandscape_ImageBehind,
                   currentLandscapeIndex);
}

void CrossPromotionItem::ShowNextScreenshots() {
    // Steps without a new fade: fadeCount stays, so the pictures go on the same layer as at the
    // last step, and the timer runs on.
    NextPortraitScreenshots();
    NextLandscapeScreenshots();
}

void CrossPromotionItem::SwitchFade() {
    // The count must change before the two steps, which read it to choose their layer. Restarting
    // fadeT with the direction reversed begins at the alpha where a finished fade ended, so the
    // front does not jump.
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
    // A pause from before this click must not count as the visit to the store.
    pausedSinceStoreLink_ = false;
    SendEvent("CrossPromotionStoreLinkOpened");
}

void CrossPromotionItem::SendEvent(const std::string& name) const {
    platform::GetAnalytics().CustomEvent(
        name, {{"GameTitle", gameName}, {"MassAppPromotion", isPartOfMassAppPromotion ? "True" : "False"}});
}

} // namespace game
