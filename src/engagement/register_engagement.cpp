/*
 * Makes the engagement components known to the engine's registry by name, each with the fields
 * that scene data may set and the operations it may call. RegisterEngagement is the entry point
 * and passes the same registry through three helpers, one for each group of features. No component
 * is created here. The names are plain strings, so renaming a member in C++ leaves its registered
 * name as it was, and changing a string breaks scene data that still uses the old one.
 */
#include "engagement/register_engagement.h"

#include "core/animation_manager.h"
#include "engagement/cross_promotion_item.h"
#include "engagement/cross_promotion_list_creator.h"
#include "engagement/cross_promotion_single_creator.h"
#include "engagement/disable_after_date.h"
#include "engagement/disable_before_date.h"
#include "engagement/open_internet_url.h"
#include "engagement/rate_app_button_delayed.h"
#include "engagement/rate_app_counter_canvas.h"
#include "engagement/rate_app_panel_manager.h"
#include "engagement/rate_app_related_button.h"
#include "engagement/screenshot_share_script.h"
#include "engagement/screenshot_to_sprite.h"
#include "engagement/send_analytics_message.h"
#include "engagement/store_website_manager.h"
#include "engine/graphics/renderer.h"
#include "engine/scene/registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "menus/menu_panel_fly_in.h"

