#include "art/tune.hpp"

#include <array>
#include <string_view>
#include <vector>

namespace art {

namespace {

// One melody note: a pitch (0 = rest) held for a number of eighths.
struct Note {
    int midi;
    int eighths;
};

// A bright C major tune over C G Am F | C F G C. Each bar has eight eighths.
const std::vector<std::vector<Note>>& melody() {
    static const std::vector<std::vector<Note>> kBars{
        {{76, 1}, {79, 1}, {84, 2}, {83, 1}, {79, 1}, {76, 2}},
        {{74, 1}, {79, 1}, {83, 2}, {81, 1}, {79, 1}, {74, 2}},
        {{72, 1}, {76, 1}, {81, 2}, {79, 1}, {76, 1}, {72, 1}, {76, 1}},
        {{77, 2}, {81, 1}, {79, 1}, {77, 1}, {76, 1}, {74, 2}},
        {{76, 1}, {79, 1}, {84, 1}, {86, 1}, {88, 2}, {86, 1}, {84, 1}},
        {{81, 2}, {84, 1}, {81, 1}, {77, 2}, {81, 1}, {79, 1}},
        {{79, 1}, {83, 1}, {86, 2}, {84, 1}, {83, 1}, {81, 1}, {83, 1}},
        {{84, 3}, {79, 1}, {76, 2}, {0, 2}},
    };
    return kBars;
}

// Bass roots of the chords, bar by bar; the bass walks root, fifth, octave, fifth.
constexpr std::array<int, kTuneBars> kRoots{48, 43, 45, 41, 48, 41, 43, 48};

}  // namespace

SampleBuffer composeTune() {
    const float beat = 60.0f / kTuneBpm;
    const float eighth = beat / 2;
    SampleBuffer out = silence(beat * 4 * kTuneBars);
    NoiseSource noise(0x7E4Eu);

    for (int bar = 0; bar < kTuneBars; ++bar) {
        float barStart = static_cast<float>(bar) * 4 * beat;
        // Melody: a soft narrow square with a little vibrato on the longer notes.
        float at = barStart;
        for (const Note& n : melody()[static_cast<std::size_t>(bar)]) {
            float length = static_cast<float>(n.eighths) * eighth;
            if (n.midi > 0) {
                Voice lead;
                lead.wave = Wave::Square;
                lead.from = lead.to = midiToHz(n.midi);
                lead.duty = 0.25f;
                lead.attack = 0.006f;
                lead.decay = 0.08f;
                lead.sustain = 0.55f;
                lead.gate = length * 0.82f;
                lead.release = 0.07f;
                lead.volume = 0.22f;
                lead.lowpassFrom = lead.lowpassTo = 3200;
                if (n.eighths >= 2) {
                    lead.vibratoHz = 5.5f;
                    lead.vibratoDepth = 0.006f;
                }
                addVoice(out, lead, at, noise, true);
                // A quiet echo an eighth later gives the lead some room.
                Voice echo = lead;
                echo.volume = 0.07f;
                addVoice(out, echo, at + eighth * 1.5f, noise, true);
            }
            at += length;
        }
        // Bass: a round triangle, one note a beat.
        int root = kRoots[static_cast<std::size_t>(bar)];
        const std::array<int, 4> walk{root, root + 7, root + 12, root + 7};
        for (int b = 0; b < 4; ++b) {
            Voice bass;
            bass.wave = Wave::Triangle;
            bass.from = bass.to = midiToHz(walk[static_cast<std::size_t>(b)]);
            bass.attack = 0.005f;
            bass.decay = 0.2f;
            bass.sustain = 0.4f;
            bass.gate = beat * 0.8f;
            bass.release = 0.06f;
            bass.volume = 0.5f;
            addVoice(out, bass, barStart + static_cast<float>(b) * beat, noise, true);
        }
        // Light drums: a soft kick on beats one and three, a tick on every off-beat.
        for (int b = 0; b < 4; ++b) {
            float beatAt = barStart + static_cast<float>(b) * beat;
            if (b % 2 == 0)
                addVoice(out, pluck(Wave::Triangle, 140, 45, 0.09f, 0.35f), beatAt, noise, true);
            Voice tick = pluck(Wave::Noise, 9000, 9000, 0.025f, 0.06f);
            addVoice(out, tick, beatAt + eighth, noise, true);
        }
    }
    return out;
}

}  // namespace art
