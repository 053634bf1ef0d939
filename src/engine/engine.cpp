#include "engine/engine.hpp"

#include <algorithm>
#include <cmath>

#include "engine/animator.hpp"
#include "engine/render.hpp"
#include "engine/ui.hpp"

namespace engine {

namespace {
constexpr double kStepSlack = 1e-7;

struct Affine {
    float sx = 1, sy = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {p.x * sx + tx, p.y * sy + ty}; }
    Affine then(const Affine& outer) const {  // outer(this(p))
        return {sx * outer.sx, sy * outer.sy, tx * outer.sx + outer.tx, ty * outer.sy + outer.ty};
    }
};

struct UiLayout {
    Rect rect;  // canvas units, y up, before own scale
    Affine toScreen;
};

UiLayout layoutOf(const GameObject& obj, float screenW, float screenH) {
    float scale = screenH / kReferenceHeight;
    const GameObject* parent = obj.parent();
    bool root = obj.getComponent<Canvas>() != nullptr || !parent;
    UiLayout base;
    if (root) {
        base.rect = {0, 0, screenW / scale, kReferenceHeight};
        base.toScreen = {scale, -scale, 0, screenH};
        return base;
    }
    UiLayout p = layoutOf(*parent, screenW, screenH);
    UiLayout out;
    const auto* rt = obj.getComponent<UIRect>();
    out.rect = rt ? rt->canvasRect(p.rect) : p.rect;
    Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
    Vec2 s = obj.localScale();
    float px = out.rect.x + pivot.x * out.rect.w;
    float py = out.rect.y + pivot.y * out.rect.h;
    Affine own{s.x, s.y, px - px * s.x, py - py * s.y};
    out.toScreen = own.then(p.toScreen);
    return out;
}

Rect screenRectOf(const UiLayout& l) {
    Vec2 a = l.toScreen.apply({l.rect.x, l.rect.y});
    Vec2 b = l.toScreen.apply({l.rect.x + l.rect.w, l.rect.y + l.rect.h});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}
}  // namespace

Engine::Engine(Backend& backend, const SpriteAtlas& atlas, Settings& s)
    : settings(s), backend_(backend), atlas_(atlas) {}

Engine::~Engine() {
    scene_.reset();
}

void Engine::registerScene(std::string name, SceneBuilder builder) {
    scenes_.emplace_back(std::move(name), std::move(builder));
}

int Engine::sceneIndex(const std::string& name) const {
    for (std::size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].first == name) return static_cast<int>(i);
    return -1;
}

void Engine::loadScene(const std::string& name) {
    loadScene(sceneIndex(name));
}

void Engine::loadScene(int index) {
    if (index < 0 || index >= static_cast<int>(scenes_.size())) return;
    pendingLoad_ = index;
    if (!scene_) doLoad();
}

void Engine::doLoad() {
    int index = pendingLoad_;
    pendingLoad_ = -1;
    presses_.clear();
    scene_.reset();
    ++sceneGeneration_;
    keyboard.hide();
    scene_ = std::make_unique<Scene>(*this, scenes_[static_cast<std::size_t>(index)].first, index);
    scene_->setBuilding(true);
    scenes_[static_cast<std::size_t>(index)].second(*scene_);
    scene_->runAwakeForAll();
    scene_->runStarts();
}

bool Engine::frame() {
    inFrame_ = true;
    // 1. Input.
    InputFrame raw;
    backend_.pollInput(raw);
    if (inputHook) inputHook(raw);
    input.update(raw);
    if (raw.quit) platform.quit();
    processKeyboard();
    if (scene_) processUi();

    // 2. Time.
    double dt = fixedFrameTime > 0 ? fixedFrameTime : backend_.frameSeconds();
    dt = std::clamp(dt, 0.0, Time::kMaxFrame);
    time.unscaledDeltaTime = static_cast<float>(dt);
    time.deltaTime = static_cast<float>(dt * time.timeScale);
    time.unscaledTime += dt;
    time.time += static_cast<double>(time.deltaTime);

    if (scene_) {
        // 3. Physics: as much simulated time as game time passed. The frame clamp above is what
        // keeps a long frame from spiralling.
        accumulator_ += static_cast<double>(time.deltaTime);
        float frameDelta = time.deltaTime;
        while (accumulator_ + kStepSlack >= Physics::kStep) {
            accumulator_ -= Physics::kStep;
            time.deltaTime = Physics::kStep;
            scene_->runFixedUpdates();
            scene_->physics().step();
            // Whatever was activated since the last frame starts before a contact reaches it.
            scene_->runStarts();
            scene_->physics().dispatchContacts();
        }
        time.deltaTime = frameDelta;
        // 4. Starts, then updates; animators follow the frame's logic.
        scene_->runStarts();
        scene_->runUpdates();
        runAnimators();
        // 5. Routines.
        scene_->resumeRoutines();
        // 6. End of frame.
        scene_->endOfFrame();
        if (pendingLoad_ >= 0) doLoad();
    }

    // 7. Render and sound.
    if (renderEveryFrame) backend_.present(buildDrawList());
    backend_.playAudio(audio.pending);
    audio.pending.clear();
    ++time.frameCount;
    inFrame_ = false;
    return !platform.quitRequested;
}

