#include "platform/sdl/painter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "platform/sdl/text_measurer.hpp"

namespace platform {
namespace {

constexpr const char* kWhiteRegion = "ui:white";
// Nine-slice borders never grow beyond this many screen pixels per art pixel at 720 lines, so
// large panels keep the same frame thickness as small ones.
constexpr float kNineSliceScaleAt720 = 4.0f;
// Beyond this a coordinate does not fit the whole pixels SDL makes of it; such quads go to SDL.
constexpr float kFarCoordinate = 1.0e6f;

// Clamping comes before the cast, since a value beyond 255 would not fit a Uint8. A component of
// 0.5 becomes 128, and 1.5 becomes 255.
Uint8 channel(float c) {
    return static_cast<Uint8>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

SDL_Color toSdl(const engine::Color& c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// The views point into text, which must outlive them. Empty lines are kept: "a\n\nb" gives three
// entries, and a trailing newline adds an empty last one, so blank lines still take up height.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// Takes ownership of the surface and frees it even when no texture can be made. A null surface, as
// from a failed text rendering, simply gives a null texture.
TexturePtr textureFrom(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (surface == nullptr) return nullptr;
    SurfacePtr owned(surface);
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer, surface));
    if (texture) {
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeNearest);
    }
    return texture;
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, const engine::SpriteAtlas& atlas, Shortcuts shortcuts,
                 SDL_Surface* output)
    : renderer_(renderer), atlas_(atlas), shortcuts_(shortcuts) {
    SDL_RendererInfo info;
    keepScaled_ = shortcuts_ == Shortcuts::On && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                  (info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
                  (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    if (keepScaled_ && output != nullptr && output->format != nullptr &&
        output->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(output))
        output_ = output;

    const bool atlasValid = atlas.width > 0 && atlas.height > 0 &&
                            atlas.pixels.size() == static_cast<std::size_t>(atlas.width) *
                                                       static_cast<std::size_t>(atlas.height);
    if (atlasValid) {
        atlasTexture_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                              SDL_TEXTUREACCESS_STATIC, atlas.width, atlas.height));
        if (atlasTexture_) {
            SDL_UpdateTexture(atlasTexture_.get(), nullptr, atlas.pixels.data(),
                              atlas.width * static_cast<int>(sizeof(std::uint32_t)));
            SDL_SetTextureBlendMode(atlasTexture_.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(atlasTexture_.get(), SDL_ScaleModeNearest);
        } else {
            SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "atlas texture %dx%d: %s", atlas.width,
                        atlas.height, SDL_GetError());
        }
    }

    opaqueRegions_.assign(atlas.sprites.size(), false);
    for (std::size_t i = 0; atlasValid && i < atlas.sprites.size(); ++i) {
        const engine::SpriteRegion& r = atlas.sprites[i];
        if (r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > atlas.width ||
            r.y + r.h > atlas.height)
            continue;
        bool opaque = true;
        for (int y = r.y; opaque && y < r.y + r.h; ++y)
            for (int x = r.x; opaque && x < r.x + r.w; ++x)
                opaque = (atlas.pixel(x, y) >> 24) == 0xFFu;
        opaqueRegions_[i] = opaque;
    }

    // Fills sample one white texel; from the atlas when it has one, so they batch with sprites.
    const engine::SpriteRegion* white = atlas.region(atlas.find(kWhiteRegion));
    if (atlasTexture_ && white != nullptr && white->w > 0 && white->h > 0) {
        const int cx = white->x + white->w / 2;
        const int cy = white->y + white->h / 2;
        if (cx < atlas.width && cy < atlas.height && atlas.pixel(cx, cy) == 0xFFFFFFFFu) {
            whiteU_ = (static_cast<float>(cx) + 0.5f) / static_cast<float>(atlas.width);
            whiteV_ = (static_cast<float>(cy) + 0.5f) / static_cast<float>(atlas.height);
            fillTexture_ = atlasTexture_.get();
        }
    }
    if (fillTexture_ == nullptr) {
        whiteTexture_.reset(
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1));
        if (whiteTexture_) {
            const std::uint32_t pixel = 0xFFFFFFFFu;
            SDL_UpdateTexture(whiteTexture_.get(), nullptr, &pixel, sizeof(pixel));
            SDL_SetTextureBlendMode(whiteTexture_.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(whiteTexture_.get(), SDL_ScaleModeNearest);
        }
        whiteU_ = whiteV_ = 0.5f;
        fillTexture_ = whiteTexture_.get();
    }
}

Painter::~Painter() = default;

// Gives the on-screen size of a panel's corner. A 16x16 region with border 4 in a 200x50 rect fits
// 3 whole times, the cap at 720 lines is 4, so the scale is 3 and the corner 12 pixels. At 1080
// lines the cap would be 6.
float Painter::nineSliceCorner(const engine::SpriteRegion& region, const engine::Rect& rect,
                               int listHeight) {
    if (region.border <= 0 || region.w <= 0 || region.h <= 0) return 0.0f;
    // The whole number of screen pixels per art pixel at which the region fits the rect...
    const float fit = std::floor(
        std::min(rect.w / static_cast<float>(region.w), rect.h / static_cast<float>(region.h)));
    // ...but no coarser than the UI's pixel size, so big panels do not get huge frames.
    const float cap =
        std::max(1.0f, std::round(static_cast<float>(listHeight) / 720.0f * kNineSliceScaleAt720));
    const float scale = std::clamp(fit, 1.0f, cap);
    const float corner = static_cast<float>(region.border) * scale;
    // Half the shorter side is the limit, so opposite corners meet but do not overlap: a corner of
    // 12 in a rect 10 wide becomes 5.
    return std::min(corner, std::min(rect.w, rect.h) / 2.0f);
}

void Painter::paint(const engine::DrawList& list) {
    stats_ = {};
    // Advanced before drawing, so whatever this paint uses is stamped with the new number and can
    // be told from older entries.
    ++paints_;
    int outW = 0;
    int outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const bool unscaled = outW == list.width && outH == list.height;
    // Zero switches drawKeptScaled() off, because its whole-pixel arithmetic holds only when list
    // units and output pixels are the same.
    unscaledW_ = unscaled ? outW : 0;
    unscaledH_ = unscaled ? outH : 0;
    if (list.width > 0 && list.height > 0 && (outW != list.width || outH != list.height)) {
        // Commands stay in list units and SDL stretches them: a 1280x720 list on a 2560x1440
        // output gets a scale of 2 both ways.
        SDL_RenderSetScale(renderer_, static_cast<float>(outW) / static_cast<float>(list.width),
                           static_cast<float>(outH) / static_cast<float>(list.height));
    } else {
        SDL_RenderSetScale(renderer_, 1.0f, 1.0f);
    }
    const SDL_Color clear = toSdl(list.clear);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);

