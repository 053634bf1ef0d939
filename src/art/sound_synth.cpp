/*
 * Builds the game's sounds from synthetic voices, each with a pitch slide, an envelope and a
 * filter, mixed into a buffer by addVoice. A recipe adds its voices to a silent buffer of fixed
 * length, drawing noise from one seeded source. buildSounds pairs recipes with names, lengths,
 * seeds and peaks but renders nothing: rendered and lazyClip store the work in the clip's make
 * function. When that runs, render fills the buffer and makeClip scales it to the requested peak,
 * so volumes inside a recipe only set the balance between its voices.
 */
#include "art/sound_synth.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "art/synth_voice.hpp"
#include "art/tune.hpp"

namespace art {

namespace {

// Loudest sample of an effect, as a fraction of full scale: loud and clear, never clipping.
constexpr float kEffectPeak = 0.8f;
// The filler clicks stay in the background.
constexpr float kClickPeak = 0.3f;

using Recipe = std::function<void(SampleBuffer&, NoiseSource&)>;

// For a noise voice, rate is how many times a second a new random value is drawn. Equal ends on
// both rate and cutoff keep the colour steady while pluck's envelope fades it out.
Voice noiseBurst(float rate, float gate, float volume, float lowpass) {
    Voice v = pluck(Wave::Noise, rate, rate, gate, volume);
    v.lowpassFrom = lowpass;
    v.lowpassTo = lowpass;
    return v;
}

void softClick(SampleBuffer& out, NoiseSource& noise, float pitch) {
    addVoice(out, pluck(Wave::Triangle, pitch, pitch * 0.7f, 0.04f, 0.6f), 0, noise);
    addVoice(out, noiseBurst(6000, 0.012f, 0.15f, 3000), 0, noise);
}

void placed(SampleBuffer& out, NoiseSource& noise) {
    addVoice(out, pluck(Wave::Triangle, 220, 80, 0.11f, 0.9f), 0, noise);
    addVoice(out, noiseBurst(3000, 0.05f, 0.35f, 1400), 0, noise);
}

void broken(SampleBuffer& out, NoiseSource& noise) {
    Voice crunch = pluck(Wave::Noise, 5000, 900, 0.24f, 0.7f);
    crunch.lowpassFrom = 3500;
    crunch.lowpassTo = 500;
    addVoice(out, crunch, 0, noise);
    addVoice(out, pluck(Wave::Triangle, 170, 60, 0.14f, 0.6f), 0, noise);
    for (float at : {0.03f, 0.08f, 0.14f})  // crumbling bits
        addVoice(out, noiseBurst(7000, 0.02f, 0.35f, 4000), at, noise);
}

void eating(SampleBuffer& out, NoiseSource& noise) {
    for (float at : {0.0f, 0.17f, 0.34f}) {
        Voice munch = noiseBurst(2600, 0.09f, 0.7f, 1800);
        // Attack and decay are replaced as a pair: 0.015 + 0.075 equals the 0.09 s gate, so the
        // softened bite still fades to nothing as the gate closes.
        munch.attack = 0.015f;
        munch.decay = 0.075f;
        addVoice(out, munch, at, noise);
        addVoice(out, pluck(Wave::Triangle, 130, 90, 0.06f, 0.4f), at, noise);
    }
}

void hiss(SampleBuffer& out, NoiseSource& noise) {
    Voice steam;
    steam.wave = Wave::Noise;
    steam.from = steam.to = 11025;
    steam.attack = 0.04f;
    steam.decay = 0.25f;
    steam.sustain = 0.5f;
    steam.gate = 0.45f;
    steam.release = 0.45f;
    steam.volume = 0.6f;
    steam.lowpassFrom = 9000;
    steam.lowpassTo = 3000;
    addVoice(out, steam, 0, noise);
    for (int i = 0; i < 6; ++i)  // sizzling pops
        addVoice(out, noiseBurst(8000, 0.01f, 0.5f, 6000), 0.05f + 0.11f * static_cast<float>(i),
                 noise);
}

// A wobble of zero switches vibrato off, since addVoice applies only a depth above zero; the first
// hurt sound is therefore a plain fall of an octave, while the second trembles by 6%.
void hurt(SampleBuffer& out, NoiseSource& noise, float pitch, float wobble) {
    Voice cry = pluck(Wave::Square, pitch, pitch * 0.5f, 0.24f, 0.55f);
    cry.duty = 0.25f;
    cry.vibratoHz = 28;
    cry.vibratoDepth = wobble;
    cry.lowpassFrom = 3000;
    cry.lowpassTo = 1500;
    addVoice(out, cry, 0, noise);
    addVoice(out, noiseBurst(4000, 0.05f, 0.4f, 2500), 0, noise);
}

void chickenCall(SampleBuffer& out, NoiseSource& noise) {
    for (float at : {0.0f, 0.14f}) {  // "bok, bok"
        Voice bok = pluck(Wave::Square, 620, 820, 0.07f, 0.5f);
        bok.duty = 0.3f;
        bok.lowpassFrom = bok.lowpassTo = 2500;
        addVoice(out, bok, at, noise);
    }
    Voice bawk = pluck(Wave::Square, 700, 1050, 0.2f, 0.55f);  // "ba-awk"
    bawk.duty = 0.25f;
    // pluck leaves sustain at zero and fills the gate with decay. These overrides hold the cry at
    // 60% instead, and it ends at 0.3 + 0.2 + 0.08 = 0.58 s, inside the 0.62 s clip.
    bawk.sustain = 0.6f;
    bawk.decay = 0.05f;
    bawk.release = 0.08f;
    bawk.vibratoHz = 18;
    bawk.vibratoDepth = 0.05f;
    bawk.lowpassFrom = bawk.lowpassTo = 3000;
    addVoice(out, bawk, 0.3f, noise);
}

void chickenTouched(SampleBuffer& out, NoiseSource& noise) {
    Voice squawk = pluck(Wave::Square, 1300, 650, 0.22f, 0.55f);
    squawk.duty = 0.25f;
    squawk.vibratoHz = 40;
    squawk.vibratoDepth = 0.08f;
    addVoice(out, squawk, 0, noise);
    addVoice(out, noiseBurst(6000, 0.08f, 0.3f, 5000), 0, noise);
}

void pickup(SampleBuffer& out, NoiseSource& noise) {
    Voice a = pluck(Wave::Square, 880, 880, 0.06f, 0.5f);
    a.duty = 0.25f;
    Voice b = pluck(Wave::Square, 1320, 1320, 0.11f, 0.5f);
    b.duty = 0.25f;
    addVoice(out, a, 0, noise);
    addVoice(out, b, 0.06f, noise);
}

// length must match the clip's seconds in effectTable and be well over 0.4, because the last 0.4 s
// are release and the gate is what remains. With 1.1 the gate is 0.7 s, enough for the 0.45 s of
// attack and decay.
void groan(SampleBuffer& out, NoiseSource& noise, float pitch, float wobbleHz, float length) {
    Voice moan;
    moan.wave = Wave::Square;
    moan.from = pitch;
    moan.to = pitch * 0.72f;
    moan.duty = 0.45f;
    moan.vibratoHz = wobbleHz;
    moan.vibratoDepth = 0.05f;
    moan.attack = 0.15f;
    moan.decay = 0.3f;
    moan.sustain = 0.7f;
    moan.gate = length - 0.4f;
    moan.release = 0.4f;
    moan.volume = 0.6f;
    moan.lowpassFrom = 700;
    moan.lowpassTo = 400;
    addVoice(out, moan, 0, noise);
    // Copied once moan is complete, so the rasp shares its envelope and vibrato and both swell and
    // fade as one. Here the vibrato shakes the rate of new noise values.
    Voice rasp = moan;
    rasp.wave = Wave::Noise;
    rasp.from = rasp.to = 1500;
    rasp.volume = 0.25f;
    rasp.lowpassFrom = rasp.lowpassTo = 900;
    addVoice(out, rasp, 0, noise);
    Voice body = moan;
    body.wave = Wave::Triangle;
    // Half of the moan's start and end, so this voice stays an octave below it through the whole
    // slide.
    body.from = pitch * 0.5f;
    body.to = pitch * 0.36f;
    body.volume = 0.4f;
    // Zero in lowpassFrom alone turns the filter off; the lowpassTo copied from moan then has no
    // effect.
    body.lowpassFrom = 0;
    addVoice(out, body, 0, noise);
}

// One snort lasts 0.12 + 0.05 = 0.17 s from at, so pigCall can start its second at 0.21 s without
// the two running together.
void oink(SampleBuffer& out, NoiseSource& noise, float at, float pitch) {
    Voice snort;
    snort.wave = Wave::Square;
    snort.from = pitch;
    snort.to = pitch * 0.7f;
    snort.duty = 0.3f;
    snort.vibratoHz = 30;
    snort.vibratoDepth = 0.12f;
    snort.attack = 0.01f;
    snort.decay = 0.06f;
    snort.sustain = 0.6f;
    snort.gate = 0.12f;
    snort.release = 0.05f;
    snort.volume = 0.6f;
    snort.lowpassFrom = snort.lowpassTo = 1100;
    addVoice(out, snort, at, noise);
    Voice breath = snort;
    breath.wave = Wave::Noise;
    breath.from = breath.to = 2000;
    breath.volume = 0.25f;
    addVoice(out, breath, at, noise);
}

void pigCall(SampleBuffer& out, NoiseSource& noise) {
    oink(out, noise, 0.0f, 260);
    oink(out, noise, 0.21f, 235);
}

void sheepCall(SampleBuffer& out, NoiseSource& noise) {
    Voice baa;
    baa.wave = Wave::Square;
    baa.from = 390;
    baa.to = 330;
    baa.duty = 0.5f;
    baa.vibratoHz = 9;
    baa.vibratoDepth = 0.06f;
    baa.attack = 0.03f;
    baa.decay = 0.1f;
    baa.sustain = 0.7f;
    baa.gate = 0.45f;
    baa.release = 0.2f;
    baa.volume = 0.5f;
    baa.lowpassFrom = 2200;
    baa.lowpassTo = 1400;
    addVoice(out, baa, 0, noise);
    Voice under = baa;
    under.wave = Wave::Triangle;
    under.volume = 0.4f;
    under.lowpassFrom = 0;
    addVoice(out, under, 0, noise);
}

void pigTouched(SampleBuffer& out, NoiseSource& noise) {
    Voice squeal;
    squeal.wave = Wave::Square;
    // The rise takes the whole 0.33 s of gate and release, because addVoice spreads a slide over
    // both.
    squeal.from = 620;
    squeal.to = 1050;
    squeal.duty = 0.25f;
    squeal.vibratoHz = 22;
    squeal.vibratoDepth = 0.06f;
    squeal.attack = 0.01f;
    squeal.decay = 0.1f;
    squeal.sustain = 0.7f;
    squeal.gate = 0.25f;
    squeal.release = 0.08f;
    squeal.volume = 0.55f;
    squeal.lowpassFrom = squeal.lowpassTo = 2600;
    addVoice(out, squeal, 0, noise);
}

void swordHit(SampleBuffer& out, NoiseSource& noise) {
    Voice swish = pluck(Wave::Noise, 9000, 2500, 0.08f, 0.6f);
    addVoice(out, swish, 0, noise);
    Voice ring = pluck(Wave::Square, 1760, 1660, 0.18f, 0.25f);
    addVoice(out, ring, 0.005f, noise);
    addVoice(out, pluck(Wave::Triangle, 2490, 2400, 0.15f, 0.3f), 0.005f, noise);
    addVoice(out, pluck(Wave::Triangle, 200, 90, 0.06f, 0.5f), 0, noise);  // thud of the blow
}

// One row of the effect list. seconds sets the clip's length and the buffer size, so it must cover
// the recipe's latest voice, release included.
struct Effect {
    const char* name;
    float seconds;
    Recipe recipe;
    float peak = kEffectPeak;
};

// Row order is a contract: effects are played by index, as listed in SoundBank, and kEffectCount
// must equal the number of rows. buildSounds also hands out seeds in row order, so inserting a row
// shifts the indexes and changes the noise of the rows after it.
std::vector<Effect> effectTable() {
    // The pitch is captured by value because the returned recipe outlives this call and runs only
    // when the clip is made.
    auto click = [](float pitch) {
        return [pitch](SampleBuffer& out, NoiseSource& noise) { softClick(out, noise, pitch); };
    };
    return {
        {"click0", 0.06f, click(1400), kClickPeak},
        {"click1", 0.06f, click(1000), kClickPeak},
        {"blockPlaced", 0.16f, placed},
        {"objectBroken", 0.3f, broken},
        {"eating", 0.5f, eating},
        {"click5", 0.06f, click(1800), kClickPeak},
        {"click6", 0.06f, click(760), kClickPeak},
        {"stoneMade", 0.95f, hiss},
        {"hurt", 0.3f, [](SampleBuffer& o, NoiseSource& n) { hurt(o, n, 520, 0.0f); }},
        {"hurt2", 0.3f, [](SampleBuffer& o, NoiseSource& n) { hurt(o, n, 440, 0.06f); }},
        {"chickenCall", 0.62f, chickenCall},
        {"chickenTouched", 0.3f, chickenTouched},
        {"pickup", 0.2f, pickup},
        {"click13", 0.06f, click(1200), kClickPeak},
        {"zombieGroan", 1.1f, [](SampleBuffer& o, NoiseSource& n) { groan(o, n, 110, 5, 1.1f); }},
        {"zombieGroan2", 1.25f, [](SampleBuffer& o, NoiseSource& n) { groan(o, n, 92, 7, 1.25f); }},
        {"pigCall", 0.42f, pigCall},
        {"sheepCall", 0.7f, sheepCall},
        {"pigTouched", 0.36f, pigTouched},
        {"swordHit", 0.22f, swordHit},
    };
}

// A fresh noise source per render makes a clip come out the same in whatever order clips are made.
// Within a recipe the noise voices share that source, so adding or moving one changes the noise of
// those after it.
SampleBuffer render(float seconds, const Recipe& recipe, std::uint32_t seed) {
    SampleBuffer out = silence(seconds);
    NoiseSource noise(seed);
    recipe(out, noise);
    return out;
}

void explosionSound(SampleBuffer& out, NoiseSource& noise) {
    Voice blast;
    blast.wave = Wave::Noise;
    blast.from = 4000;
    blast.to = 300;
    blast.attack = 0.005f;
    blast.decay = 0.25f;
    blast.sustain = 0.45f;
    blast.gate = 0.35f;
    blast.release = 0.7f;
    blast.lowpassFrom = 5000;
    blast.lowpassTo = 180;
    addVoice(out, blast, 0, noise);
    Voice boom = pluck(Wave::Triangle, 90, 28, 0.7f, 1.0f);
    // pluck's envelope is already at zero when the gate closes at 0.7 s, so this release adds no
    // sound. It does stretch the pitch slide to 0.9 s: the boom has fallen to about 36 Hz, not 28,
    // when it goes silent.
    boom.release = 0.2f;
    addVoice(out, boom, 0, noise);
}

void footsteps(SampleBuffer& out, NoiseSource& noise) {
    // Two steps a loop; each dies away long before the next, so the loop has no seam.
    for (float at : {0.0f, 0.25f}) {
        addVoice(out, noiseBurst(1400, 0.06f, 0.7f, 900), at, noise);
        addVoice(out, pluck(Wave::Triangle, 120, 70, 0.05f, 0.5f), at, noise);
    }
}

// ---- The interface and the challenge. ----

// Musical cues are held longer than effects; a little lower peak keeps them as loud to the ear.
constexpr float kCuePeak = 0.7f;

void buttonClick(SampleBuffer& out, NoiseSource& noise) {
    addVoice(out, pluck(Wave::Triangle, 1900, 1100, 0.03f, 0.7f), 0, noise);
    addVoice(out, pluck(Wave::Square, 950, 700, 0.012f, 0.2f), 0, noise);
    addVoice(out, noiseBurst(9000, 0.006f, 0.3f, 6000), 0, noise);
}

void clockTick(SampleBuffer& out, NoiseSource& noise) {
    addVoice(out, pluck(Wave::Triangle, 3200, 2600, 0.018f, 0.6f), 0, noise);
    addVoice(out, noiseBurst(11025, 0.008f, 0.45f, 8000), 0, noise);
}

// A clean square beep with a held middle and a short fade.
Voice beepVoice(float hz, float gate) {
    Voice v;
    v.wave = Wave::Square;
    v.from = v.to = hz;
    v.duty = 0.5f;
    v.attack = 0.004f;
    v.decay = 0.04f;
    v.sustain = 0.7f;
    // The whole beep lasts gate + 0.04 s, so a 0.11 s gate gives 0.15 s and fits the 0.16 s
    // countdown clip.
    v.gate = gate;
    v.release = 0.04f;
    v.volume = 0.5f;
    v.lowpassFrom = v.lowpassTo = 4000;
    return v;
}

void beep(SampleBuffer& out, NoiseSource& noise, float hz, float gate) {
    addVoice(out, beepVoice(hz, gate), 0, noise);
    Voice body = beepVoice(hz, gate);  // a triangle an octave down rounds it out
    body.wave = Wave::Triangle;
    body.from = body.to = hz / 2;
    body.lowpassFrom = body.lowpassTo = 0;
    body.volume = 0.4f;
    addVoice(out, body, 0, noise);
}

// One note of a phrase, as a square lead over a softer triangle copy.
struct PhraseNote {
    // midi is a note number for midiToHz; at and length are in seconds, with at counted from the
    // start of the clip.
    int midi;
    float at, length;
};

// Lets a note ring past its written length: the gate is 85% of it, and the release adds up to 60%
// more, at most 0.25 s. A 0.1 s note sounds for 0.085 + 0.06 = 0.145 s and blends into the next; a
// 0.5 s note lasts 0.675 s, which the clip needs room for.
void playLead(SampleBuffer& out, NoiseSource& noise, const PhraseNote& n, Wave wave, float duty,
              float volume, float cutoff) {
    Voice lead;
    lead.wave = wave;
    lead.from = lead.to = midiToHz(n.midi);
    lead.duty = duty;
    lead.attack = 0.006f;
    lead.decay = 0.08f;
    lead.sustain = 0.6f;
    lead.gate = n.length * 0.85f;
    lead.release = std::min(0.25f, n.length * 0.6f);
    lead.volume = volume;
    lead.lowpassFrom = lead.lowpassTo = cutoff;
    // One vibrato cycle takes about 0.18 s, so a shorter note would have little time to waver.
    if (n.length >= 0.3f) {
        lead.vibratoHz = 5.5f;
        lead.vibratoDepth = 0.008f;
    }
    addVoice(out, lead, n.at, noise);
}

void completeJingle(SampleBuffer& out, NoiseSource& noise) {
    // C major, rising by leaps to the top C, which rings over the chord.
    static constexpr std::array<PhraseNote, 6> kMelody{{{72, 0.00f, 0.10f},
                                                        {76, 0.10f, 0.10f},
                                                        {79, 0.20f, 0.10f},
                                                        {84, 0.30f, 0.14f},
                                                        {79, 0.44f, 0.10f},
                                                        {84, 0.54f, 0.50f}}};
    for (const PhraseNote& n : kMelody) {
        playLead(out, noise, n, Wave::Square, 0.25f, 0.3f, 5000);
        playLead(out, noise, {n.midi + 12, n.at, n.length}, Wave::Triangle, 0.5f, 0.12f, 0);
    }
    // Start and length repeat those of the last melody note and must move with it. The ring ends
    // at 0.54 + 0.675 = 1.215 s, inside the 1.25 s clip.
    for (int midi : {60, 64, 67})  // the chord under the last note
        playLead(out, noise, {midi, 0.54f, 0.5f}, Wave::Triangle, 0.5f, 0.22f, 0);
    addVoice(out, pluck(Wave::Noise, 10000, 10000, 0.06f, 0.08f), 0.54f, noise);  // shimmer
}

void unfinishedJingle(SampleBuffer& out, NoiseSource& noise) {
    // A minor, stepping gently down to its root; soft triangles only.
    static constexpr std::array<PhraseNote, 4> kMelody{
        {{76, 0.00f, 0.18f}, {74, 0.18f, 0.18f}, {72, 0.36f, 0.18f}, {69, 0.54f, 0.34f}}};
    for (const PhraseNote& n : kMelody) playLead(out, noise, n, Wave::Triangle, 0.5f, 0.45f, 0);
    for (int midi : {57, 60, 64})
        playLead(out, noise, {midi - 12, 0.54f, 0.34f}, Wave::Triangle, 0.5f, 0.16f, 0);
}

void triumphFanfare(SampleBuffer& out, NoiseSource& noise) {
    // A quick call of three on the fifth below, up to the top, and a held C major chord.
    static constexpr std::array<PhraseNote, 7> kMelody{{{67, 0.00f, 0.08f},
                                                        {67, 0.09f, 0.08f},
                                                        {67, 0.18f, 0.08f},
                                                        {72, 0.27f, 0.30f},
                                                        {67, 0.60f, 0.11f},
                                                        {72, 0.72f, 0.11f},
                                                        {76, 0.84f, 0.50f}}};
    for (const PhraseNote& n : kMelody) {
        playLead(out, noise, n, Wave::Square, 0.5f, 0.26f, 2800);  // brass
        playLead(out, noise, {n.midi - 12, n.at, n.length}, Wave::Square, 0.25f, 0.12f, 1800);
    }
    // This chord, the last melody note and the second drum stroke share the start 0.84; change
    // them together.
    for (int midi : {60, 64, 67, 72})
        playLead(out, noise, {midi, 0.84f, 0.5f}, Wave::Triangle, 0.5f, 0.2f, 0);
    // Timpani on the long notes.
    for (float at : {0.27f, 0.84f})
        addVoice(out, pluck(Wave::Triangle, 110, 70, 0.25f, 0.45f), at, noise);
    addVoice(out, noiseBurst(5000, 0.12f, 0.12f, 3000), 0.84f, noise);
}

// A clip made the first time its samples are needed (engine::AudioClip::pcm): a run that plays
// no sound (headless, tests, benchmarks) makes none. Its length is known before: as many samples
// as the silence it is rendered into.
engine::ClipPtr lazyClip(std::string name, float seconds, float peak,
                         std::function<SampleBuffer()> compose) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->sampleRate = kSampleRate;
    // Uses the same rounding as silence, so the length promised here equals the samples made
    // later, provided compose returns a buffer for the same seconds.
    clip->lengthBeforeMade = static_cast<double>(sampleCount(seconds)) / kSampleRate;
    // The clip takes its copy of name before the string is moved in here, so the order matters.
    // The closure must not capture clip, or the clip would keep itself alive.
    clip->make = [name = std::move(name), peak, compose = std::move(compose)] {
        return std::move(makeClip(name, compose(), peak)->samples);
    };
    return clip;
}

engine::ClipPtr rendered(std::string name, float seconds, Recipe recipe, std::uint32_t seed,
                         float peak) {
    return lazyClip(std::move(name), seconds, peak, [seconds, recipe = std::move(recipe), seed] {
        return render(seconds, recipe, seed);
    });
}

}  // namespace

