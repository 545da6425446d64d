// Synthesises the crafts' sounds.
//
// Usage: make_craft_sounds GAME_DIR
// Writes into GAME_DIR/sound (16-bit mono WAV, 44100 Hz):
//   shield_hit1.wav, shield_hit2.wav  a shot splashing on a shield: an electric crackle over a
//                                     falling tone (two variants)
//   craft_idle.wav                    a craft's idle hum, seamless as a loop
//   alarm.wav                         the battle-stations klaxon: two rising sweeps
//   tractor_hum.wav                   a tractor beam's warbling hum, seamless as a loop
//   hull_hit1..3.wav                  a shot striking a hull: a metallic clang (three variants)
//   beam_hit.wav                      a beam burning on a shield or hull: a short sizzle
//   blast_hit.wav                     a blast wave striking a hull: a dull thud
//   explosion1..7.wav                 an object blowing up: a rumbling burst (seven variants)

#include <cmath>
#include <filesystem>
#include <string>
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

assets::LoopedSound Idle() {
  // Whole periods of every partial over two seconds: the loop has no seam.
  return assets::RenderLoop(2.0, 0.35, [](double t) {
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

assets::LoopedSound TractorHum() {
  // A low drone with a slow warble; whole periods over two seconds keep the loop seamless.
  return assets::RenderLoop(2.0, 0.3, [](double t) {
    const double warble = 1.0 + 0.3 * std::sin(2 * kPi * 3 * t);
    return (std::sin(2 * kPi * 82.5 * t) + 0.4 * std::sin(2 * kPi * 247.5 * t) * warble) *
           (0.75 + 0.25 * std::sin(2 * kPi * 1.5 * t));
  });
}

std::vector<float> HullHit(std::uint64_t seed, double pitch) {
  assets::Random random(seed);
  assets::Svf filter(4.0);
  return Render(0.6, 0.7, [&](double t) {
    filter.Process(random.Uniform(-1, 1), pitch * 3);
    const double ring = std::sin(2 * kPi * pitch * t) + 0.6 * std::sin(2 * kPi * pitch * 2.7 * t);
    return 0.8 * filter.Band() * Envelope(t, 0, 0.001, 0.03) +
           0.5 * ring * Envelope(t, 0, 0.002, 0.18);
  });
}

std::vector<float> BeamHit() {
  assets::Random random(0x5006);
  assets::Svf filter(2.0);
  return Render(0.35, 0.6, [&](double t) {
    filter.Process(random.Uniform(-1, 1), 5000 + 1500 * std::sin(2 * kPi * 30 * t));
    return filter.High() * Envelope(t, 0, 0.01, 0.12);
  });
}

// Low-passed noise under a falling tone: a blast's thud (short) or an explosion (long).
std::vector<float> Rumble(std::uint64_t seed, double seconds, double cutoff, double decay) {
  assets::Random random(seed);
  assets::Svf filter(1.2);
  const double pitch = random.Uniform(40, 70);
  return Render(seconds, 0.8, [&](double t) {
    filter.Process(random.Uniform(-1, 1), cutoff * std::exp(-t * 1.5) + 80);
    const double tone = std::sin(2 * kPi * pitch * t * (1.0 - 0.3 * t / seconds));
    return (filter.Low() + 0.4 * tone) * Envelope(t, 0, 0.005, decay);
  });
}

}  // namespace

int main(int argc, char** argv) {
  return assets::RunGenerator(argc, argv, 1, "GAME_DIR", [](char** args) {
    const std::filesystem::path sound = std::filesystem::path(args[1]) / "sound";
    assets::WriteWav(sound / "shield_hit1.wav", kSampleRate, 1, ShieldHit(0x5401, 880));
    assets::WriteWav(sound / "shield_hit2.wav", kSampleRate, 1, ShieldHit(0x5402, 660));
    assets::WriteLoopedWav(sound / "craft_idle.wav", Idle());
    assets::WriteWav(sound / "alarm.wav", kSampleRate, 1, Alarm());
    assets::WriteLoopedWav(sound / "tractor_hum.wav", TractorHum());
    const double clangs[] = {420, 330, 520};
    for (int i = 0; i < 3; ++i) {
      assets::WriteWav(sound / ("hull_hit" + std::to_string(i + 1) + ".wav"), kSampleRate, 1,
                       HullHit(0x5001 + i, clangs[i]));
    }
    assets::WriteWav(sound / "beam_hit.wav", kSampleRate, 1, BeamHit());
    assets::WriteWav(sound / "blast_hit.wav", kSampleRate, 1, Rumble(0x5007, 0.8, 600, 0.2));
    for (int i = 0; i < 7; ++i) {
      assets::WriteWav(sound / ("explosion" + std::to_string(i + 1) + ".wav"), kSampleRate, 1,
                       Rumble(0x1001 + i, 2.5, 2500 + 300 * i, 0.6));
    }
  });
}
