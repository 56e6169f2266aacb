/*
 * Binds the menu components to the names by which scene data refers to them. A Field exposes a
 * public member that data can set, and an Operation exposes a method that event lists can call, so
 * these strings have to match the data and a rename in C++ must leave them as they are. One entry
 * function runs four helpers, grouped by subject, on the same registry. Components that others
 * depend on at startup also get an explicit execution order.
 */
#include "menus/register_menus.h"

#include "engine/animation/state_behaviour.h"
#include "engine/scene/registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "menus/animator_control.h"
#include "menus/app_startup_script.h"
#include "menus/button_animation_control.h"
#include "menus/button_image_color.h"
#include "menus/delete_saved_settings.h"
#include "menus/escape_canvas.h"
#include "menus/game_panel_button.h"
#include "menus/hide_if_scene_missing.h"
#include "menus/level_manager.h"
#include "menus/load_level.h"
#include "menus/load_random_level.h"
#include "menus/menu_button.h"
#include "menus/menu_customize_object.h"
#include "menus/menu_customizer.h"
#include "menus/menu_panel_fly_in.h"
#include "menus/menu_text.h"
#include "menus/quit_application.h"
#include "menus/random_level_manager.h"
#include "menus/restart_level.h"
#include "menus/save_content_position.h"
#include "menus/scroll_with_mouse_wheel.h"
#include "menus/set_player_count_button.h"
#include "menus/set_value_false.h"
#include "menus/set_value_true.h"
#include "menus/show_on_desktop_only.h"
#include "menus/single_player_type_image.h"
#include "menus/tall_screen_layout.h"
#include "menus/update_info_panel.h"
#include "menus/update_player_count_button.h"
#include "menus/wait_and_disable_animator.h"
#include "menus/wait_and_load_level.h"
#include "menus/wait_and_open_animation.h"