SoundBank buildSounds() {
    SoundBank bank;
    std::uint32_t seed = 0x5EED;
    // Seeds count up one per row, so rows sharing a recipe still get different noise. The table is
    // a temporary that lives until the loop ends, so its recipes can be moved out.
    for (Effect& e : effectTable())
        bank.effects.push_back(rendered(e.name, e.seconds, std::move(e.recipe), seed++, e.peak));
    bank.explosion = rendered("explosion", 1.1f, explosionSound, 0xB00Au, 0.9f);
    bank.steps = rendered("steps", 0.5f, footsteps, 0x57E9u, 0.6f);
    // Four beats a bar at 60 / kTuneBpm seconds a beat. composeTune makes its own buffer without
    // render, so this length must agree with what it returns.
    bank.tune = lazyClip("tune", 60.0f / kTuneBpm * 4 * kTuneBars, 0.45f, composeTune);

    auto beepOf = [](float hz, float gate) {
        return [hz, gate](SampleBuffer& o, NoiseSource& n) { beep(o, n, hz, gate); };
    };
    bank.click = rendered("click", 0.04f, buttonClick, 0xC11Cu, 0.6f);
    bank.countdownBeep = rendered("countdownBeep", 0.16f, beepOf(880, 0.11f), 0xBEE9u, kEffectPeak);
    // Twice the beep's 880 Hz, an octave up, and four times its gate.
    bank.countdownGo = rendered("countdownGo", 0.5f, beepOf(1760, 0.44f), 0x6060u, kEffectPeak);
    bank.tick = rendered("tick", 0.03f, clockTick, 0x71C4u, 0.6f);
    bank.jingleComplete = rendered("jingleComplete", 1.25f, completeJingle, 0x7A11u, kCuePeak);
    bank.jingleUnfinished =
        rendered("jingleUnfinished", 1.05f, unfinishedJingle, 0x7A12u, kCuePeak);
    bank.fanfare = rendered("fanfare", 1.55f, triumphFanfare, 0xFAFAu, kCuePeak);
    return bank;
}

}  // namespace art
