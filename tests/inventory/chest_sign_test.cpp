// Chests keep 14 slots and spill them when broken; signs take their line from the keyboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/touch_world.hpp"
#include "engine/render.hpp"
#include "engine/ui.hpp"
#include "inventory/chest.hpp"
#include "inventory/sign.hpp"

using touch_support::at;
using touch_support::cloneOf;
using touch_support::itemOf;
using touch_support::TouchWorld;
namespace kind = game::kind;

namespace {

// Tests that place a block put it one cell right of TouchWorld::kColumn, level with kRow. at()
// turns cells into world units, so at(1) also serves as the step to a neighbouring cell.
const float kX = at(TouchWorld::kColumn + 1);
const float kY = at(TouchWorld::kRow);

// Writes the three arrays together, because a slot's name, index and count describe one item.
// Nothing on screen follows until LoadItems runs; slot and k are used as raw indexes, so both must
// be in range.
void fill(game::chest& c, int slot, int k, int count) {
    auto i = static_cast<std::size_t>(slot);
    c.itemName[i] = std::string(game::kMaterials[k].name);
    c.itemIndex[i] = k;
    c.itemValue[i] = count;
}

// An empty slot has no name and both numbers at 0. The slot number is streamed so that a failure
// says which one kept something.
void expectEmpty(const game::chest& c) {
    for (std::size_t i = 0; i < game::chest::kSlots; ++i) {
        EXPECT_TRUE(c.itemName[i].empty()) << i;
        EXPECT_EQ(c.itemValue[i], 0) << i;
        EXPECT_EQ(c.itemIndex[i], 0) << i;
    }
}

// Slot buttons as the chest panel has them: child 0 the icon, child 1 the count.
std::vector<engine::GameObject*> slotButtons(TouchWorld& w, int n) {
    std::vector<engine::GameObject*> out;
    engine::GameObject& panel = w.h.scene().create("testChestPanel");
    for (int i = 0; i < n; ++i) {
        auto& b = w.h.scene().create("slot" + std::to_string(i), &panel);
        // The icon has to be created before the count: iconOf and countOf find them by child
        // position, not by name.
        w.h.scene().create("icon", &b).addComponent<engine::Image>();
        // The label starts as "junk", so a LoadItems that skipped empty slots would be caught when
        // the test expects "".
        w.h.scene().create("count", &b).addComponent<engine::Text>("junk", 20.0f);
        out.push_back(&b);
    }
    return out;
}

engine::Image& iconOf(engine::GameObject* b) {
    return *b->child(0)->getComponent<engine::Image>();
}
engine::Text& countOf(engine::GameObject* b) {
    return *b->child(1)->getComponent<engine::Text>();
}

// Places the sign by touch, as a player would, with wool in the cell below it. On return the sign
// is waiting for typed text, so callers type straight away without opening the keyboard.
game::sign& placeSign(TouchWorld& w) {
    w.put(kind::wool, kX, kY - at(1));
    w.select(kind::sign);
    w.touch(kX, kY);
    auto* obj = w.inCell(cloneOf(kind::sign), kX, kY);
    EXPECT_NE(obj, nullptr);
    return *obj->getComponent<game::sign>();
}

std::string shown(game::sign& s) {
    return s.shownText() ? s.shownText()->text : "<none>";
}

}  // namespace

TEST(Chest, BreakingSpillsEveryUnit) {
    TouchWorld w;
    auto& obj = w.put(kind::chest, kX, kY);
    // One frame lets the chest start before it is filled, so nothing done at its start can touch
    // the contents under test.
    w.h.frames(1);
    auto& c = *obj.getComponent<game::chest>();
    fill(c, 0, kind::wood, 3);
    fill(c, 7, kind::stone, 1);
    int before = w.drops();
    c.OnDestroyDropItems();
    // Each unit drops as an item of its own: 3 wood and 1 stone make 4, not one item per slot.
    EXPECT_EQ(w.drops(), before + 4);
    EXPECT_EQ(w.count(itemOf(kind::wood)), 3);
    EXPECT_EQ(w.count(itemOf(kind::stone)), 1);
    for (auto* item : w.named(itemOf(kind::wood))) {
        EXPECT_FLOAT_EQ(item->position().x, kX);
        EXPECT_FLOAT_EQ(item->position().y, kY);
        EXPECT_EQ(item->parent(), nullptr);
    }
    expectEmpty(c);
    // Spilled once: a second call has nothing left.
    c.OnDestroyDropItems();
    EXPECT_EQ(w.drops(), before + 4);
}