    for (const engine::DrawCmd& cmd : list.cmds) {
        switch (cmd.kind) {
            case engine::DrawKind::Sprite:
                addSprite(cmd);
                break;
            case engine::DrawKind::NineSlice:
                addNineSlice(cmd, list.height);
                break;
            case engine::DrawKind::Fill:
                addFill(cmd);
                break;
            case engine::DrawKind::Text:
                // Text bypasses the queue, so quads queued earlier must be drawn now or they would
                // end up on top of it.
                flush();
                drawText(cmd);
                break;
            case engine::DrawKind::Picture:
                flush();
                drawPicture(cmd);
                break;
        }
    }
    // Sends the last batch, which no later change of texture would flush.
    flush();
    // A picture's texture lives as long as the picture is drawn: one that was not drawn in this
    // paint has been hidden or let go of by the engine.
    std::erase_if(pictureTextures_, [&](const PictureTexture& t) { return t.lastUsed != paints_; });
}

void Painter::drawPicture(const engine::DrawCmd& cmd) {
    const engine::Picture* pic = cmd.picture;
    if (!pic || pic->width <= 0 || pic->height <= 0 ||
        pic->pixels.size() !=
            static_cast<std::size_t>(pic->width) * static_cast<std::size_t>(pic->height))
        return;
    PictureTexture* held = nullptr;
    for (auto& t : pictureTextures_)
        if (t.id == cmd.pictureId) held = &t;
    if (!held) {
        TexturePtr texture(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, pic->width, pic->height));
        if (!texture) return;  // too big for this renderer: drawn as nothing
        SDL_UpdateTexture(texture.get(), nullptr, pic->pixels.data(), pic->width * 4);
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
        pictureTextures_.push_back({cmd.pictureId, std::move(texture), 0});
        ++stats_.pictureUploads;
        held = &pictureTextures_.back();
    }
    held->lastUsed = paints_;
    const SDL_Color c = toSdl(cmd.color);
    SDL_SetTextureColorMod(held->texture.get(), c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(held->texture.get(), c.a);
    const SDL_FRect to{cmd.rect.x, cmd.rect.y, cmd.rect.w, cmd.rect.h};
    SDL_RenderCopyF(renderer_, held->texture.get(), nullptr, &to);
    ++stats_.pictureDraws;
}