void Engine::processKeyboard() {
    if (keyboard.active() != keyboardWasActive_) {
        backend_.setTextInput(keyboard.active());
        keyboardWasActive_ = keyboard.active();
    }
    if (!keyboard.active()) return;
    const InputFrame& f = input.raw();
    if (!f.text.empty()) keyboard.type(f.text);
    if (pressed(f, Key::Backspace)) keyboard.backspace();
    if (pressed(f, Key::Enter)) keyboard.submit();
    if (pressed(f, Key::Escape)) keyboard.cancel();
    if (!keyboard.active()) {
        backend_.setTextInput(false);
        keyboardWasActive_ = false;
    }
}

void Engine::runAnimators() {
    const auto& objs = scene_->worldObjects();
    std::size_t n = objs.size();
    for (std::size_t i = 0; i < n; ++i) {
        GameObject* o = objs[i];
        if (!o->has(GameObject::kAnimates) || !o->live()) continue;
        if (auto* a = o->getComponent<Animator>())
            a->advance(a->unscaledTime ? time.unscaledDeltaTime : time.deltaTime);
    }
}

void Engine::collectUi(std::vector<GameObject*>& out) const {
    std::vector<std::pair<int, GameObject*>> canvases;
    for (auto* o : scene_->worldObjects()) {
        if (!o->has(GameObject::kCanvas) || !o->live()) continue;
        auto* c = o->getComponent<Canvas>();
        if (!c) continue;
        bool nested = false;
        for (auto* p = o->parent(); p; p = p->parent())
            if (p->getComponent<Canvas>()) nested = true;
        if (!nested) canvases.emplace_back(c->sortingOrder, o);
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](auto& a, auto& b) { return a.first < b.first; });
    auto walk = [&](auto&& self, GameObject* o) -> void {
        out.push_back(o);
        for (std::size_t i = 0; i < o->children().size(); ++i) {
            GameObject* ch = o->children()[i];
            if (ch->activeSelf()) self(self, ch);
        }
    };
    for (auto& [order, c] : canvases) walk(walk, c);
}

Rect Engine::uiScreenRect(const GameObject& obj) const {
    return screenRectOf(
        layoutOf(obj, static_cast<float>(screenWidth()), static_cast<float>(screenHeight())));
}

std::vector<GameObject*> Engine::uiHitAll(Vec2 s) const {
    std::vector<GameObject*> hits;
    if (!scene_) return hits;
    std::vector<GameObject*> ui;
    collectUi(ui);
    for (auto it = ui.rbegin(); it != ui.rend(); ++it) {
        GameObject* o = *it;
        bool target = false;
        if (auto* img = o->getComponent<Image>()) target = img->enabled && img->raycastTarget;
        if (auto* t = o->getComponent<Text>()) target = target || t->raycastTarget;
        if (!target) continue;
        if (uiScreenRect(*o).contains(s.x, s.y)) hits.push_back(o);
    }
    return hits;
}

GameObject* Engine::uiHit(Vec2 s) const {
    auto all = uiHitAll(s);
    return all.empty() ? nullptr : all.front();
}

namespace {
Button* buttonAt(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent()) {
        if (auto* b = o->getComponent<Button>()) return b->interactable ? b : nullptr;
        if (o->getComponent<Canvas>()) break;
    }
    return nullptr;
}
}  // namespace

