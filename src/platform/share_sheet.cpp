/*
 * Shares by saving: the picture is copied into the folder, subject and text are written beside it,
 * and the text goes to the clipboard. If the folder or the copy fails, Share stops and tells the
 * player so. Trouble with the text file or the clipboard is logged and does not change the
 * returned line.
 */
#include "platform/share_sheet.h"

#include <SDL.h>

#include <fstream>
#include <system_error>

#include "engine/core/log.h"

namespace platform {

DesktopShareSheet::DesktopShareSheet(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::string DesktopShareSheet::Share(const std::string& filePath, const std::string& subject, const std::string& text) {
    const std::filesystem::path source(filePath);
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    const std::filesystem::path picture = folder_ / source.filename();
    // A picture that already lies in the folder under the same path is not copied onto itself.
    if (!error && source != picture) {
        std::filesystem::copy_file(source, picture, std::filesystem::copy_options::overwrite_existing, error);
    }
    if (error) {
        engine::Log::Error("cannot save the shared picture in " + folder_.string() + ": " + error.message());
        return "The picture could not be saved";
    }
    std::filesystem::path textFile = picture;
    // cat.png gets cat.txt, so sharing the same name again replaces both files.
    textFile.replace_extension(".txt");
    std::ofstream out(textFile, std::ios::binary | std::ios::trunc);
    out << subject << "\n\n" << text << "\n";
    if (!out) {
        engine::Log::Error("cannot write the share text to " + textFile.string());
    }
    // SDL's clipboard needs the video subsystem, so runs without it skip this step.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        if (SDL_SetClipboardText(text.c_str()) == 0) {
            engine::Log::Info("share text copied to the clipboard");
        } else {
            engine::Log::Error(std::string("cannot copy the share text to the clipboard: ") + SDL_GetError());
        }
    }
    engine::Log::Info("share \"" + subject + "\": picture saved to " + picture.string() + ", text to " +
                      textFile.string());
    return "Picture saved to " + picture.string();
}

} // namespace platform