// Picks the cheaper unblended copy only where it cannot be told from blending. An opaque sprite at
// alpha 255 is copied, the same sprite at alpha 254 is blended, and so is a mirrored one that is
// not turned.
SDL_BlendMode Painter::blendFor(bool opaquePixels, SDL_Color color, bool mirrored,
                                float angle) const {
    // Over an opaque source pixel, blending with alpha 255 gives the source colour exactly, so
    // the unblended copy looks the same. But the software renderer mirrors an upright quad of an
    // unblended texture with an alpha channel through a mask, in three blits: slower than blending.
    const bool unblended = shortcuts_ == Shortcuts::On && opaquePixels && color.a == 255 &&
                           !(mirrored && angle == 0.0f);
    return unblended ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

// Must be called before addQuad(), since queued quads carry no texture of their own. Two opaque
// sprites followed by a translucent one make two batches, although all three use the atlas.
void Painter::useTexture(SDL_Texture* texture, SDL_BlendMode blend) {
    if (texture != batchTexture_ || blend != batchBlend_) {
        flush();
        batchTexture_ = texture;
        batchBlend_ = blend;
    }
}

void Painter::flush() {
    if (!indices_.empty()) {
        // One texture serves both kinds of batch; each draw takes the mode it was queued with.
        SDL_SetTextureBlendMode(batchTexture_, batchBlend_);
        if (batchBlend_ == SDL_BLENDMODE_NONE)
            stats_.unblendedQuads += static_cast<int>(indices_.size()) / 6;
        SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(),
                           static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
        ++stats_.geometryCalls;
    }
    vertices_.clear();
    indices_.clear();
}

// Queues one rectangle for the current batch. The angle is in degrees, and the pivot is passed in
// so that the pieces of a panel can turn around a common centre. Rects without area are dropped,
// which also covers the empty middle of a small nine-slice.
void Painter::addQuad(const engine::Rect& dst, float u0, float v0, float u1, float v1,
                      SDL_Color color, float angle, float cx, float cy) {
    if (dst.w <= 0 || dst.h <= 0) return;
    SDL_FPoint corners[4] = {{dst.x, dst.y},
                             {dst.x + dst.w, dst.y},
                             {dst.x + dst.w, dst.y + dst.h},
                             {dst.x, dst.y + dst.h}};
    if (angle != 0.0f) {
        // y points down, so this turns clockwise on screen.
        const float radians = angle * std::numbers::pi_v<float> / 180.0f;
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        for (SDL_FPoint& p : corners) {
            const float dx = p.x - cx;
            const float dy = p.y - cy;
            // At 90 degrees a corner 10 to the right of the pivot lands 10 below it. Both offsets
            // are taken before p is overwritten.
            p = {cx + dx * c - dy * s, cy + dx * s + dy * c};
        }
    }
    const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], color, uv[i]});
    // Two triangles sharing the diagonal. Indices count from the start of the batch, so the second
    // quad gets 4, 5, 6, 4, 6, 7.
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    ++stats_.quads;
}

void Painter::addSprite(const engine::DrawCmd& cmd) {
    const engine::SpriteRegion* region = atlas_.region(cmd.sprite);
    if (region == nullptr || !atlasTexture_ || cmd.color.a <= 0.0f) return;
    const SDL_Color color = toSdl(cmd.color);
    const SDL_BlendMode blend = blendFor(opaqueRegions_[static_cast<std::size_t>(cmd.sprite)],
                                         color, cmd.flipX || cmd.flipY, cmd.angle);
    const auto aw = static_cast<float>(atlas_.width);
    const auto ah = static_cast<float>(atlas_.height);
    float u0 = static_cast<float>(region->x) / aw;
    float u1 = static_cast<float>(region->x + region->w) / aw;
    float v0 = static_cast<float>(region->y) / ah;
    float v1 = static_cast<float>(region->y + region->h) / ah;
    // Tried before the batch is touched and before the texture coordinates are swapped, as it
    // refuses flipped sprites anyway. On false the sprite takes the normal queued path.
    if (drawKeptScaled(cmd, u0, v0, u1, v1, color, blend)) return;
    useTexture(atlasTexture_.get(), blend);
    if (cmd.flipX) std::swap(u0, u1);
    if (cmd.flipY) std::swap(v0, v1);
    addQuad(cmd.rect, u0, v0, u1, v1, color, cmd.angle, cmd.rect.x + cmd.rect.w / 2,
            cmd.rect.y + cmd.rect.h / 2);
}

