#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Texture;
class World;
} // namespace engine

namespace game {

// One picture of a promoted app. A fetched picture keeps its file's bytes (a few kB for the shipped feed's SVGs)
// and is decoded into a texture only while a card shows it or is about to, so a feed of many apps does not hold
// every app's pictures on the drawing device at once. A picture whose file is larger than its pixels, or one that
// was handed over as a texture, keeps its texture for good.
class PromotionPicture {
public:
    /// A picture that is its texture (null without a render device) and never released.
    explicit PromotionPicture(std::shared_ptr<engine::Texture> texture);
    /// A picture decoded from its file when needed, checked to be width x height when it was fetched.
    PromotionPicture(std::string encoded, bool allowSvg, int width, int height);

    /// Bytes an RGBA texture of width x height takes.
    static size_t PixelBytes(int width, int height);

    /// The texture; null while released, or when nothing could be drawn.
    const std::shared_ptr<engine::Texture>& Texture() const { return texture_; }
    /// Whether Decode has nothing (more) to do: in a texture, or without bytes to decode.
    bool Decoded() const { return texture_ != nullptr || encoded_.empty() || failed_; }
    /// Decodes and uploads the picture when it is not in a texture; false when there is no texture afterwards.
    bool Decode(engine::World& world);
    /// Lets go of the texture when the bytes can bring it back; a card that still draws it keeps its own share.
    void Release();
    /// Picture size in pixels.
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    std::shared_ptr<engine::Texture> texture_;
    std::string encoded_;
    bool allowSvg_ = false;
    bool failed_ = false;
    int width_ = 0;
    int height_ = 0;
};

using PromotionPictureList = std::vector<std::shared_ptr<PromotionPicture>>;

} // namespace game
