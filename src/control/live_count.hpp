#pragma once
// The house's count on the HUD while the challenge clock runs: the blueprint's cells that hold
// their right block, out of all of them ("42 / 78"), counted as the finish check counts. A tap
// on it brings the blueprint's legend back for a few seconds.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/game_object.hpp"
#include "engine/ref.hpp"
#include "engine/ui.hpp"
#include "hub/display.hpp"

namespace game {

class BlueprintLegend;

class LiveCount : public engine::GameBehaviour<LiveCount> {
  public:
    static constexpr std::string_view kTypeName = "LiveCount";
    // Seconds of play between two counts: a change shows within a quarter of a second, and a
    // count (a point query per shadow block) is made four times a second, not every frame.
    static constexpr float kRecountEvery = 0.25f;
    // How long a tap brings the legend back for.
    static constexpr float kLegendSeconds = 4.0f;

    engine::ObjectRef view;  // the count's panel: shown only while the clock runs
    engine::Ref<engine::Text> text;
    engine::Ref<BlueprintLegend> legend;

    void update() override;
    // The tap on the count.
    void onClick();
    void fields(engine::Fields& f) const override;

    static std::string label(const HouseCount& c);

  private:
    void show(bool on);
    float sinceCount_ = kRecountEvery;  // the first frame shown counts at once
    HouseCount labelledCount_;          // what the text says
    bool labelled_ = false;
    bool counted_ = false;         // a count was made since the clock started
    std::uint64_t countedAt_ = 0;  // the cell record's changes at that count
};

}  // namespace game