bool Painter::drawKeptScaled(const engine::DrawCmd& cmd, float u0, float v0, float u1, float v1,
                             SDL_Color color, SDL_BlendMode blend) {
    // Mirrored and turned sprites take other paths through SDL; they are left to it.
    if (!keepScaled_ || unscaledW_ <= 0 || cmd.angle != 0.0f || cmd.flipX || cmd.flipY)
        return false;
    // The rect SDL's software renderer makes of the quad: its corner and its size (the far
    // corner less the near one), each cut towards zero.
    const engine::Rect& r = cmd.rect;
    const auto inRange = [](float v) { return std::abs(v) < kFarCoordinate; };  // false for NaN
    if (!inRange(r.x) || !inRange(r.y) || !inRange(r.w) || !inRange(r.h)) return false;
    const SDL_Rect whole{static_cast<int>(r.x), static_cast<int>(r.y),
                         static_cast<int>((r.x + r.w) - r.x), static_cast<int>((r.y + r.h) - r.y)};
    if (whole.w <= 0 || whole.h <= 0) return false;
    // Across the output's edges SDL scales the whole region into a temporary surface and then cuts
    // it, which a kept copy repeats exactly. Inside, it scales straight onto the output, and a
    // copy of the same size drawn one to one gives the same pixels (the same samples) wherever the
    // one-to-one draw blends as the scaling one does: unblended, or blended with a colour or an
    // alpha (both go through SDL's generic blitters). A plain blend one to one takes another
    // blitter, which rounds differently: those sprites are scaled by SDL as before, unless the
    // painter blends into the output itself, with the generic blitters' sums.
    const bool inside = whole.x >= 0 && whole.y >= 0 && whole.x + whole.w <= unscaledW_ &&
                        whole.y + whole.h <= unscaledH_;
    const bool modulated = color.r != 255 || color.g != 255 || color.b != 255 || color.a != 255;
    // Drawn at the art's own size, SDL does not scale a sprite and blends it plainly with that
    // other blitter: the painter leaves it to SDL (a pixel's slack for the size SDL makes of
    // the texture coordinates).
    const engine::SpriteRegion* region = atlas_.region(cmd.sprite);
    const bool ownSize = region != nullptr && std::abs(whole.w - region->w) <= 1 &&
                         std::abs(whole.h - region->h) <= 1;
    const bool intoOutput = output_ != nullptr && blend == SDL_BLENDMODE_BLEND &&
                            (modulated || (inside && !ownSize)) &&
                            SDL_GetRenderTarget(renderer_) == nullptr;
    if (inside && blend != SDL_BLENDMODE_NONE && !modulated && !intoOutput) return false;
    const std::int64_t budget = scaledCopyBudget(unscaledW_, unscaledH_);
    if (static_cast<std::int64_t>(whole.w) * whole.h > budget) return false;
    const SDL_Rect output{0, 0, unscaledW_, unscaledH_};
    SDL_Rect shown;
    if (SDL_IntersectRect(&whole, &output, &shown) == SDL_FALSE) return false;

    flush();
    ScaledCopy* copy = scaledCopy(cmd.sprite, whole.w, whole.h, u0, v0, u1, v1, budget);
    if (copy == nullptr) return false;
    const SDL_Rect from{shown.x - whole.x, shown.y - whole.y, shown.w, shown.h};
    if (intoOutput && blendIntoOutput(*copy, color, from, shown)) {
        ++stats_.quads;
        ++stats_.keptScaledDraws;
        ++stats_.blendedIntoOutput;
        return true;
    }
    SDL_Texture* texture = copy->texture.get();
    SDL_Color mod = color;
    if (blend == SDL_BLENDMODE_NONE && modulated) {
        // An opaque sprite in a steady tint (the sky, shaded stone) is drawn from a copy tinted
        // once: copying it is a plain copy of rows, where tinting is a sum for every pixel.
        if (SDL_Texture* tinted = tintedCopy(*copy, color)) {
            texture = tinted;
            mod = {255, 255, 255, 255};
        }
    }
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureColorMod(texture, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(texture, mod.a);
    SDL_RenderCopy(renderer_, texture, &from, &shown);
    ++stats_.quads;
    ++stats_.keptScaledDraws;
    if (blend == SDL_BLENDMODE_NONE) ++stats_.unblendedQuads;
    return true;
}

SDL_Texture* Painter::tintedCopy(ScaledCopy& copy, SDL_Color color) {
    const auto same = [](SDL_Color a, SDL_Color b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    if (copy.tinted && same(copy.tint, color)) return copy.tinted.get();
    // Made the second paint in a row that asks for the same tint: a tint that changes every
    // frame (the sky at dusk) is left to SDL, which tints as it copies.
    const bool steady = copy.tintAskedAt + 1 == paints_ && same(copy.askedTint, color);
    copy.askedTint = color;
    copy.tintAskedAt = paints_;
    if (!steady) return nullptr;
    const int w = copy.w, h = copy.h;
    const std::int64_t more = copy.tinted ? 0 : static_cast<std::int64_t>(w) * h;
    if (scaledCopyPixels_ + more > scaledCopyBudget(unscaledW_, unscaledH_)) return nullptr;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, copy.texture.get()) != 0) return nullptr;
    const int read =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
    SDL_SetRenderTarget(renderer_, target);
    if (read != 0) return nullptr;
    // As SDL's blitters tint: each channel times the colour's, divided by 255 and cut.
    for (std::uint32_t& p : pixels) {
        const std::uint32_t r = ((p >> 16 & 0xFFu) * color.r) / 255u;
        const std::uint32_t g = ((p >> 8 & 0xFFu) * color.g) / 255u;
        const std::uint32_t b = ((p & 0xFFu) * color.b) / 255u;
        p = (p & 0xFF000000u) | r << 16 | g << 8 | b;
    }
    TexturePtr texture(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h));
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture.get(), nullptr, pixels.data(), w * 4);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeNearest);
    scaledCopyPixels_ += more;
    copy.tinted = std::move(texture);
    copy.tint = color;
    ++stats_.tintedCopiesMade;
    return copy.tinted.get();
}

