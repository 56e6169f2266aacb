#include "engagement/cross_promotion_downloads.h"

#include "engagement/cross_promotion_feed.h"

#include <filesystem>
#include <fstream>
#include <span>

#include "engine/core/log.h"
#include "engine/graphics/picture_upload.h"
#include "engine/render/image_decoder.h"
#include "engine/render/texture.h"
#include "engine/scene/world.h"
#include "platform/services.h"
#include "platform/web_request_pump.h"

namespace game {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

// A relative path of plain names below the folder: no root, no "..", no backslashes, colons or control characters.
bool IsContainedRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.size() > 255) {
        return false;
    }
    for (const char c : path) {
        if (c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) {
            return false;
        }
    }
    for (const auto& part : std::filesystem::path(path)) {
        if (part == ".." || part == ".") {
            return false;
        }
    }
    return true;
}

bool ReadFileCapped(const std::filesystem::path& file, size_t maxBytes, std::string& bytes, std::string& error) {
    std::error_code code;
    const auto size = std::filesystem::file_size(file, code);
    if (code || !std::filesystem::is_regular_file(file, code)) {
        error = "cannot read " + file.string();
        return false;
    }
    if (size > maxBytes) {
        error = file.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    bytes.assign(static_cast<size_t>(size), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) {
        error = "cannot read " + file.string();
        return false;
    }
    return true;
}

// Decodes the bytes to check them. The picture keeps whichever is smaller, the file or its pixels: a card decodes
// a kept file again when it shows it.
void DecodeInto(engine::World& world, std::string bytes, bool allowSvg, PictureDownload& out) {
    const engine::DecodedImage decoded =
        engine::DecodeImage(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                            CrossPromotionRequestLimits().maxPicturePixels, allowSvg);
    if (!decoded.Ok()) {
        out.error = decoded.error;
        return;
    }
    out.width = decoded.pixels.width;
    out.height = decoded.pixels.height;
    if (bytes.size() < PromotionPicture::PixelBytes(out.width, out.height)) {
        out.picture = std::make_shared<PromotionPicture>(std::move(bytes), allowSvg, out.width, out.height);
    } else {
        out.picture = std::make_shared<PromotionPicture>(engine::UploadPicture(world, decoded.pixels));
    }
    out.ok = true;
}

platform::WebRequestOptions Options(size_t maxBytes, long timeoutMs) {
    platform::WebRequestOptions options;
    options.maxBytes = maxBytes;
    options.timeoutMs = timeoutMs;
    options.connectTimeoutMs = CrossPromotionRequestLimits().connectTimeoutMs;
    options.maxRedirects = CrossPromotionRequestLimits().maxRedirects;
    return options;
}

std::string ErrorText(const platform::WebRequest& response) {
    return response.url + ": " + (response.error.empty() ? std::string("request failed") : response.error);
}

} // namespace

CrossPromotionLimits& CrossPromotionRequestLimits() {
    static CrossPromotionLimits limits;
    return limits;
}

platform::WebRequestOptions FeedRequestOptions() {
    return Options(CrossPromotionRequestLimits().maxFeedBytes, CrossPromotionRequestLimits().feedTimeoutMs);
}

platform::WebRequestOptions PictureRequestOptions() {
    return Options(CrossPromotionRequestLimits().maxPictureBytes, CrossPromotionRequestLimits().pictureTimeoutMs);
}

FeedDownload FeedFromResponse(const platform::WebRequest& response) {
    FeedDownload result;
    if (!response.isDone || response.networkError || response.httpError) {
        result.error = ErrorText(response);
        return result;
    }
    // A feed is text; an image, a video or an archive served in its place is refused before any parsing.
    const std::string type = Lower(response.contentType);
    if (!type.empty() && !StartsWith(type, "text/") && type.find("xml") == std::string::npos) {
        result.error = response.url + ": the feed was served as " + response.contentType + ", not as text";
        return result;
    }
    const CrossPromotionFeed feed = ParseCrossPromotionFeed(response.body);
    if (!feed.Ok()) {
        result.error = response.url + ": " + feed.error;
        return result;
    }
    result.ok = true;
    result.text = response.body;
    return result;
}

void LogFeedFailure(const FeedDownload& feed) {
    if (feed.noAddress) {
        engine::Log::Info(feed.error);
    } else {
        engine::Log::Error(feed.error);
    }
}