TEST(Chest, EmptyChestSpillsNothing) {
    TouchWorld w;
    auto& obj = w.put(kind::chest, kX, kY);
    w.h.frames(1);
    int before = w.drops();
    obj.getComponent<game::chest>()->OnDestroyDropItems();
    EXPECT_EQ(w.drops(), before);
    // Broken by touch: only the chest's own item comes out.
    w.touch(kX, kY);
    EXPECT_EQ(w.drops(), before + 1);
    EXPECT_EQ(w.count(itemOf(kind::chest)), 1);
}

TEST(Chest, FirstChestOfANewGameStartsEmpty) {
    // The camp's plain chest is the first to start in a new game: it is the one emptied, and the
    // stocked chest beside it, started after it, keeps its contents.
    {
        TouchWorld w;
        EXPECT_TRUE(w.d->createdChestStuff);
        auto chests = w.named(cloneOf(kind::chest));
        ASSERT_EQ(chests.size(), 2u);
        int stocked = 0;
        for (auto* c : chests)
            for (const auto& name : c->getComponent<game::chest>()->itemName)
                if (!name.empty()) ++stocked;
        // The two chests have 28 slots between them; 14 filled ones are one chest's worth, which
        // fits one emptied chest and one left stocked.
        EXPECT_EQ(stocked, 14);
        // A chest made later keeps what it was made with.
        auto& later = w.h.scene().instantiate(*w.d->blocks[kind::chest], {kX, kY, 0},
                                              w.d->blocksFolder);
        // The slot is filled before the chest is made active, so its start in the next frame meets
        // a chest that already holds something. Filling it afterwards would prove nothing about
        // the start.
        fill(*later.getComponent<game::chest>(), 2, kind::gold, 5);
        later.setActive(true);
        w.h.frames(1);
        EXPECT_EQ(later.getComponent<game::chest>()->itemValue[2], 5);
    }
    // A stored game resets no chest: every chest keeps what it holds.
    testing_support::GameHarness h;
    // The save has to be in the settings before the scene loads, since that is what makes this a
    // stored game.
    h.settings().setString("save1", "12,3;");
    h.load("Staza1");
    h.frames(2);
    auto* d = game::display::of(h.scene());
    EXPECT_FALSE(d->createdChestStuff);
    auto& a = h.scene().instantiate(*d->blocks[kind::chest], {kX, kY, 0}, d->blocksFolder);
    fill(*a.getComponent<game::chest>(), 2, kind::gold, 5);
    a.setActive(true);
    h.frames(1);
    // Checked again once a chest has started: the flag stays false, so no chest was treated as the
    // first of a new game.
    EXPECT_FALSE(d->createdChestStuff);
    EXPECT_EQ(a.getComponent<game::chest>()->itemValue[2], 5);
}

TEST(Chest, LoadItemsShowsTheSlots) {
    TouchWorld w;
    auto& obj = w.put(kind::chest, kX, kY);
    w.h.frames(1);
    auto& c = *obj.getComponent<game::chest>();
    const auto buttons = slotButtons(w, game::chest::kSlots);
    // Buttons and slots share an index, so buttons[4] has to show slot 4.
    c.buttons.assign(buttons.begin(), buttons.end());
    c.resetItems();
    c.LoadItems();
    for (engine::GameObject* b : c.buttons) {
        EXPECT_EQ(iconOf(b).sprite, w.d->blankTrans);
        EXPECT_EQ(countOf(b).text, "");
    }
    fill(c, 4, kind::diamond, 12);
    // The first LoadItems ran before slot 4 was filled, so a second is needed to show it. Slot 3
    // is checked too, to see that the count lands on one button only.
    c.LoadItems();
    EXPECT_EQ(iconOf(c.buttons[4]).sprite,
              w.d->items[kind::diamond]->getComponent<engine::SpriteRenderer>()->sprite);
    EXPECT_EQ(countOf(c.buttons[4]).text, "12");
    EXPECT_EQ(countOf(c.buttons[3]).text, "");
}