bool Painter::blendIntoOutput(ScaledCopy& copy, SDL_Color color, const SDL_Rect& from,
                              const SDL_Rect& to) {
    const auto w = static_cast<std::size_t>(copy.w);
    const std::size_t count = w * static_cast<std::size_t>(copy.h);
    const bool ready = copy.premultiplied.size() == count && color.r == copy.premultipliedIn.r &&
                       color.g == copy.premultipliedIn.g && color.b == copy.premultipliedIn.b &&
                       color.a == copy.premultipliedIn.a;
    if (!ready) {
        const std::int64_t more =
            copy.premultiplied.size() == count ? 0 : static_cast<std::int64_t>(count);
        if (scaledCopyPixels_ + more > scaledCopyBudget(unscaledW_, unscaledH_)) return false;
        std::vector<std::uint32_t> pixels(count);
        if (SDL_SetRenderTarget(renderer_, copy.texture.get()) != 0) return false;
        const int read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                              pixels.data(), copy.w * 4);
        SDL_SetRenderTarget(renderer_, nullptr);
        if (read != 0) return false;
        // SDL's generic blitters: each channel tinted (times the colour's, over 255, cut), then,
        // under an alpha short of 255, times that alpha over 255.
        for (std::uint32_t& p : pixels) {
            const std::uint32_t a = ((p >> 24) * color.a) / 255u;
            std::uint32_t r = ((p >> 16 & 0xFFu) * color.r) / 255u;
            std::uint32_t g = ((p >> 8 & 0xFFu) * color.g) / 255u;
            std::uint32_t b = ((p & 0xFFu) * color.b) / 255u;
            if (a < 255u) {
                r = r * a / 255u;
                g = g * a / 255u;
                b = b * a / 255u;
            }
            p = a << 24 | r << 16 | g << 8 | b;
        }
        scaledCopyPixels_ += more;
        copy.premultiplied = std::move(pixels);
        copy.premultipliedIn = color;
    }
    // What SDL has queued is drawn first: the pixels below must be there.
    SDL_RenderFlush(renderer_);
    auto* base = static_cast<std::uint8_t*>(output_->pixels);
    for (int y = 0; y < to.h; ++y) {
        const std::uint32_t* src = copy.premultiplied.data() +
                                   static_cast<std::size_t>(from.y + y) * w +
                                   static_cast<std::size_t>(from.x);
        auto* dst = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(to.y + y) *
                                                                output_->pitch) +
                    to.x;
        for (int x = 0; x < to.w; ++x) {
            const std::uint32_t s = src[x];
            const std::uint32_t a = s >> 24;
            if (a == 0) continue;
            if (a == 255u) {
                dst[x] = s;
                continue;
            }
            // The blend: the source plus what lies below times the rest of the alpha, over 255.
            const std::uint32_t d = dst[x];
            const std::uint32_t rest = 255u - a;
            const std::uint32_t da = a + (rest * (d >> 24)) / 255u;
            const std::uint32_t dr = (s >> 16 & 0xFFu) + (rest * (d >> 16 & 0xFFu)) / 255u;
            const std::uint32_t dg = (s >> 8 & 0xFFu) + (rest * (d >> 8 & 0xFFu)) / 255u;
            const std::uint32_t db = (s & 0xFFu) + (rest * (d & 0xFFu)) / 255u;
            dst[x] = da << 24 | dr << 16 | dg << 8 | db;
        }
    }
    return true;
}

