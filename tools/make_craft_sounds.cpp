// Synthesises the crafts' sounds.
//
// Usage: make_craft_sounds GAME_DIR
// Writes into GAME_DIR/sound (16-bit mono WAV, 44100 Hz):
//   shield_hit1.wav, shield_hit2.wav  a shot splashing on a shield: an electric crackle over a
//                                     falling tone (two variants)
//   craft_idle.wav                    a craft's idle hum, seamless as a loop
//   alarm.wav                         the battle-stations klaxon: two rising sweeps
//   tractor_hum.wav                   a tractor beam's warbling hum, seamless as a loop

#include <cmath>
#include <filesystem>
#include <vector>

#include "tools/asset_random.h"
#include "tools/synth.h"
#include "tools/tool_main.h"
#include "tools/wav_file.h"

namespace {

using assets::Envelope;
using assets::kPi;
using assets::kSampleRate;
using assets::Render;

std::vector<float> ShieldHit(std::uint64_t seed, double pitch) {
  assets::Random random(seed);
  assets::Svf filter(1.5);
  return Render(0.45, 0.7, [&](double t) {
    filter.Process(random.Uniform(-1, 1), 2500 + 4000 * std::exp(-t * 12));
    const double tone = std::sin(2 * kPi * pitch * t * (1.0 - 0.4 * t));
    return 0.9 * filter.Band() * Envelope(t, 0, 0.002, 0.08) +
           0.5 * tone * Envelope(t, 0, 0.004, 0.15);
  });
}

std::vector<float> Idle() {
  // Whole periods of every partial over two seconds: the loop has no seam.
  return Render(2.0, 0.35, [](double t) {
    const double hum = std::sin(2 * kPi * 55 * t) + 0.5 * std::sin(2 * kPi * 110 * t) +
                       0.2 * std::sin(2 * kPi * 165 * t);
    return hum * (0.8 + 0.2 * std::sin(2 * kPi * 2 * t));
  });
}

std::vector<float> Alarm() {
  return Render(1.2, 0.6, [](double t) {
    const double local = std::fmod(t, 0.6);
    const double hz = 500 + 500 * local / 0.6;
    const double square = std::sin(2 * kPi * hz * local) > 0 ? 1.0 : -1.0;
    return square * 0.5 * std::min(1.0, (0.6 - local) * 50);
  });
}

std::vector<float> TractorHum() {
  // A low drone with a slow warble; whole periods over two seconds keep the loop seamless.
  return Render(2.0, 0.3, [](double t) {
    const double warble = 1.0 + 0.3 * std::sin(2 * kPi * 3 * t);
    return (std::sin(2 * kPi * 82.5 * t) + 0.4 * std::sin(2 * kPi * 247.5 * t) * warble) *
           (0.75 + 0.25 * std::sin(2 * kPi * 1.5 * t));
  });
}

}  // namespace

int main(int argc, char** argv) {
  return assets::RunGenerator(argc, argv, 1, "GAME_DIR", [](char** args) {
    const std::filesystem::path sound = std::filesystem::path(args[1]) / "sound";
    assets::WriteWav(sound / "shield_hit1.wav", kSampleRate, 1, ShieldHit(0x5401, 880));
    assets::WriteWav(sound / "shield_hit2.wav", kSampleRate, 1, ShieldHit(0x5402, 660));
    assets::WriteWav(sound / "craft_idle.wav", kSampleRate, 1, Idle());
    assets::WriteWav(sound / "alarm.wav", kSampleRate, 1, Alarm());
    assets::WriteWav(sound / "tractor_hum.wav", kSampleRate, 1, TractorHum());
  });
}
