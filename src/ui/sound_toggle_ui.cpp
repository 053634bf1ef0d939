/*
 * Flips a setting stored as 1 or 0 under key and swaps the icon's sprite to match; a choice not
 * yet stored counts as on.
 */
#include "ui/sound_toggle_ui.hpp"

#include "base/settings_keys.hpp"
#include "engine/engine.hpp"
#include "engine/ui.hpp"

namespace game {

void soundToggleUI::onClickToggle() {
    bool on = engine().settings.getInt(key, 1) == 1;
    engine().settings.setInt(key, on ? 0 : 1);
    refresh();
}

void soundToggleUI::refresh() {
    bool on = engine().settings.getInt(key, 1) == 1;
    if (icon)
        if (auto* img = icon->getComponent<engine::Image>())
            img->sprite = on ? onSprite : offSprite;
}

}  // namespace game