// Eight screens of pixels, with a ceiling of 16,777,216. A 1280x720 output allows 7,372,800;
// 2560x1440 would give 29,491,200 and is held at the ceiling. The 64-bit type keeps the product
// from overflowing an int.
std::int64_t Painter::scaledCopyBudget(int outW, int outH) {
    constexpr std::int64_t kScreens = 8;
    constexpr std::int64_t kMostPixels = 16 << 20;
    return std::min(kMostPixels, kScreens * std::max(0, outW) * std::max(0, outH));
}

Painter::ScaledCopy* Painter::scaledCopy(engine::SpriteId sprite, int w, int h, float u0, float v0,
                                         float u1, float v1, std::int64_t budget) {
    for (ScaledCopy& c : scaledCopies_) {
        if (c.sprite == sprite && c.w == w && c.h == h) {
            c.lastUsed = paints_;
            return &c;
        }
    }
    const std::int64_t pixels = static_cast<std::int64_t>(w) * h;
    while (!scaledCopies_.empty() && scaledCopyPixels_ + pixels > budget) {
        auto oldest = std::min_element(
            scaledCopies_.begin(), scaledCopies_.end(),
            [](const ScaledCopy& a, const ScaledCopy& b) { return a.lastUsed < b.lastUsed; });
        scaledCopyPixels_ -=
            static_cast<std::int64_t>(oldest->w) * oldest->h * (oldest->tinted ? 2 : 1) +
            static_cast<std::int64_t>(oldest->premultiplied.size());
        scaledCopies_.erase(oldest);
    }
    TexturePtr texture(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
    if (!texture) return nullptr;
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeNearest);
    // The same quad SDL would scale into its temporary surface: unblended, untinted.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, texture.get()) != 0) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    const auto fw = static_cast<float>(w);
    const auto fh = static_cast<float>(h);
    const SDL_Vertex corners[4] = {{{0, 0}, white, {u0, v0}},
                                   {{fw, 0}, white, {u1, v0}},
                                   {{fw, fh}, white, {u1, v1}},
                                   {{0, fh}, white, {u0, v1}}};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureBlendMode(atlasTexture_.get(), SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer_, atlasTexture_.get(), corners, 4, order, 6);
    SDL_SetRenderTarget(renderer_, target);
    ++stats_.scaledCopiesMade;
    scaledCopyPixels_ += pixels;
    ScaledCopy made;
    made.sprite = sprite;
    made.w = w;
    made.h = h;
    made.texture = std::move(texture);
    made.lastUsed = paints_;
    scaledCopies_.push_back(std::move(made));
    return &scaledCopies_.back();
}