TEST(Sign, PlacedSignWaitsForTheKeyboard) {
    TouchWorld w;
    auto& s = placeSign(w);
    EXPECT_EQ(shown(s), "");
    w.h.engine().keyboard.type("Home");
    w.h.frames(5);
    // Still typing: nothing shows yet.
    EXPECT_EQ(shown(s), "");
    // A sign holds its key for as long as it is being typed on; once the keyboard closes, the key
    // is null.
    EXPECT_NE(s.key, nullptr);
}

TEST(Sign, ALongLineStaysOnTheBoardInFrontOfTheCharacter) {
    TouchWorld w;
    auto& s = placeSign(w);
    const std::string line = "Home sweet home 2026";  // the longest line a sign takes
    w.h.engine().keyboard.type(line);
    w.h.engine().keyboard.submit();
    w.h.frames(3);
    ASSERT_EQ(shown(s), line);
    auto* cam = w.h.scene().mainCamera()->getComponent<engine::Camera>();
    // The draw list is in screen pixels, so world lengths are multiplied by ppu and the sign's
    // middle is projected before comparing.
    const float ppu = cam->pixelsPerWorldUnit();
    const engine::Vec2 centre = cam->worldToScreen(
        {s.gameObject().position().x, s.gameObject().position().y});
    bool drawn = false;
    // Positions in the draw list, -1 for not found. A later command is painted over an earlier
    // one, so the order can be read from the two numbers.
    int signAt = -1, characterAt = -1;
    const auto list = w.h.engine().buildDrawList();
    const engine::SpriteId body =
        w.s->gameObject().getComponent<engine::SpriteRenderer>()->sprite;
    for (std::size_t i = 0; i < list.cmds.size(); ++i) {
        const auto& c = list.cmds[i];
        if (c.kind == engine::DrawKind::Sprite && c.sprite == body) characterAt = static_cast<int>(i);
        if (c.kind != engine::DrawKind::Text) continue;
        // The board may break the line between words, so breaks are turned back into spaces before
        // comparing it with what was typed.
        std::string flat = c.text;
        for (char& ch : flat)
            if (ch == '\n') ch = ' ';
        if (flat != line) continue;
        drawn = true;
        signAt = static_cast<int>(i);
        // Within a board of about a cell and a fifth either side of the sign's middle.
        EXPECT_LE(c.rect.w, 2.0f * ppu);
        EXPECT_NEAR(c.rect.x + c.rect.w / 2, centre.x, 0.2f * ppu);
        // One break means two lines, and their font heights together must fit the rectangle; the
        // extra 1% allows for rounding.
        const int lines = 1 + static_cast<int>(std::count(c.text.begin(), c.text.end(), '\n'));
        EXPECT_LE(static_cast<float>(lines) * c.fontPx, c.rect.h * 1.01f);
    }
    EXPECT_TRUE(drawn);
    // Without this, a character missing from the list would leave -1 and the comparison below
    // would pass for any sign.
    ASSERT_GE(characterAt, 0);
    EXPECT_GT(signAt, characterAt) << "drawn after, so over, the character";
}

TEST(Sign, ClosingTheKeyboardAnyWayKeepsTheText) {
    struct Case {
        const char* label;
        void (engine::TextKeyboard::*close)();
    };
    const Case cases[] = {
        {"done", &engine::TextKeyboard::submit},
        {"cancelled", &engine::TextKeyboard::cancel},
        {"lost focus", &engine::TextKeyboard::loseFocus},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case needs a new world, because a sign's line can no longer change once its
        // keyboard has closed.
        TouchWorld w;
        auto& s = placeSign(w);
        auto& kb = w.h.engine().keyboard;
        kb.type("Pig farm");
        (kb.*c.close)();
        // The sign takes over the text and lets go of its key during a frame, not inside the
        // closing call.
        w.h.frames(1);
        EXPECT_EQ(shown(s), "Pig farm");
        EXPECT_EQ(s.key, nullptr);
        EXPECT_FALSE(kb.active());
        // Fixed from now on.
        kb.open("other", 20);
        kb.type("!");
        kb.submit();
        w.h.frames(1);
        EXPECT_EQ(shown(s), "Pig farm");
        EXPECT_EQ(s.text, "");
    }
}

