/*
 * The ad-free state is the mere existence of one file in the data directory; the text inside is
 * not read here.
 */
#include "platform/ad_free_record.h"

#include <fstream>
#include <system_error>

#include "engine/core/log.h"
#include "platform/data_dir.h"

namespace platform {

std::unique_ptr<FileAdFreeRecord> FileAdFreeRecord::InDataDirectory(const std::filesystem::path& dataDirOverride) {
    return std::make_unique<FileAdFreeRecord>(DataDirectory(dataDirOverride) / FileName);
}

bool FileAdFreeRecord::AdsRemoved() const {
    std::error_code error;
    // A failed query counts as "not removed" instead of throwing.
    return std::filesystem::exists(file_, error);
}

void FileAdFreeRecord::SetAdsRemoved(bool removed) {
    std::error_code error;
    if (!removed) {
        // Removing a file that is not there sets no error, so repeated calls are harmless.
        std::filesystem::remove(file_, error);
        if (error) {
            engine::Log::Error("Could not remove " + file_.string() + ": " + error.message());
        }
        return;
    }
    std::filesystem::create_directories(file_.parent_path(), error);
    std::ofstream out(file_, std::ios::trunc);
    out << "Ads were switched off in the app.\n";
    // Flushing first makes a failed write of buffered text visible to the check below.
    out.flush();
    if (!out) {
        engine::Log::Error("Could not write " + file_.string());
    }
}

} // namespace platform