// Splits a panel into nine quads: the corners keep their scale while the edges and the middle
// stretch. A region without a border is drawn as a plain sprite.
void Painter::addNineSlice(const engine::DrawCmd& cmd, int listHeight) {
    const engine::SpriteRegion* region = atlas_.region(cmd.sprite);
    if (region == nullptr || region->border <= 0) {
        addSprite(cmd);
        return;
    }
    if (!atlasTexture_ || cmd.color.a <= 0.0f) return;
    const SDL_Color color = toSdl(cmd.color);
    useTexture(atlasTexture_.get(), blendFor(opaqueRegions_[static_cast<std::size_t>(cmd.sprite)],
                                             color, cmd.flipX || cmd.flipY, cmd.angle));
    const float corner = nineSliceCorner(*region, cmd.rect, listHeight);
    const float cornerX = std::min(corner, cmd.rect.w / 2);
    const float cornerY = std::min(corner, cmd.rect.h / 2);
    // Source borders stop at half the region, so they cannot cross: a border of 6 in a region 10
    // wide becomes 5, and the middle column is then empty.
    const int bx = std::min(region->border, region->w / 2);
    const int by = std::min(region->border, region->h / 2);

    const engine::Rect& r = cmd.rect;
    // Four edges bound three columns. A panel at x 100 with width 200 and corner 12 has edges at
    // 100, 112, 288 and 300. The texture edges in su and sv pair with these by index.
    const float dx[4] = {r.x, r.x + cornerX, r.x + r.w - cornerX, r.x + r.w};
    const float dy[4] = {r.y, r.y + cornerY, r.y + r.h - cornerY, r.y + r.h};
    const auto aw = static_cast<float>(atlas_.width);
    const auto ah = static_cast<float>(atlas_.height);
    const float su[4] = {static_cast<float>(region->x) / aw,
                         static_cast<float>(region->x + bx) / aw,
                         static_cast<float>(region->x + region->w - bx) / aw,
                         static_cast<float>(region->x + region->w) / aw};
    const float sv[4] = {static_cast<float>(region->y) / ah,
                         static_cast<float>(region->y + by) / ah,
                         static_cast<float>(region->y + region->h - by) / ah,
                         static_cast<float>(region->y + region->h) / ah};
    const float cx = r.x + r.w / 2;
    const float cy = r.y + r.h / 2;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // A mirrored panel takes its columns (rows) from the opposite side, reversed.
            const float u0 = cmd.flipX ? su[3 - col] : su[col];
            // For a flipped column 0, u runs from su[3] to su[2], the region's right border read
            // backwards.
            const float u1 = cmd.flipX ? su[2 - col] : su[col + 1];
            const float v0 = cmd.flipY ? sv[3 - row] : sv[row];
            const float v1 = cmd.flipY ? sv[2 - row] : sv[row + 1];
            // The shared pivot is the panel's centre, so a turned panel stays in one piece.
            addQuad({dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]}, u0, v0, u1,
                    v1, color, cmd.angle, cx, cy);
        }
    }
}

void Painter::addFill(const engine::DrawCmd& cmd) {
    if (fillTexture_ == nullptr || cmd.color.a <= 0.0f) return;
    const SDL_Color color = toSdl(cmd.color);
    useTexture(fillTexture_, blendFor(true, color, false, cmd.angle));
    // Both texture corners are the same point, so the whole quad samples one white texel and shows
    // the plain colour.
    addQuad(cmd.rect, whiteU_, whiteV_, whiteU_, whiteV_, color, cmd.angle,
            cmd.rect.x + cmd.rect.w / 2, cmd.rect.y + cmd.rect.h / 2);
}

// Opens the font twice per size, because the outline width is a property of the open font. A
// failure is not cached, so the next text at this size tries again, but the warning is logged just
// once.
Painter::Fonts* Painter::fonts(int px) {
    if (Fonts* found = fonts_.find(px)) return found;
    Fonts f;
    f.fill.reset(TTF_OpenFont(fontFile(), px));
    f.outline.reset(TTF_OpenFont(fontFile(), px));
    if (!f.fill || !f.outline) {
        if (!fontWarned_) {
            SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "font %s: %s", fontFile(), TTF_GetError());
            fontWarned_ = true;
        }
        return nullptr;
    }
    f.outlinePx = outlinePxFor(px);
    TTF_SetFontOutline(f.outline.get(), f.outlinePx);
    return &fonts_.put(px, std::move(f));
}