namespace game {

namespace {

// The app-wide keeper settles its instance alongside the other app-wide managers, before the menu reads anything.
constexpr int kAppManagerOrder = -1000;
// Wiping the store comes before the app-wide managers read their remembered values on creation.
constexpr int kWipeOrder = -2000;

void RegisterSceneLoading(engine::Registry& registry) {
    // Instance and the live escape canvas are not bound, because both are set at run time; data
    // gives only the level list and the template. LoadLevel takes an index into that list: with
    // three levels, 0 to 2 load and other numbers are logged and ignored.
    registry.Component<LevelManager>("LevelManager")
        .Field("availableGameLevels", &LevelManager::availableGameLevels)
        .Field("escapeCanvasTemplate", &LevelManager::escapeCanvasTemplate)
        .Operation("LoadLevel", &LevelManager::LoadLevel)
        .ExecutionOrder(kAppManagerOrder);
    // Only the public calls are bound, while the routines behind them stay private.
    // WaitAndLoadLevel waits 1 second before loading, and WaitAndExitApp waits 0.5 seconds before
    // asking to quit.
    registry.Component<LoadLevel>("LoadLevel")
        .Operation("LoadLevelNow", &LoadLevel::LoadLevelNow)
        .Operation("WaitAndLoadLevel", &LoadLevel::WaitAndLoadLevel)
        .Operation("WaitAndExitApp", &LoadLevel::WaitAndExitApp);
    // The availableScenes field serves LoadRandomLevelNow alone. The two manager calls draw from
    // the pools of RandomLevelManager, so they need one in the scene.
    registry.Component<LoadRandomLevel>("LoadRandomLevel")
        .Field("availableScenes", &LoadRandomLevel::availableScenes)
        .Operation("LoadRandomLevelNow", &LoadRandomLevel::LoadRandomLevelNow)
        .Operation("LoadRandomLevelByManager", &LoadRandomLevel::LoadRandomLevelByManager)
        .Operation("LoadRandomLevelAdvancedByManager", &LoadRandomLevel::LoadRandomLevelAdvancedByManager);
    // The early order has both pools filtered and Instance set before components of a later order
    // start.
    registry.Component<RandomLevelManager>("RandomLevelManager")
        .Field("availableSimpleScenes", &RandomLevelManager::availableSimpleScenes)
        .Field("availableAdvancedScenes", &RandomLevelManager::availableAdvancedScenes)
        .ExecutionOrder(kAppManagerOrder);
    registry.Component<RestartLevel>("RestartLevel").Operation("RestartNow", &RestartLevel::RestartNow);
    registry.Component<QuitApplication>("QuitApplication").Operation("QuitApp", &QuitApplication::QuitApp);
    registry.Component<WaitAndLoadLevel>("WaitAndLoadLevel").Field("levelToLoad", &WaitAndLoadLevel::levelToLoad);
    registry.Component<SetPlayerCountButton>("SetPlayerCountButton")
        .Field("playerCount", &SetPlayerCountButton::playerCount)
        .Field("normalColor", &SetPlayerCountButton::normalColor)
        .Field("chosenColor", &SetPlayerCountButton::chosenColor)
        .Operation("SetPlayersViaCountManager", &SetPlayerCountButton::SetPlayersViaCountManager);
    registry.Component<UpdatePlayerCountButton>("UpdatePlayerCountButton")
        .Field("targetImage", &UpdatePlayerCountButton::targetImage)
        .Field("playerCountSprites", &UpdatePlayerCountButton::playerCountSprites)
        .Operation("UpdateImage", &UpdatePlayerCountButton::UpdateImage)
        .Operation("UpdateSinglePlayerTypeImages", &UpdatePlayerCountButton::UpdateSinglePlayerTypeImages);
    registry.Component<SinglePlayerTypeImage>("SinglePlayerTypeImage")
        .Operation("CheckVisibilityNeeded", &SinglePlayerTypeImage::CheckVisibilityNeeded);
    // With disableInstead left at false the object is hidden; true keeps it visible and only makes
    // its button not pressable.
    registry.Component<HideIfSceneMissing>("HideIfSceneMissing")
        .Field("scenes", &HideIfSceneMissing::scenes)
        .Field("disableInstead", &HideIfSceneMissing::disableInstead);
    registry.Component<ShowOnDesktopOnly>("ShowOnDesktopOnly");
    registry.Component<TallScreenLayout>("TallScreenLayout")
        .Field("tallAnchorMin", &TallScreenLayout::tallAnchorMin)
        .Field("tallAnchorMax", &TallScreenLayout::tallAnchorMax)
        .Field("tallPivot", &TallScreenLayout::tallPivot)
        .Field("tallSizeDelta", &TallScreenLayout::tallSizeDelta)
        .Field("tallAnchoredPosition", &TallScreenLayout::tallAnchoredPosition);
    // Close only destroys the canvas object. The pause ends in OnDestroy, so a canvas that goes
    // away by another path, such as a scene load, lets the game go on too.
    registry.Component<EscapeCanvas>("EscapeCanvas").Operation("Close", &EscapeCanvas::Close);
}

void RegisterMenuLook(engine::Registry& registry) {
    // UpdateButtons already runs every frame while the component is enabled; as an operation it
    // can also apply the look once after DeactivateThis.
    registry.Component<MenuCustomizer>("MenuCustomizer")
        .Field("primaryColor", &MenuCustomizer::primaryColor)
        .Field("secondaryColor", &MenuCustomizer::secondaryColor)
        .Field("tertiaryColor", &MenuCustomizer::tertiaryColor)
        .Field("textFont", &MenuCustomizer::textFont)
        .Operation("UpdateButtons", &MenuCustomizer::UpdateButtons)
        .Operation("DeactivateThis", &MenuCustomizer::DeactivateThis);
    // Every entry has to point to a live graphic. UpdateColors takes the lists in this order and
    // stops at the first missing entry, so a gap in primaryObjects leaves the other three lists
    // unpainted.
    registry.Component<MenuCustomizeObject>("MenuCustomizeObject")
        .Field("primaryObjects", &MenuCustomizeObject::primaryObjects)
        .Field("secondaryObjects", &MenuCustomizeObject::secondaryObjects)
        .Field("tertiaryObjects", &MenuCustomizeObject::tertiaryObjects)
        .Field("secondaryTexts", &MenuCustomizeObject::secondaryTexts);
    // A bare marker with nothing to set. MenuCustomizer finds it by type and changes the Text on
    // the same object, so the two must sit together.
    registry.Component<MenuText>("MenuText");
    registry.Component<MenuButton>("MenuButton")
        .Field("buttonImage", &MenuButton::buttonImage)
        .Field("buttonSymbol", &MenuButton::buttonSymbol);
    // The image is not a field, because OnStart takes it from the component's own object.
    registry.Component<ButtonImageColor>("ButtonImageColor")
        .Field("myButton", &ButtonImageColor::myButton)
        .Field("myCanvasGroup", &ButtonImageColor::myCanvasGroup)
        .Field("normalColor", &ButtonImageColor::normalColor)
        .Field("notInteractableColor", &ButtonImageColor::notInteractableColor);
    registry.Component<ScrollWithMouseWheel>("ScrollWithMouseWheel")
        .Field("unitsPerStep", &ScrollWithMouseWheel::unitsPerStep);
    // The saveOpenClosedPrefName field is a settings key, so each foldable panel needs its own;
    // two panels with one key would share a remembered state. The stored value is 1 for open and 0
    // for shut, and a missing value counts as open.
    registry.Component<GamePanelButton>("GamePanelButton")
        .Field("mySubPanel", &GamePanelButton::mySubPanel)
        .Field("dropDownArrow", &GamePanelButton::dropDownArrow)
        .Field("saveOpenClosedPrefName", &GamePanelButton::saveOpenClosedPrefName)
        .Operation("OpenClosePanel", &GamePanelButton::OpenClosePanel);
    registry.Component<SaveContentPosition>("SaveContentPosition")
        .Operation("LoadPosition", &SaveContentPosition::LoadPosition)
        .Operation("SavePosition", &SaveContentPosition::SavePosition);
}

void RegisterStartup(engine::Registry& registry) {
    // The first-call flag is static and not bound: all copies share it, and it lasts as long as
    // the process.
    registry.Component<AppStartupScript>("AppStartupScript")
        .Field("eventsOnFirstStart", &AppStartupScript::eventsOnFirstStart);
    registry.Component<UpdateInfoPanel>("UpdateInfoPanel")
        .Field("initialWaitingTime", &UpdateInfoPanel::initialWaitingTime)
        .Field("settingsUpdateString", &UpdateInfoPanel::settingsUpdateString);
    // The wipe has to stay in OnCreate as well as keep this order. In OnStart it would come after
    // the managers had already read the old values.
    registry.Component<DeleteSavedSettings>("DeleteSavedSettings").ExecutionOrder(kWipeOrder);
}

void RegisterAnimationHelpers(engine::Registry& registry) {
    using Position = MenuPanelFlyIn::Position;
    // The numbers matter as much as the names, because the integer overloads of MoveIn and MoveOut
    // cast straight to this enum. Renumbering Up from 1 would send callers that pass 1 to another
    // edge.
    registry.Enum<Position>("MenuPanelFlyInPosition", {{"Center", Position::Center},
                                                       {"Up", Position::Up},
                                                       {"Down", Position::Down},
                                                       {"Left", Position::Left},
                                                       {"Right", Position::Right}});
    // The progress and both ends are bound so that data can choose where a panel rests before its
    // first move. With the defaults it starts at the centre and slides out downwards by itself; a
    // positionT of 1 puts it at its target from the first frame.
    registry.Component<MenuPanelFlyIn>("MenuPanelFlyIn")
        .Field("doAnimate", &MenuPanelFlyIn::doAnimate)
        .Field("speed", &MenuPanelFlyIn::speed)
        .Field("positionT", &MenuPanelFlyIn::positionT)
        .Field("startPosition", &MenuPanelFlyIn::startPosition)
        .Field("targetPosition", &MenuPanelFlyIn::targetPosition)
        .Field("methodsOnMoveIn", &MenuPanelFlyIn::methodsOnMoveIn)
        .Field("methodsOnMoveOut", &MenuPanelFlyIn::methodsOnMoveOut)
        // Event lists pass the edge by name or as its number; both reach the same move.
        .Operation("MoveIn", static_cast<void (MenuPanelFlyIn::*)(Position)>(&MenuPanelFlyIn::MoveIn))
        .Operation("MoveOut", static_cast<void (MenuPanelFlyIn::*)(Position)>(&MenuPanelFlyIn::MoveOut));
    // These operations and SetAnimatorIsOpen below set the same Animator parameter. The pair here
    // suits events that pass no argument, the other one events that pass a boolean.
    registry.Component<AnimatorControl>("AnimatorControl")
        .Operation("OpenAnimation", &AnimatorControl::OpenAnimation)
        .Operation("CloseAnimation", &AnimatorControl::CloseAnimation);
    registry.Component<ButtonAnimationControl>("ButtonAnimationControl")
        .Operation("SetAnimatorIsOpen", &ButtonAnimationControl::SetAnimatorIsOpen);
    registry.Component<WaitAndDisableAnimator>("WaitAndDisableAnimator")
        .Field("secondsToWait", &WaitAndDisableAnimator::secondsToWait);
    registry.Component<WaitAndOpenAnimation>("WaitAndOpenAnimation");
    // State behaviours are not components, so they go through their own static registration and
    // not through the registry passed in.
    engine::StateBehaviours::Register<SetValueTrue>("SetValueTrue")
        .Field("parameterName", &SetValueTrue::parameterName);
    engine::StateBehaviours::Register<SetValueFalse>("SetValueFalse")
        .Field("parameterName", &SetValueFalse::parameterName);
}

} // namespace

void RegisterMenus(engine::Registry& registry) {
    RegisterSceneLoading(registry);
    RegisterMenuLook(registry);
    RegisterStartup(registry);
    RegisterAnimationHelpers(registry);
}

} // namespace game