engine::Routine DownloadFeedText(engine::World& world, std::string url, FeedDownload& out) {
    if (url.empty()) {
        out = {};
        out.noAddress = true;
        out.error = "Cross promotion: no feed address is set; the shipped feed is used";
        co_return;
    }
    world.GetSystem<platform::WebRequestPump>();
    platform::WebRequests::Handle request = platform::GetWebRequests().GetText(url, FeedRequestOptions());
    // Polled by the pump at each frame's start; a plain loop keeps the handle in this frame, not in a temporary.
    while (!request->isDone) {
        co_await engine::NextFrame();
    }
    out = FeedFromResponse(*request);
}

engine::Routine DownloadPicture(engine::World& world, std::string address, bool fromShippedFeed, PictureDownload& out) {
    out = {};
    if (fromShippedFeed && address.find("://") == std::string::npos) {
        // A shipped picture is read after a frame has been drawn, as a downloaded one arrives at a later frame:
        // decoding the feed's pictures (a few milliseconds each) then never holds up the menu's first frame, and a
        // card's pictures are spread over frames instead of all landing in one. Asked for while the menu loads,
        // the next frame would be the first one, so the wait is for the end of a drawn frame and then the next.
        co_await engine::EndOfFrame();
        co_await engine::NextFrame();
        if (!IsContainedRelativePath(address)) {
            out.error = "picture name leaves the feed folder: " + address;
            co_return;
        }
        std::string bytes;
        const std::filesystem::path file =
            std::filesystem::path(world.AssetRoot().empty() ? engine::AssetRoot() : world.AssetRoot()) /
            kShippedFeedFolder / address;
        if (!ReadFileCapped(file, CrossPromotionRequestLimits().maxPictureBytes, bytes, out.error)) {
            co_return;
        }
        DecodeInto(world, std::move(bytes), true, out);
        co_return;
    }
    if (!platform::IsHttpUrl(address)) {
        out.error = "only http and https picture addresses are fetched: " + address;
        co_return;
    }
    world.GetSystem<platform::WebRequestPump>();
    platform::WebRequests::Handle request = platform::GetWebRequests().GetImage(address, PictureRequestOptions());
    while (!request->isDone) {
        co_await engine::NextFrame();
    }
    if (request->networkError || request->httpError) {
        out.error = ErrorText(*request);
        co_return;
    }
    const std::string type = Lower(request->contentType);
    if (!type.empty() && !StartsWith(type, "image/")) {
        out.error = address + ": served as " + request->contentType + ", not as a picture";
        co_return;
    }
    DecodeInto(world, request->body, false, out);
    if (!out.ok) {
        out.error = address + ": " + out.error;
    }
}

namespace {

// Fetches one of an entry's pictures; a failure is logged and marks the entry failed.
engine::Routine FetchItemPicture(engine::World& world, const std::string& address, bool fromShippedFeed,
                                 ItemPictures& pictures, std::shared_ptr<PromotionPicture>& into) {
    PictureDownload picture;
    co_await DownloadPicture(world, address, fromShippedFeed, picture);
    if (!picture.ok) {
        engine::Log::Error(picture.error);
        pictures.failed = true;
    }
    into = std::move(picture.picture);
}

} // namespace

engine::Routine DownloadItemPictures(engine::World& world, const CrossPromotionXMLItem& item, ItemPictures& out) {
    out = {};
    out.portraits.resize(item.portraitURLs.size());
    out.landscapes.resize(item.landscapeURLs.size());
    co_await FetchItemPicture(world, item.gameIcon, item.fromShippedFeed, out, out.icon);
    for (size_t i = 0; i < out.portraits.size(); ++i) {
        co_await FetchItemPicture(world, item.portraitURLs[i], item.fromShippedFeed, out, out.portraits[i]);
    }
    for (size_t i = 0; i < out.landscapes.size(); ++i) {
        co_await FetchItemPicture(world, item.landscapeURLs[i], item.fromShippedFeed, out, out.landscapes[i]);
    }
}

bool ReadShippedText(const engine::World& world, const std::string& assetPath, std::string& text, std::string& error) {
    if (!IsContainedRelativePath(assetPath)) {
        error = "the text asset path must stay inside the asset folder: " + assetPath;
        return false;
    }
    const std::string root = world.AssetRoot().empty() ? engine::AssetRoot() : world.AssetRoot();
    return ReadFileCapped(std::filesystem::path(root) / assetPath, CrossPromotionRequestLimits().maxFeedBytes, text,
                          error);
}

} // namespace game