// Lays out and rasterises a text once per size and outline choice. The glyphs are white, so colour
// is no part of the key and drawText() tints them later. For "Hi" at 24 pixels the keys are
// "24oHi" and "24-Hi"; the letter or dash also separates the size from a text that starts with
// digits.
Painter::TextBlock* Painter::textBlock(const std::string& text, int px, bool outline) {
    std::string key = std::to_string(px);
    key += outline ? 'o' : '-';
    key += text;
    if (TextBlock* found = texts_.find(key)) return found;
    ++stats_.textCacheMisses;
    Fonts* f = fonts(px);
    if (f == nullptr) return nullptr;
    TextBlock block;
    block.lineSkip = TTF_FontLineSkip(f->fill.get());
    block.fontHeight = TTF_FontHeight(f->fill.get());
    block.outlinePx = outline ? f->outlinePx : 0;
    const SDL_Color white{255, 255, 255, 255};
    for (std::string_view lineText : splitLines(text)) {
        TextLine line;
        // An empty line gets no texture but is still added below, so the lines after it keep their
        // place.
        if (!lineText.empty()) {
            // SDL_ttf needs a terminated string, which a view into the middle of the text is not.
            const std::string s(lineText);
            line.fill =
                textureFrom(renderer_, TTF_RenderUTF8_Blended(f->fill.get(), s.c_str(), white));
            if (line.fill)
                SDL_QueryTexture(line.fill.get(), nullptr, nullptr, &line.fillW, &line.fillH);
            if (outline) {
                line.outline = textureFrom(
                    renderer_, TTF_RenderUTF8_Blended(f->outline.get(), s.c_str(), white));
                if (line.outline) {
                    SDL_QueryTexture(line.outline.get(), nullptr, nullptr, &line.outlineW,
                                     &line.outlineH);
                }
            }
        }
        block.lines.push_back(std::move(line));
    }
    return &texts_.put(key, std::move(block));
}

// Centres the block vertically in the rect and aligns each line by its own width. Positions are
// rounded to whole pixels.
void Painter::drawText(const engine::DrawCmd& cmd) {
    const int px = fontPxFor(cmd.fontPx);
    if (cmd.text.empty() || px < 1 || cmd.color.a <= 0.0f) return;
    TextBlock* block = textBlock(cmd.text, px, cmd.outline);
    if (block == nullptr) return;
    ++stats_.textDraws;

    const int count = static_cast<int>(block->lines.size());
    // The last line counts with its full height, the others with the line distance. Three lines
    // with skip 20 and height 22 make 62; in a rect at y 100 with height 100, top is 119.
    const int blockH = (count - 1) * block->lineSkip + block->fontHeight;
    const int top = static_cast<int>(std::lround(cmd.rect.y + (cmd.rect.h - blockH) / 2.0f));
    const SDL_Color fill = toSdl(cmd.color);
    engine::Color edge = cmd.outlineColor;
    edge.a *= cmd.color.a;  // a fading text fades its outline with it
    const SDL_Color outline = toSdl(edge);
    const int o = block->outlinePx;

    for (int i = 0; i < count; ++i) {
        const TextLine& line = block->lines[static_cast<std::size_t>(i)];
        // Blank or failed lines draw nothing; y comes from the index, so the next line does not
        // move up.
        if (!line.fill) continue;
        // Lines against an edge keep their outline inside the rect too.
        float x = cmd.rect.x + static_cast<float>(o);
        if (cmd.align == engine::TextAlign::Center)
            x = cmd.rect.x + (cmd.rect.w - static_cast<float>(line.fillW)) / 2;
        if (cmd.align == engine::TextAlign::Right)
            x = cmd.rect.x + cmd.rect.w - static_cast<float>(line.fillW + o);
        const int left = static_cast<int>(std::lround(x));
        const int y = top + i * block->lineSkip;
        if (line.outline && outline.a > 0) {
            // The outlined glyphs are larger by the outline on every side.
            SDL_SetTextureColorMod(line.outline.get(), outline.r, outline.g, outline.b);
            SDL_SetTextureAlphaMod(line.outline.get(), outline.a);
            // With the text at x 50 and an outline of 2, the outline starts at 48. It is drawn
            // first so that the fill covers its inside.
            const SDL_Rect dst{left - o, y - o, line.outlineW, line.outlineH};
            SDL_RenderCopy(renderer_, line.outline.get(), nullptr, &dst);
        }
        // The cached texture serves each use of this text, so the tint of an earlier draw has to
        // be replaced.
        SDL_SetTextureColorMod(line.fill.get(), fill.r, fill.g, fill.b);
        SDL_SetTextureAlphaMod(line.fill.get(), fill.a);
        const SDL_Rect dst{left, y, line.fillW, line.fillH};
        SDL_RenderCopy(renderer_, line.fill.get(), nullptr, &dst);
    }
}

}  // namespace platform
