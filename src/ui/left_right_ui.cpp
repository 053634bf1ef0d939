/*
 * Steps the stick colour through the numbers 1 to 4 and paints the swatch to match. The stored
 * setting is what both arrows work from: each click reads it afresh, moves it one place, writes it
 * back and repaints, so the two arrows cannot drift apart. The col field only mirrors the result.
 */
#include "ui/left_right_ui.hpp"

#include "base/settings_keys.hpp"
#include "engine/engine.hpp"
#include "engine/ui.hpp"

namespace game {

engine::Color leftRightUI::colour(int number) {
    switch (number) {
        case 1:
            return {0.8980392f, 0.0f, 0.2039216f, 1.0f};
        case 2:
            return {0.9150943f, 0.9086604f, 0.0f, 1.0f};
        case 3:
            return {0.0f, 0.5851579f, 0.8962264f, 1.0f};
        case 4:
            return {0.0f, 0.754717f, 0.02088997f, 1.0f};
        default:
            return engine::Color::white();
    }
}

void leftRightUI::paint(int number) {
    if (!color) return;
    if (auto* img = color->getComponent<engine::Image>()) img->color = colour(number);
}

// A stored colour outside 1..4 (a damaged file) reads as the default, so that the arrows still
// work and the swatch shows what the character wears.
int leftRightUI::storedColour() const {
    return readInRange(engine().settings, keys::stickColor, keys::kDefaultColor, 1, keys::kColours);
}

void leftRightUI::start() {
    // The component sits on more than one object; just the one named "Left" paints the swatch at
    // start and takes col.
    if (gameObject().name != "Left") return;
    int stored = storedColour();
    paint(stored);
    col = stored;
}

void leftRightUI::onClickLeft() {
    int stored = storedColour();
    // Wraps round at the low end: 3 goes to 2, but 1 goes to 4.
    int next = stored == 1 ? 4 : stored - 1;
    engine().settings.setInt(keys::stickColor, next);
    col = next;
    paint(next);
}

void leftRightUI::onClickRight() {
    int stored = storedColour();
    int next = stored == 4 ? 1 : stored + 1;
    engine().settings.setInt(keys::stickColor, next);
    // The current number is kept in the left arrow's col, so a click here writes it there and not
    // to this object's own.
    if (leftButton)
        if (auto* l = leftButton->getComponent<leftRightUI>()) l->col = next;
    paint(next);
}

void leftRightUI::fields(engine::Fields& f) const {
    f("col", col);
    f("color", color);
    f("leftButton", leftButton);
}

}  // namespace game