TEST(Sign, ANewSignTakesTheKeyboardAndTheFirstKeepsItsLine) {
    TouchWorld w;
    auto& first = placeSign(w);
    auto& kb = w.h.engine().keyboard;
    kb.type("Barn");
    w.h.frames(1);
    // On a phone the world stays touchable above the keyboard: a second sign is placed while the
    // first is still typing, and opens the keyboard as placing does.
    auto& second = *w.put(kind::sign, kX - at(2), kY).getComponent<game::sign>();
    second.openKeyboard(kb);
    // No frame runs between opening the second keyboard and these checks: the first sign has to be
    // finished within openKeyboard itself, and the second has to begin with blank text.
    EXPECT_EQ(shown(first), "Barn");
    EXPECT_EQ(first.key, nullptr);
    EXPECT_TRUE(kb.active());
    EXPECT_EQ(kb.text(), "");
    kb.type("Farm");
    kb.submit();
    w.h.frames(1);
    EXPECT_EQ(shown(first), "Barn");
    EXPECT_EQ(shown(second), "Farm");
    EXPECT_EQ(second.key, nullptr);
}

TEST(Sign, BrokenWhileTypingClosesTheKeyboard) {
    TouchWorld w;
    auto& s = placeSign(w);
    auto& kb = w.h.engine().keyboard;
    kb.type("Ba");
    w.h.frames(1);
    ASSERT_TRUE(kb.active());
    // The sign goes while its keyboard is still open, so nobody submits or cancels; its removal
    // has to close the keyboard.
    w.h.scene().destroy(s.gameObject());
    w.h.frames(2);
    EXPECT_FALSE(kb.active()) << "no keyboard left open for a sign that is gone";
}

TEST(Sign, ShowsAtMostTwentyCharacters) {
    TouchWorld w;
    auto& s = placeSign(w);
    w.h.engine().keyboard.type("abcdefghijklmnopqrstuvwxy");  // 25
    w.h.engine().keyboard.submit();
    w.h.frames(1);
    // Of the 25 letters typed the first 20 stay, a to t; the rest are cut from the end.
    EXPECT_EQ(shown(s), "abcdefghijklmnopqrst");
}

TEST(Sign, TextStandsOverTheSign) {
    TouchWorld w;
    auto& s = placeSign(w);
    engine::GameObject* line = s.gameObject().child(0);
    ASSERT_NE(line, nullptr);
    auto* tm = line->getComponent<engine::TextMesh>();
    ASSERT_NE(tm, nullptr);
    // Over the block's own picture, and on its cell.
    auto* sr = s.gameObject().getComponent<engine::SpriteRenderer>();
    EXPECT_GT(tm->sortingOrder, sr->sortingOrder);
    EXPECT_NEAR(line->position().x, kX, 0.01f);
    // The height tolerance is wide because the line need not sit on the cell's middle, while
    // sideways it must be centred.
    EXPECT_NEAR(line->position().y, kY, 0.8f);
}

TEST(Sign, ScriptedTypingThroughTheRealKeyboardPath) {
    // Text arrives as typed input of a frame, Enter closes the keyboard.
    TouchWorld w;
    auto& s = placeSign(w);
    // The hook already installed is kept and called first, so replacing it does not cut off the
    // input it supplies.
    auto hook = w.h.engine().inputHook;
    int frame = 0;
    w.h.engine().inputHook = [&](engine::InputFrame& f) {
        if (hook) hook(f);
        if (frame == 0) f.text = "Barn";
        // Enter comes one frame after the text, so the keyboard already holds "Barn" when it
        // closes.
        if (frame == 1) f.keysPressed[static_cast<int>(engine::Key::Enter)] = true;
        ++frame;
    };
    w.h.frames(3);
    EXPECT_EQ(shown(s), "Barn");
}