void Engine::processUi() {
    // Joysticks take the touches that begin on them.
    std::vector<Joystick*> sticks;
    for (auto* o : scene_->worldObjects())
        if (o->has(GameObject::kSteers) && o->live())
            if (auto* j = o->getComponent<Joystick>()) sticks.push_back(j);

    for (const Touch& t : input.touches()) {
        if (t.phase == TouchPhase::Began) {
            GameObject* hit = uiHit(t.position);
            if (!hit) continue;
            input.markOverUI(t.fingerId);
            for (Joystick* j : sticks)
                if (j->touchId < 0 && j->steering() &&
                    (hit == &j->gameObject() || hit->parent() == &j->gameObject()))
                    j->touchId = t.fingerId;
            if (Button* b = buttonAt(hit)) {
                b->pressed = true;
                presses_.push_back({t.fingerId, &b->gameObject()});
                if (b->onPress) b->onPress();
            }
        } else if (t.phase == TouchPhase::Ended) {
            for (std::size_t i = 0; i < presses_.size();) {
                if (presses_[i].finger != t.fingerId) {
                    ++i;
                    continue;
                }
                GameObject* obj = presses_[i].button;
                presses_.erase(presses_.begin() + static_cast<long>(i));
                if (!scene_->alive(obj)) continue;
                Button* b = obj->getComponent<Button>();
                if (!b) continue;
                b->pressed = false;
                if (b->onRelease) b->onRelease();
                if (!obj->live()) continue;
                GameObject* hit = uiHit(t.position);
                if (hit && buttonAt(hit) == b && b->onClick) b->onClick();
            }
        }
    }

    Vec2 keys = input.keyAxes();
    for (Joystick* j : sticks) {
        if (!j->steering()) {
            j->release();
            continue;
        }
        Vec2 axes{};
        Rect r = uiScreenRect(j->gameObject());
        float radius = std::max(1.0f, r.w * 0.5f);
        const Touch* t = j->touchId >= 0 ? input.touch(j->touchId) : nullptr;
        if (t && t->phase != TouchPhase::Ended) {
            Vec2 d{(t->position.x - (r.x + r.w * 0.5f)) / radius,
                   -(t->position.y - (r.y + r.h * 0.5f)) / radius};
            float len = std::sqrt(d.x * d.x + d.y * d.y);
            if (len > 1) d = d * (1.0f / len);
            axes = d;
        } else {
            j->touchId = -1;
            axes = keys;
        }
        if (input.scriptedAxes) axes = *input.scriptedAxes;
        j->horizontal = std::clamp(axes.x, -1.0f, 1.0f);
        j->vertical = std::clamp(axes.y, -1.0f, 1.0f);
        if (j->knob && scene_->alive(j->knob))
            if (auto* kr = j->knob->getComponent<UIRect>()) {
                float canvasRadius =
                    radius / (static_cast<float>(screenHeight()) / kReferenceHeight);
                kr->anchoredPosition = {j->horizontal * canvasRadius, j->vertical * canvasRadius};
            }
    }
}

bool Engine::openUrl(const std::string& url) {
    if (!Platform::allowedUrl(url)) return false;
    return backend_.openUrl(url);
}

