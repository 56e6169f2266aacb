/*
 * Clears the whole platform settings store when the component is created.
 */
#include "menus/delete_saved_settings.h"

#include "platform/services.h"

namespace game {

void DeleteSavedSettings::OnCreate() {
    platform::Settings().DeleteAll();
}

} // namespace game
