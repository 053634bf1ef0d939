/*
 * Renders voices into a float buffer and turns a finished buffer into a 16-bit clip. addVoice runs
 * an oscillator, an optional low-pass filter and the envelope sample by sample and adds the
 * result, so voices mix by repeated calls on one buffer. Sums may pass 1.0, since makeClip later
 * scales the loudest sample to the wanted peak.
 */
#include "art/synth_voice.hpp"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

constexpr float kTwoPi = 6.28318530718f;

float envelope(const Voice& v, float t) {
    auto held = [&](float u) {
        if (u < v.attack) return v.attack > 0 ? u / v.attack : 1.0f;
        u -= v.attack;
        // With attack 0.03, decay 0.1 and sustain 0.7, t = 0.08 leaves u = 0.05, halfway down: 1 -
        // 0.3 * 0.5 = 0.85.
        if (u < v.decay) return 1.0f - (1.0f - v.sustain) * (u / v.decay);
        return v.sustain;
    };
    if (t < v.gate) return held(t);
    float r = t - v.gate;
    if (r >= v.release || v.release <= 0) return 0.0f;
    // The fade starts from the level the gate closed on, not from sustain, so a gate that ends
    // during attack or decay causes no jump.
    return held(v.gate) * (1.0f - r / v.release);
}

}  // namespace

float NoiseSource::next() {
    // The state must not be zero: these shifts and xors would keep it there for ever.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / 8388607.5f - 1.0f;
}

std::size_t sampleCount(float seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

SampleBuffer silence(float seconds) {
    return SampleBuffer(sampleCount(seconds), 0.0f);
}

void addVoice(SampleBuffer& out, const Voice& v, float at, NoiseSource& noise, bool wrap) {
    float length = v.gate + v.release;
    auto count = static_cast<std::size_t>(std::lround(length * kSampleRate));
    auto start = static_cast<std::size_t>(std::lround(at * kSampleRate));
    if (count == 0) return;
    // Slides are exponential: a constant factor per sample.
    double freq = v.from;
    // The slide spans gate and release together: 880 to 220 Hz passes 440 at half the samples.
    // Unless both ends are above zero the pitch stays at from.
    double freqStep = v.from > 0 && v.to > 0 ? std::pow(static_cast<double>(v.to) / v.from,
                                                        1.0 / static_cast<double>(count))
                                             : 1.0;
    double cutoff = v.lowpassFrom;
    float cutoffEnd = v.lowpassTo > 0 ? v.lowpassTo : v.lowpassFrom;
    double cutoffStep = v.lowpassFrom > 0
                            ? std::pow(cutoffEnd / v.lowpassFrom, 1.0 / static_cast<double>(count))
                            : 1.0;
    float phase = 0, held = 0, filtered = 0, coefficient = 1;
    for (std::size_t i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        auto f = static_cast<float>(freq);
        // Vibrato bends only the copy f, so freq keeps to its slide.
        if (v.vibratoDepth > 0) f *= 1.0f + v.vibratoDepth * std::sin(kTwoPi * v.vibratoHz * t);
        freq *= freqStep;
        float before = phase;
        phase += f / kSampleRate;
        phase -= std::floor(phase);
        float s = 0;
        switch (v.wave) {
            case Wave::Square:
                s = phase < v.duty ? 1.0f : -1.0f;
                break;
            case Wave::Triangle:
                s = 4.0f * std::fabs(phase - 0.5f) - 1.0f;
                break;
            case Wave::Noise:
                // A falling phase means a cycle has wrapped, which is when a new value is due. The
                // first sample draws too, or the voice would begin silent.
                if (phase < before || i == 0) held = noise.next();  // sample and hold
                s = held;
                break;
        }
        if (v.lowpassFrom > 0) {
            if (i % 16 == 0)  // the cutoff moves slowly; refresh its coefficient now and then
                coefficient = 1.0f - std::exp(-kTwoPi * static_cast<float>(cutoff) / kSampleRate);
            cutoff *= cutoffStep;
            filtered += coefficient * (s - filtered);
            s = filtered;
        }
        std::size_t index = start + i;
        if (index >= out.size()) {
            // Leaves the sample loop, dropping the rest of the voice; with wrap the tail is added
            // to the buffer's start instead.
            if (!wrap || out.empty()) break;
            index %= out.size();
        }
        out[index] += s * envelope(v, t) * v.volume;
    }
}

Voice pluck(Wave wave, float from, float to, float gate, float volume) {
    Voice v;
    v.wave = wave;
    v.from = from;
    v.to = to;
    v.attack = std::min(0.004f, gate * 0.2f);
    v.decay = std::max(0.001f, gate - v.attack);
    v.sustain = 0;
    v.gate = gate;
    v.release = 0.01f;
    v.volume = volume;
    return v;
}

engine::ClipPtr makeClip(std::string name, const SampleBuffer& samples, float peak) {
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    // Quiet buffers are raised as well as loud ones lowered: peak 0.8 with a loudest sample of 1.6
    // gives 16383.5, so that sample becomes 26214. Silence gets gain 0, avoiding a division by
    // zero.
    float gain = loudest > 0 ? peak * 32767.0f / loudest : 0.0f;
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = kSampleRate;
    clip->samples.reserve(samples.size());
    for (float s : samples)
        clip->samples.push_back(
            static_cast<std::int16_t>(std::clamp(std::lround(s * gain), -32767L, 32767L)));
    return clip;
}

float midiToHz(int note) {
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

}  // namespace art
