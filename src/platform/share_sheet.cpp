#include "platform/share_sheet.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace platform {

void DesktopShareSheet::Share(const std::string& filePath, const std::string& subject, const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        if (SDL_SetClipboardText(text.c_str()) == 0) {
            engine::Log::Info("share text copied to the clipboard");
        } else {
            engine::Log::Error(std::string("cannot copy the share text to the clipboard: ") + SDL_GetError());
        }
    }
    engine::Log::Info("share \"" + subject + "\": picture saved to " + filePath);
}

} // namespace platform
