#include "engagement/promotion_picture.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "engagement/cross_promotion_downloads.h"
#include "engine/core/log.h"
#include "engine/graphics/picture_upload.h"
#include "engine/render/image_decoder.h"
#include "engine/render/texture.h"

namespace game {

PromotionPicture::PromotionPicture(std::shared_ptr<engine::Texture> texture) : texture_(std::move(texture)) {
    if (texture_ != nullptr) {
        width_ = texture_->Width();
        height_ = texture_->Height();
    }
}

PromotionPicture::PromotionPicture(std::string encoded, bool allowSvg, int width, int height)
    : encoded_(std::move(encoded)), allowSvg_(allowSvg), width_(width), height_(height) {}

size_t PromotionPicture::PixelBytes(int width, int height) {
    return static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) * 4;
}

bool PromotionPicture::Decode(engine::World& world) {
    if (Decoded()) {
        return texture_ != nullptr;
    }
    const engine::DecodedImage decoded =
        engine::DecodeImage(std::span(reinterpret_cast<const uint8_t*>(encoded_.data()), encoded_.size()),
                            CrossPromotionRequestLimits().maxPicturePixels, allowSvg_);
    if (!decoded.Ok()) {
        // The bytes decoded when they were fetched; a failure now (a lowered limit) is reported once and the slot
        // stays empty rather than decoding again every frame.
        engine::Log::Error("Cross promotion picture: " + decoded.error);
        failed_ = true;
        return false;
    }
    texture_ = engine::UploadPicture(world, decoded.pixels);
    if (texture_ == nullptr) {
        failed_ = true; // no drawing device: nothing to show, nothing to retry
    }
    return texture_ != nullptr;
}

void PromotionPicture::Release() {
    if (!encoded_.empty() && !failed_) {
        texture_.reset();
    }
}

} // namespace game