DrawList Engine::buildDrawList() const {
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
        Vec3 c = camObj->position();
        float left = c.x - W * 0.5f / ppu;
        float top = c.y + H * 0.5f / ppu;
        struct Item {
            int order;
            float z;
            std::uint64_t id;
            DrawCmd cmd;
        };
        std::vector<Item> items;
        for (auto* o : scene_->worldObjects()) {
            if (!o->live()) continue;
            auto* sr = o->getComponent<SpriteRenderer>();
            auto* tm = o->getComponent<TextMesh>();
            if (!sr && !tm) continue;
            Vec3 p = o->position();
            Vec2 s = o->lossyScale();
            if (sr && sr->enabled) {
                const SpriteRegion* reg = atlas_.region(sr->sprite);
                if (reg) {
                    // The art's own density; ppu (the camera's) maps world to screen below.
                    float artPpu = reg->pixelsPerUnit > 0 ? reg->pixelsPerUnit : kPixelsPerUnit;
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
                        items.push_back({sr->sortingOrder, p.z, o->id(), std::move(d)});
                    }
                }
            }
            if (tm && !tm->text.empty()) {
                DrawCmd d;
                d.kind = DrawKind::Text;
                d.text = tm->text;
                d.fontPx = tm->characterSize * ppu;
                float tx = (p.x + tm->offset.x - left) * ppu;
                float ty = (top - (p.y + tm->offset.y)) * ppu;
                d.rect = {tx - 4 * d.fontPx, ty - d.fontPx, 8 * d.fontPx, 2 * d.fontPx};
                d.color = tm->color;
                items.push_back({tm->sortingOrder, p.z, o->id(), std::move(d)});
            }
        }
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            if (a.order != b.order) return a.order < b.order;
            if (a.z != b.z) return a.z > b.z;  // farther first
            return a.id < b.id;
        });
        list.cmds.reserve(items.size() + 64);
        for (auto& it : items)
            if (it.order < kOverlaySortingOrder) list.cmds.push_back(std::move(it.cmd));
        for (auto& it : items)
            if (it.order >= kOverlaySortingOrder) overlay.push_back(std::move(it.cmd));
    }

    // UI.
    std::vector<GameObject*> ui;
    collectUi(ui);
    float uiScale = H / kReferenceHeight;
    for (GameObject* o : ui) {
        auto* img = o->getComponent<Image>();
        auto* txt = o->getComponent<Text>();
        if (!img && !txt) continue;
        UiLayout l = layoutOf(*o, W, H);
        Rect r = screenRectOf(l);
        if (img && img->enabled) {
            DrawCmd d;
            const SpriteRegion* reg = atlas_.region(img->sprite);
            d.kind =
                !reg ? DrawKind::Fill : (img->nineSlice ? DrawKind::NineSlice : DrawKind::Sprite);
            d.sprite = img->sprite;
            d.rect = r;
            if (img->fillAmount < 1.0f) d.rect.w = r.w * std::max(0.0f, img->fillAmount);
            if (reg && img->preserveAspect && reg->h > 0) {
                float aspect = static_cast<float>(reg->w) / static_cast<float>(reg->h);
                float w = std::min(r.w, r.h * aspect);
                float h = w / aspect;
                d.rect = {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
            }
            d.color = img->color;
            if (auto* b = o->getComponent<Button>(); b && b->pressed)
                d.color = {d.color.r * 0.75f, d.color.g * 0.75f, d.color.b * 0.75f, d.color.a};
            if (d.rect.w > 0 && d.rect.h > 0) list.cmds.push_back(std::move(d));
        }
        if (txt && !txt->text.empty()) {
            DrawCmd d;
            d.kind = DrawKind::Text;
            d.text = txt->text;
            d.rect = r;
            d.fontPx = txt->fontSize * std::abs(l.toScreen.sy);
            d.color = txt->color;
            d.align = txt->align;
            d.outline = txt->outline;
            list.cmds.push_back(std::move(d));
        }
    }

    for (auto& cmd : overlay) list.cmds.push_back(std::move(cmd));

    // The desktop text field of the on-screen keyboard.
    if (keyboard.active()) {
        DrawCmd shade;
        shade.kind = DrawKind::Fill;
        shade.rect = {0, 0, W, H};
        shade.color = {0, 0, 0, 0.45f};
        list.cmds.push_back(shade);
        DrawCmd field;
        field.kind = DrawKind::Fill;
        field.rect = {W * 0.15f, H * 0.12f, W * 0.7f, 70 * uiScale};
        field.color = {0.96f, 0.94f, 0.88f, 1};
        list.cmds.push_back(field);
        DrawCmd text;
        text.kind = DrawKind::Text;
        text.text = keyboard.text() + ((time.frameCount / 30) % 2 == 0 ? "|" : " ");
        text.rect = {field.rect.x + 16 * uiScale, field.rect.y, field.rect.w - 32 * uiScale,
                     field.rect.h};
        text.fontPx = 36 * uiScale;
        text.align = TextAlign::Left;
        text.color = {0.1f, 0.08f, 0.05f, 1};
        text.outline = false;
        list.cmds.push_back(text);
        DrawCmd hint;
        hint.kind = DrawKind::Text;
        hint.text = "Enter: done     Esc: cancel";
        hint.rect = {field.rect.x, field.rect.y + field.rect.h + 8 * uiScale, field.rect.w,
                     40 * uiScale};
        hint.fontPx = 26 * uiScale;
        hint.color = Color::white();
        list.cmds.push_back(hint);
    }
    return list;
}

}  // namespace engine