namespace game {

namespace {

// The app-wide managers settle their instance with the other app-wide managers, before the menu reads anything.
constexpr int kAppManagerOrder = -1000;

// Registers the promotion item and the two creators. Each chain of calls belongs to the component
// it starts with, which is why both creators can register names such as xmlDownloadURL and
// ParseXmlText without a clash.
void RegisterCrossPromotion(engine::Registry& registry) {
    using Item = CrossPromotionItem;
    // Each string repeats its member's spelling exactly, underscore and capitals included, as in
    // icon_Image. The compiler checks the member pointer but not the string, so a misspelt name
    // still builds.
    registry.Component<Item>("CrossPromotionItem")
        .Field("isPartOfMassAppPromotion", &Item::isPartOfMassAppPromotion)
        .Field("crossPromotionButton", &Item::crossPromotionButton)
        .Field("icon_Image", &Item::icon_Image)
        .Field("gameNameTextMesh", &Item::gameNameTextMesh)
        .Field("screenshotPortrait_Image", &Item::screenshotPortrait_Image)
        .Field("screenshotPortrait_ImageBehind", &Item::screenshotPortrait_ImageBehind)
        .Field("screenshotLandscape_Image", &Item::screenshotLandscape_Image)
        .Field("screenshotLandscape_ImageBehind", &Item::screenshotLandscape_ImageBehind)
        .Operation("NextPortraitScreenshots", &Item::NextPortraitScreenshots)
        .Operation("NextLandscapeScreenshots", &Item::NextLandscapeScreenshots)
        .Operation("ShowNextScreenshots", &Item::ShowNextScreenshots)
        .Operation("SwitchFade", &Item::SwitchFade)
        .Operation("FadeFrontOut", &Item::FadeFrontOut)
        .Operation("FadeFrontIn", &Item::FadeFrontIn)
        .Operation("OpenStoreLink", &Item::OpenStoreLink);
    using List = CrossPromotionListCreator;
    // The names are close to those of the single creator but not the same: loadCountAtATime here,
    // maxLoadAtATime there. Data written for one creator therefore does not fit the other
    // unchanged.
    registry.Component<List>("CrossPromotionListCreator")
        .Field("myScrollRect", &List::myScrollRect)
        .Field("xmlDownloadURL", &List::xmlDownloadURL)
        .Field("xmlRawFile", &List::xmlRawFile)
        .Field("crossPromotionItemTemplate", &List::crossPromotionItemTemplate)
        .Field("loadingSymbolObject", &List::loadingSymbolObject)
        .Field("contentParent", &List::contentParent)
        .Field("noConnectionObject", &List::noConnectionObject)
        .Field("loadCountAtATime", &List::loadCountAtATime)
        .Operation("LoadXMLFromWeb", &List::LoadXMLFromWeb)
        .Operation("LoadXMLFromFile", &List::LoadXMLFromFile)
        .Operation("ParseXmlText", &List::ParseXmlText)
        .Operation("AllowDownload", &List::AllowDownload);
    using Single = CrossPromotionSingleCreator;
    // LoadAndShowAnotherApp, ShowNextApp and ShowNextContent are registered for this creator
    // alone, while AllowDownload is registered only for the list creator.
    registry.Component<Single>("CrossPromotionSingleCreator")
        .Field("promotionPanelAnimationManager", &Single::promotionPanelAnimationManager)
        .Field("menuFlyIn", &Single::menuFlyIn)
        .Field("movePosition", &Single::movePosition)
        .Field("contentShowTimer", &Single::contentShowTimer)
        .Field("xmlDownloadURL", &Single::xmlDownloadURL)
        .Field("xmlRawFile", &Single::xmlRawFile)
        .Field("crossPromotionDisplayItem", &Single::crossPromotionDisplayItem)
        .Field("maxLoadAtATime", &Single::maxLoadAtATime)
        .Field("maxAppCount", &Single::maxAppCount)
        .Operation("LoadXMLFromWeb", &Single::LoadXMLFromWeb)
        .Operation("LoadXMLFromFile", &Single::LoadXMLFromFile)
        .Operation("ParseXmlText", &Single::ParseXmlText)
        .Operation("LoadAndShowAnotherApp", &Single::LoadAndShowAnotherApp)
        .Operation("ShowNextApp", &Single::ShowNextApp)
        .Operation("ShowNextContent", &Single::ShowNextContent);
}

// Registers the two app-wide managers and the components around them. RateAppRelatedButton reaches
// the managers through their Instance, while RateAppCounterCanvas and RateAppButtonDelayed work on
// the settings store directly and need no manager.
void RegisterRateApp(engine::Registry& registry) {
    using Manager = RateAppPanelManager;
    // RatePanelAlreadyShown, IsGoodTimeToRateApp and OnSceneLoaded are not registered, so they can
    // be called from C++ but not by name.
    registry.Component<Manager>("RateAppPanelManager")
        .Field("flyInSide", &Manager::flyInSide)
        .Field("firstShowCount", &Manager::firstShowCount)
        .Field("showLaterCount", &Manager::showLaterCount)
        .Field("mainMenuName", &Manager::mainMenuName)
        .Field("canAlwaysShowInEditor", &Manager::canAlwaysShowInEditor)
        .Operation("CheckShowPanel", &Manager::CheckShowPanel)
        .Operation("ShowPanel", &Manager::ShowPanel)
        .Operation("MovePanelOut", &Manager::MovePanelOut)
        .Operation("SetIsGoodTimeToRateApp", &Manager::SetIsGoodTimeToRateApp)
        .Operation("SetIsBadTimeToRateApp", &Manager::SetIsBadTimeToRateApp)
        .Operation("SetAppWasRatedTrue", &Manager::SetAppWasRatedTrue)
        .Operation("ResetAppRateCounter", &Manager::ResetAppRateCounter)
        .Operation("SetRateNever", &Manager::SetRateNever)
        .ExecutionOrder(kAppManagerOrder);
    // There are no fields because the targets come from the managers' static Instance and not from
    // references set in scene data. ShowRatePanel and ShowStoreWebsite end in the managers'
    // ShowPanel and ShowWebsite.
    registry.Component<RateAppRelatedButton>("RateAppRelatedButton")
        .Operation("RateAppButtonClick", &RateAppRelatedButton::RateAppButtonClick)
        .Operation("RateLaterButtonClick", &RateAppRelatedButton::RateLaterButtonClick)
        .Operation("RateNeverButtonClick", &RateAppRelatedButton::RateNeverButtonClick)
        .Operation("MovePanelOut", &RateAppRelatedButton::MovePanelOut)
        .Operation("ShowRatePanel", &RateAppRelatedButton::ShowRatePanel)
        .Operation("ShowStoreWebsite", &RateAppRelatedButton::ShowStoreWebsite);
    // The field names match the rate manager's, but the values are separate: firstShowCount starts
    // at 4 here and at 15 there, although both are compared with the same stored counter.
    registry.Component<RateAppCounterCanvas>("RateAppCounterCanvas")
        .Field("panelToActivate", &RateAppCounterCanvas::panelToActivate)
        .Field("firstShowCount", &RateAppCounterCanvas::firstShowCount)
        .Field("showLaterCount", &RateAppCounterCanvas::showLaterCount)
        .Operation("SetAppWasRatedTrue", &RateAppCounterCanvas::SetAppWasRatedTrue)
        .Operation("ResetAppRateCounter", &RateAppCounterCanvas::ResetAppRateCounter);
    // Has no operation, since all its work happens in OnStart.
    registry.Component<RateAppButtonDelayed>("RateAppButtonDelayed")
        .Field("enableAfterStartCount", &RateAppButtonDelayed::enableAfterStartCount);
    // Uses the same order value as the rate manager, so the value itself puts neither ahead of the
    // other.
    registry.Component<StoreWebsiteManager>("StoreWebsiteManager")
        .Operation("ShowWebsite", &StoreWebsiteManager::ShowWebsite)
        .ExecutionOrder(kAppManagerOrder);
    // The component has no field for an address; ShowWebsite takes it as an argument, so it has to
    // come with the call.
    registry.Component<OpenInternetURL>("OpenInternetURL").Operation("ShowWebsite", &OpenInternetURL::ShowWebsite);
}

void RegisterSharingAndFeedback(engine::Registry& registry) {
    using Share = ScreenshotShareScript;
    // TakeSSAndShare is not registered: started on its own it would skip the isProcessing test and
    // the hiding of the listed objects, both of which ShareScreenshot does first.
    registry.Component<Share>("ScreenshotShareScript")
        .Field("subject", &Share::subject)
        .Field("shareMessage", &Share::shareMessage)
        .Field("appStoreID", &Share::appStoreID)
        .Field("hashtag", &Share::hashtag)
        .Field("screenshotName", &Share::screenshotName)
        .Field("renderersToDeactivateOnScreenshot", &Share::renderersToDeactivateOnScreenshot)
        .Field("imagesToDeactivateOnScreenshot", &Share::imagesToDeactivateOnScreenshot)
        .Field("shareNoticeText", &Share::shareNoticeText)
        .Operation("ShareScreenshot", &Share::ShareScreenshot)
        .Operation("DeactivateRenderers", &Share::DeactivateRenderers)
        .Operation("ActivateRenderers", &Share::ActivateRenderers);
    // Needs no fields, because OnStart finds the camera in the world and the image on the same
    // object.
    registry.Component<ScreenshotToSprite>("ScreenshotToSprite")
        .Operation("TakeScreenShot", &ScreenshotToSprite::TakeScreenShot)
        .Operation("TakeBlackScreenshot", &ScreenshotToSprite::TakeBlackScreenshot)
        .Operation("DisableSprite", &ScreenshotToSprite::DisableSprite);
    // onMessageSent and onMessageTooShort are registered as fields, so scene data fills them in
    // and does not call them as it does SendAnalyticsInfo.
    registry.Component<SendAnalyticsMessage>("SendAnalyticsMessage")
        .Field("inputField", &SendAnalyticsMessage::inputField)
        .Field("messageKey", &SendAnalyticsMessage::messageKey)
        .Field("minCharacterCount", &SendAnalyticsMessage::minCharacterCount)
        .Field("onMessageSent", &SendAnalyticsMessage::onMessageSent)
        .Field("onMessageTooShort", &SendAnalyticsMessage::onMessageTooShort)
        .Operation("SendAnalyticsInfo", &SendAnalyticsMessage::SendAnalyticsInfo);
    // All three numbers start at 0, which is no calendar date, so an object whose data sets none
    // of them stays on.
    registry.Component<DisableAfterDate>("DisableAfterDate")
        .Field("day", &DisableAfterDate::day)
        .Field("month", &DisableAfterDate::month)
        .Field("year", &DisableAfterDate::year);
    // Both date components can sit on one object to form a window: with 1 December here and 26
    // December in DisableAfterDate, starts from the 1st to the 25th leave it on.
    registry.Component<DisableBeforeDate>("DisableBeforeDate")
        .Field("day", &DisableBeforeDate::day)
        .Field("month", &DisableBeforeDate::month)
        .Field("year", &DisableBeforeDate::year);
}

} // namespace

// No component appears in more than one helper, so one call registers each of them once. A new
// engagement component has to be added to one of the three.
void RegisterEngagement(engine::Registry& registry) {
    RegisterCrossPromotion(registry);
    RegisterRateApp(registry);
    RegisterSharingAndFeedback(registry);
}

} // namespace game
