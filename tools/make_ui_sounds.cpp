// Synthesises the interface sounds.
//
// Usage: make_ui_sounds GAME_DIR
// Writes into GAME_DIR/sound (16-bit mono WAV, 44100 Hz):
//   ui_click.wav    a soft tick (typing text, pointer over a button)
//   ui_confirm.wav  a rising two-tone blip (a button pressed)
//   ui_denied.wav   a low double buzz (a request refused)
//   ui_target.wav   a short bright ping (a target acquired, a lock complete)
//   ui_autopilot.wav  a falling three-note chime (the autopilot engaged or switched off)
//   ui_lock.wav     a short dry blip (a lock in progress, once every other second)
//   radio_open.wav  a burst of static and a rising two-tone beep (a radio line begins)
//   radio_close.wav static and a falling two-tone beep (a radio line or conversation ends)

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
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

std::vector<float> Click() {
  assets::Random random(0xC11C);
  assets::Svf filter(2.0);
  return Render(0.04, 0.45, [&](double t) {
    filter.Process(random.Uniform(-1, 1), 4500);
    return std::sin(2 * kPi * 3100 * t) * Envelope(t, 0, 0.0005, 0.004) +
           0.8 * filter.Band() * Envelope(t, 0, 0.0003, 0.0025);
  });
}

std::vector<float> Confirm() {
  const auto tone = [](double t, double hz) {
    return std::sin(2 * kPi * hz * t) + 0.25 * std::sin(4 * kPi * hz * t);
  };
  return Render(0.25, 0.6, [&](double t) {
    return tone(t, 880) * Envelope(t, 0.0, 0.004, 0.035) +
           tone(t, 1318.5) * Envelope(t, 0.055, 0.004, 0.05);
  });
}

std::vector<float> Denied() {
  assets::Svf filter(0.9);
  // A band-limited square wave: odd harmonics below 4 kHz.
  const auto buzz = [](double t, double hz) {
    double s = 0;
    for (int k = 1; k * hz < 4000; k += 2) s += std::sin(2 * kPi * k * hz * t) / k;
    return s;
  };
  const auto gate = [](double t, double start, double length) {
    t -= start;
    if (t < 0 || t > length + 0.05) return 0.0;
    return std::min({1.0, t / 0.005, (length + 0.05 - t) / 0.05});
  };
  return Render(0.36, 0.5, [&](double t) {
    filter.Process(buzz(t, 196) * gate(t, 0.0, 0.1) + buzz(t, 147) * gate(t, 0.16, 0.12), 1400);
    return filter.Low();
  });
}

// A sine partial with a little of its octave, decaying from its start.
double Bell(double t, double start, double hz, double decay) {
  t -= start;
  if (t < 0) return 0.0;
  return (std::sin(2 * kPi * hz * t) + 0.3 * std::sin(4 * kPi * hz * t)) *
         std::min(1.0, t / 0.003) * std::exp(-t / decay);
}

std::vector<float> Target() {
  return Render(0.2, 0.55, [](double t) { return Bell(t, 0.0, 1760, 0.04); });
}

std::vector<float> Autopilot() {
  return Render(0.45, 0.5, [](double t) {
    return Bell(t, 0.0, 1174.7, 0.06) + Bell(t, 0.09, 987.8, 0.06) + Bell(t, 0.18, 784, 0.08);
  });
}

std::vector<float> Lock() {
  return Render(0.08, 0.4, [](double t) { return Bell(t, 0.0, 1318.5, 0.015); });
}

// A radio transmission's blip: a burst of band-passed static (the squelch) with a two-tone
// beep through a narrow "radio" band, rising when a line opens and falling when it closes.
std::vector<float> RadioBlip(uint64_t seed, double firstHz, double secondHz) {
  assets::Random random(seed);
  assets::Svf squelch(1.2), radio(1.5);
  return Render(0.3, 0.5, [&](double t) {
    squelch.Process(random.Uniform(-1, 1), 2200);
    const double noise = squelch.Band() * (t < 0.06 ? 1.0 : std::exp(-(t - 0.06) / 0.02));
    const double beep = std::sin(2 * kPi * firstHz * t) * Envelope(t, 0.05, 0.003, 0.05) +
                        std::sin(2 * kPi * secondHz * t) * Envelope(t, 0.12, 0.003, 0.06);
    radio.Process(0.8 * noise + beep, 1800);
    return radio.Band();
  });
}

}  // namespace

int main(int argc, char** argv) {
  return assets::RunGenerator(argc, argv, 1, "GAME_DIR", [](char** args) {
    const auto sound = std::filesystem::path(args[1]) / "sound";
    assets::WriteWav(sound / "ui_click.wav", kSampleRate, 1, Click());
    assets::WriteWav(sound / "ui_confirm.wav", kSampleRate, 1, Confirm());
    assets::WriteWav(sound / "ui_denied.wav", kSampleRate, 1, Denied());
    assets::WriteWav(sound / "ui_target.wav", kSampleRate, 1, Target());
    assets::WriteWav(sound / "ui_autopilot.wav", kSampleRate, 1, Autopilot());
    assets::WriteWav(sound / "ui_lock.wav", kSampleRate, 1, Lock());
    assets::WriteWav(sound / "radio_open.wav", kSampleRate, 1, RadioBlip(0x5AD10, 1320, 1760));
    assets::WriteWav(sound / "radio_close.wav", kSampleRate, 1, RadioBlip(0x5AD11, 1760, 1175));
  });
}
