// The frame as a list of draw commands: world sprites and texts through the main camera, then
// the UI.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/engine.hpp"
#include "engine/render.hpp"
#include "engine/ui.hpp"
#include "engine/ui_layout.hpp"

namespace engine {

namespace {
// How a button that takes no presses looks: grey and dimmed.
Color disabledLook(Color c) {
    float grey = (0.299f * c.r + 0.587f * c.g + 0.114f * c.b) * 0.55f;
    return {grey, grey, grey, c.a * 0.6f};
}

bool disabledButton(const GameObject& o) {
    const auto* b = o.getComponent<Button>();
    return b && !b->interactable;
}

// Under (or on) a button that takes no presses.
bool underDisabledButton(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (disabledButton(*p)) return true;
    return false;
}

// The command's text and size: the text fitted into the command's rect.
void fitInto(DrawCmd& d, const std::string& text, TextFitter& fitter) {
    const FittedText& f = fitter.fit(text, d.fontPx, d.rect.w, d.rect.h, d.outline);
    d.text = f.text;
    d.fontPx = f.fontPx;
}

// Images and texts of the UI objects, in the order given (each parent before its children).
void drawUi(const std::vector<GameObject*>& ui, const SpriteAtlas& atlas, const Pictures& pictures,
            TextFitter& fitter, float W, float H, std::vector<DrawCmd>& cmds) {
    // The objects above the one at hand, with their layouts and whether they are on or under a
    // button that takes no presses, so that each is worked out once.
    struct Above {
        const GameObject* obj;
        UiLayout layout;
        bool disabled;
    };
    std::vector<Above> above;
    for (GameObject* o : ui) {
        while (!above.empty() && above.back().obj != o->parent()) above.pop_back();
        const bool known = !above.empty();
        UiLayout l =
            isLayoutRoot(*o) || !known ? layoutOf(*o, W, H) : layoutUnder(*o, above.back().layout);
        const bool disabled =
            known ? above.back().disabled || disabledButton(*o) : underDisabledButton(*o);
        above.push_back({o, l, disabled});
        auto* img = o->getComponent<Image>();
        auto* txt = o->getComponent<Text>();
        if (!img && !txt) continue;
        Rect r = screenRectOf(l);
        if (img && img->enabled) {
            DrawCmd d;
            const Picture* pic = img->picture ? pictures.find(img->picture) : nullptr;
            const SpriteRegion* reg = pic ? nullptr : atlas.region(img->sprite);
            d.kind = pic    ? DrawKind::Picture
                     : !reg ? DrawKind::Fill
                            : (img->nineSlice ? DrawKind::NineSlice : DrawKind::Sprite);
            d.sprite = pic ? kNoSprite : img->sprite;
            if (pic) {
                d.pictureId = img->picture;
                d.picture = pic;
            }
            d.rect = r;
            if (img->fillAmount < 1.0f) d.rect.w = r.w * std::max(0.0f, img->fillAmount);
            int srcW = pic ? pic->width : reg ? reg->w : 0;
            int srcH = pic ? pic->height : reg ? reg->h : 0;
            if (srcW > 0 && img->preserveAspect && srcH > 0) {
                float aspect = static_cast<float>(srcW) / static_cast<float>(srcH);
                float w = std::min(r.w, r.h * aspect);
                float h = w / aspect;
                d.rect = {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
            }
            d.color = img->color;
            if (auto* b = o->getComponent<Button>(); b && b->pressed)
                d.color = {d.color.r * 0.75f, d.color.g * 0.75f, d.color.b * 0.75f, d.color.a};
            // The button's frame and the icons on it alike.
            if (disabled) d.color = disabledLook(d.color);
            if (d.rect.w > 0 && d.rect.h > 0) cmds.push_back(std::move(d));
        }
        if (txt && txt->enabled && !txt->text.empty()) {
            DrawCmd d;
            d.kind = DrawKind::Text;
            d.rect = r;
            d.fontPx = txt->fontSize * std::abs(l.toScreen.sy);
            d.color = txt->color;
            if (disabled) d.color = disabledLook(d.color);
            d.align = txt->align;
            d.outline = txt->outline;
            if (txt->fit != TextFit::None)
                fitInto(d, txt->text, fitter);
            else
                d.text = txt->text;
            cmds.push_back(std::move(d));
        }
    }
}
}  // namespace

DrawList Engine::buildDrawList(WorldWalk walk) const {
    DrawList list;
    std::vector<DrawCmd> overlay;  // world sprites drawn over the UI
    list.width = screenWidth();
    list.height = screenHeight();
    if (!scene_) return list;
    auto W = static_cast<float>(list.width);
    auto H = static_cast<float>(list.height);

    // World.
    GameObject* camObj = scene_->mainCamera();
    Camera* cam = camObj ? camObj->getComponent<Camera>() : nullptr;
    if (cam) {
        list.clear = cam->background;
        float ppu = cam->pixelsPerWorldUnit();
        Rect view = cam->worldView();
        float left = view.x;
        float top = view.y + view.h;
        Vec2 c{view.x + view.w * 0.5f, view.y + view.h * 0.5f};  // the view's middle
        // Sorted as small keys; the commands (some holding text) move once, in order.
        struct Key {
            int order;
            float z;
            std::uint64_t id;
            std::uint32_t index;
        };
        std::vector<Key> keys;
        std::vector<DrawCmd> cmds;
        // As many as the last frame kept, so that the lists grow once.
        keys.reserve(worldCmds_);
        cmds.reserve(worldCmds_);
        auto add = [&](int order, float z, std::uint64_t id, DrawCmd&& d) {
            keys.push_back({order, z, id, static_cast<std::uint32_t>(cmds.size())});
            cmds.push_back(std::move(d));
        };
        // Anything farther from the view than the largest sprite could reach at its scale is
        // skipped before its components are looked up: most of the terrain, most frames.
        float halfW = W * 0.5f / ppu, halfH = H * 0.5f / ppu;
        float reach = largestSprite_ + 1.0f;
        auto visit = [&](GameObject* o) {
            Vec3 p = o->position();
            Vec2 s = o->lossyScale();
            float r = reach * std::max(std::abs(s.x), std::abs(s.y));
            if (std::abs(p.x - c.x) > halfW + r || std::abs(p.y - c.y) > halfH + r || !o->live())
                return;
            auto* sr = o->getComponent<SpriteRenderer>();
            auto* tm = o->getComponent<TextMesh>();
            if (sr && sr->enabled) {
                const SpriteRegion* reg = atlas_.region(sr->sprite);
                if (reg) {
                    // The art's own density; ppu (the camera's) maps world to screen below.
                    float artPpu = pixelsPerUnitOf(*reg);
                    float w = reg->w / artPpu * std::abs(s.x);
                    float h = reg->h / artPpu * std::abs(s.y);
                    bool fx = (s.x < 0) != sr->flipX;
                    bool fy = s.y < 0;
                    float pvx = fx ? 1 - reg->pivotX : reg->pivotX;
                    float pvy = fy ? 1 - reg->pivotY : reg->pivotY;
                    float wl = p.x - pvx * w;
                    float wb = p.y - pvy * h;
                    // Snapped to whole pixels so that neighbouring blocks leave no seams.
                    float x0 = std::round((wl - left) * ppu),
                          x1 = std::round((wl + w - left) * ppu);
                    float y0 = std::round((top - (wb + h)) * ppu),
                          y1 = std::round((top - wb) * ppu);
                    Rect r{x0, y0, x1 - x0, y1 - y0};
                    if (r.x < W && r.y < H && r.x + r.w > 0 && r.y + r.h > 0) {
                        DrawCmd d;
                        d.kind = DrawKind::Sprite;
                        d.sprite = sr->sprite;
                        d.rect = r;
                        d.color = sr->color;
                        d.flipX = fx;
                        d.flipY = fy;
                        d.angle = -o->rotation();
                        add(sr->sortingOrder, p.z, o->id(), std::move(d));
                    }
                }
            }
            if (tm && !tm->text.empty()) {
                DrawCmd d;
                d.kind = DrawKind::Text;
                d.fontPx = tm->characterSize * ppu;
                float tx = (p.x + tm->offset.x - left) * ppu;
                float ty = (top - (p.y + tm->offset.y)) * ppu;
                if (tm->box.x > 0 && tm->box.y > 0) {
                    float bw = tm->box.x * ppu, bh = tm->box.y * ppu;
                    d.rect = {tx - bw * 0.5f, ty - bh * 0.5f, bw, bh};
                    fitInto(d, tm->text, textFitter_);
                } else {
                    d.rect = {tx - 4 * d.fontPx, ty - d.fontPx, 8 * d.fontPx, 2 * d.fontPx};
                    d.text = tm->text;
                }
                d.color = tm->color;
                add(tm->sortingOrder, p.z, o->id(), std::move(d));
            }
        };
        if (walk == WorldWalk::Everything) {
            for (auto* o : scene_->withTrait(GameObject::kRenders)) visit(o);
        } else {
            // Only the buckets of positions that pass the test above for a bucketed object.
            DrawGrid& grid = scene_->drawGrid();
            grid.settle();
            float r = reach * DrawGrid::kLargestScale;
            grid.visit(c.x - halfW - r, c.y - halfH - r, c.x + halfW + r, c.y + halfH + r, visit);
        }
        worldCmds_ = keys.size();
        std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
            if (a.order != b.order) return a.order < b.order;
            if (a.z != b.z) return a.z > b.z;  // farther first
            if (a.id != b.id) return a.id < b.id;
            return a.index < b.index;  // a sprite before its own object's text
        });
        list.cmds.reserve(keys.size() + 64);
        for (const Key& k : keys) {
            DrawCmd& d = cmds[k.index];
            if (k.order < kOverlaySortingOrder)
                list.cmds.push_back(std::move(d));
            else
                overlay.push_back(std::move(d));
        }
    }

    // The scene's UI, world sprites meant to be over it, then the engine's overlay.
    std::vector<GameObject*> ui;
    collectUi(*scene_, ui);
    // An image and a text at most for each, so that the list grows once.
    list.cmds.reserve(list.cmds.size() + 2 * ui.size() + overlay.size());
    drawUi(ui, atlas_, pictures_, textFitter_, W, H, list.cmds);
    for (auto& cmd : overlay) list.cmds.push_back(std::move(cmd));
    if (overlay_) {
        ui.clear();
        collectUi(*overlay_, ui);
        drawUi(ui, atlas_, pictures_, textFitter_, W, H, list.cmds);
    }
    return list;
}

}  // namespace engine
