// Synthesises the game's music: the pieces the music styles play for the menus, calm flight,
// rising tension, battle and victory.
//
// Usage: make_music GAME_DIR
// Writes into GAME_DIR/sound/music (16-bit stereo WAV, 44100 Hz, 24 s each):
//   ambient-drift.wav    calm: a slow pad in D minor with soft bells over a sine bass
//   ambient-tension.wav  tense: a low drone, a pulsing bass figure and a dark pad
//   menu-theme.wav       the menus: a broad major pad with a slow rising bell melody
//   battle.wav           battle: a fast bass pulse, thuds on every beat, a bright pad
//   victory.wav          victory: major chords with climbing bell fanfares
// Each piece fades in and out, so a piece started again after a short gap sounds intended.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "tools/asset_random.h"
#include "tools/synth.h"
#include "tools/tool_main.h"
#include "tools/wav_file.h"

namespace {

using assets::kPi;
using assets::kSampleRate;
using assets::MidiToHz;

constexpr double kSeconds = 24.0;
constexpr double kChordSeconds = 6.0;

struct Stereo {
  std::vector<double> left, right;
  explicit Stereo(double seconds)
      : left(size_t(seconds * kSampleRate)), right(size_t(seconds * kSampleRate)) {}
  size_t size() const { return left.size(); }
};

using Chord = std::vector<int>;  // MIDI notes, the root first

// A band-limited sawtooth (PolyBLEP) with its own phase.
class Saw {
 public:
  Saw(double hz, double phase) : step_(hz / kSampleRate), phase_(phase) {}
  double Next() {
    double value = 2.0 * phase_ - 1.0;
    if (phase_ < step_) {
      const double t = phase_ / step_;
      value -= t + t - t * t - 1.0;
    } else if (phase_ > 1.0 - step_) {
      const double t = (phase_ - 1.0) / step_;
      value -= t * t + t + t + 1.0;
    }
    phase_ += step_;
    if (phase_ >= 1.0) phase_ -= 1.0;
    return value;
  }

 private:
  double step_, phase_;
};

// Chord i sounds from i x kChordSeconds, swells in over `attack` seconds and dies away with
// time constant `release` after the next chord begins.
double ChordEnvelope(double t, int i, double attack, double release) {
  const double start = i * kChordSeconds, end = start + kChordSeconds;
  if (t < start) return 0;
  const double rise = std::min(1.0, (t - start) / attack);
  const double swell = rise * rise * (3 - 2 * rise);
  return t < end ? swell : swell * std::exp(-(t - end) / release);
}

// A pad: every chord note played by two detuned sawtooths, one per side, through a low-pass
// filter that slowly opens and closes.
void AddPad(Stereo& out, const std::vector<Chord>& chords, double gain, double cutoff,
            assets::Random& random) {
  Stereo bus(kSeconds);
  for (size_t i = 0; i < chords.size(); ++i) {
    const size_t first = size_t(i * kChordSeconds * kSampleRate);
    const size_t last = std::min(out.size(), first + size_t(12.0 * kSampleRate));
    for (int note : chords[i]) {
      Saw left(MidiToHz(note - 0.07), random.Uniform()),
          right(MidiToHz(note + 0.07), random.Uniform());
      for (size_t n = first; n < last; ++n) {
        const double e = ChordEnvelope(double(n) / kSampleRate, int(i), 2.0, 1.2);
        bus.left[n] += e * left.Next();
        bus.right[n] += e * right.Next();
      }
    }
  }
  assets::Svf filterLeft, filterRight;
  for (size_t n = 0; n < out.size(); ++n) {
    const double t = double(n) / kSampleRate;
    const double hz = cutoff * (1.0 + 0.45 * std::sin(2 * kPi * t / 12.0));
    filterLeft.Process(bus.left[n], hz);
    filterRight.Process(bus.right[n], hz * 1.05);
    out.left[n] += gain * filterLeft.Low();
    out.right[n] += gain * filterRight.Low();
  }
}

// A sine an octave below each chord's root.
void AddBass(Stereo& out, const std::vector<Chord>& chords, double gain) {
  for (size_t i = 0; i < chords.size(); ++i) {
    const double hz = MidiToHz(chords[i][0] - 12);
    const size_t first = size_t(i * kChordSeconds * kSampleRate);
    const size_t last = std::min(out.size(), first + size_t(12.0 * kSampleRate));
    for (size_t n = first; n < last; ++n) {
      const double t = double(n) / kSampleRate;
      const double v = gain * ChordEnvelope(t, int(i), 1.0, 0.8) * std::sin(2 * kPi * hz * t);
      out.left[n] += v;
      out.right[n] += v;
    }
  }
}

// A struck note: a sine with a slightly inharmonic overtone, decaying, placed by `pan`.
void AddBell(Stereo& out, double start, double hz, double gain, double pan) {
  const size_t first = size_t(start * kSampleRate);
  const size_t last = std::min(out.size(), first + size_t(5.0 * kSampleRate));
  for (size_t n = first; n < last; ++n) {
    const double t = double(n - first) / kSampleRate;
    const double v = gain * std::min(1.0, t / 0.004) *
                     (std::sin(2 * kPi * hz * t) * std::exp(-t / 1.4) +
                      0.3 * std::sin(2 * kPi * hz * 2.76 * t) * std::exp(-t / 0.4));
    out.left[n] += v * (1.0 - pan);
    out.right[n] += v * pan;
  }
}

// Plucked bass notes on a grid: a sawtooth whose filter snaps shut after each note.
void AddPulse(Stereo& out, const std::vector<int>& pattern, double noteSeconds, double gain) {
  Saw saw(1, 0);
  assets::Svf filter(1.6);
  const size_t perNote = size_t(noteSeconds * kSampleRate);
  for (size_t n = 0; n < out.size(); ++n) {
    if (n % perNote == 0) saw = Saw(MidiToHz(pattern[(n / perNote) % pattern.size()]), 0);
    const double t = double(n % perNote) / kSampleRate;
    filter.Process(saw.Next(), 250 + 1600 * std::exp(-t / 0.07));
    const double gate = std::min({1.0, t / 0.003, (noteSeconds - t) / 0.01});
    const double v = gain * gate * std::exp(-t / 0.22) * filter.Low();
    out.left[n] += v;
    out.right[n] += v;
  }
}

// A deep thud with a falling pitch from `start`.
void AddThud(Stereo& out, double start, double gain) {
  const size_t first = size_t(start * kSampleRate);
  double phase = 0;
  for (size_t n = first; n < std::min(out.size(), first + size_t(2.0 * kSampleRate)); ++n) {
    const double t = double(n - first) / kSampleRate;
    phase += 2 * kPi * (38 + 30 * std::exp(-t / 0.08)) / kSampleRate;
    const double v = gain * std::min(1.0, t / 0.005) * std::exp(-t / 0.45) * std::sin(phase);
    out.left[n] += v;
    out.right[n] += v;
  }
}

// A thud at every chord change.
void AddThuds(Stereo& out, int chords, double gain) {
  for (int i = 0; i < chords; ++i) AddThud(out, i * kChordSeconds, gain);
}

// A small stereo room (parallel damped combs into series all-passes, Schroeder style), mixed in
// at `wet`.
void AddReverb(Stereo& out, double wet) {
  struct Comb {
    std::vector<double> buffer;
    size_t index = 0;
    double store = 0;
    double Process(double x) {
      const double y = buffer[index];
      store = y * 0.75 + store * 0.25;
      buffer[index] = x + store * 0.82;
      index = (index + 1) % buffer.size();
      return y;
    }
  };
  struct AllPass {
    std::vector<double> buffer;
    size_t index = 0;
    double Process(double x) {
      const double y = buffer[index];
      buffer[index] = x + y * 0.5;
      index = (index + 1) % buffer.size();
      return y - x;
    }
  };
  for (int side = 0; side < 2; ++side) {
    std::vector<double>& channel = side == 0 ? out.left : out.right;
    const size_t spread = side * 23;
    std::vector<Comb> combs;
    for (size_t length : {1116, 1188, 1277, 1356, 1422, 1491}) {
      combs.push_back({std::vector<double>(length + spread), 0, 0});
    }
    std::vector<AllPass> passes;
    for (size_t length : {556, 441, 341}) passes.push_back({std::vector<double>(length + spread)});
    for (double& sample : channel) {
      double y = 0;
      for (Comb& comb : combs) y += comb.Process(sample * 0.03);
      for (AllPass& pass : passes) y = pass.Process(y);
      sample += wet * y;
    }
  }
}

// Fades in and out, scales to a peak of 0.8 and interleaves the two sides.
std::vector<float> Finish(const Stereo& music, double fadeIn, double fadeOut) {
  double loudest = 1e-9;
  for (size_t n = 0; n < music.size(); ++n) {
    loudest = std::max({loudest, std::abs(music.left[n]), std::abs(music.right[n])});
  }
  std::vector<float> samples;
  samples.reserve(music.size() * 2);
  for (size_t n = 0; n < music.size(); ++n) {
    const double t = double(n) / kSampleRate;
    const double fade = std::min({1.0, t / fadeIn, (kSeconds - t) / fadeOut});
    samples.push_back(float(music.left[n] * fade * 0.8 / loudest));
    samples.push_back(float(music.right[n] * fade * 0.8 / loudest));
  }
  return samples;
}

std::vector<float> Drift() {
  assets::Random random(0xD21F7);
  Stereo music(kSeconds);
  // Dm9, Bbmaj7, Fmaj7 over C, Gm9.
  const std::vector<Chord> chords = {
      {50, 57, 60, 64, 65}, {46, 53, 57, 62, 69}, {48, 53, 57, 64, 67}, {43, 50, 53, 57, 58}};
  AddPad(music, chords, 0.16, 900, random);
  AddBass(music, chords, 0.22);
  const int scale[] = {74, 77, 79, 81, 84, 86, 89};  // D minor pentatonic, two octaves
  for (double t = 1.5; t < kSeconds - 4.0; t += 0.75) {
    if (random.Uniform() < 0.45) {
      AddBell(music, t, MidiToHz(scale[size_t(random.Uniform() * 7)]), 0.09,
              random.Uniform(0.2, 0.8));
    }
  }
  AddReverb(music, 0.9);
  return Finish(music, 0.5, 2.5);
}

std::vector<float> Tension() {
  assets::Random random(0x7E2510);
  Stereo music(kSeconds);
  // Dm, Bb, Gm, A.
  const std::vector<Chord> chords = {
      {50, 57, 62, 65}, {46, 53, 58, 62}, {43, 50, 55, 58}, {45, 52, 57, 61}};
  AddPad(music, chords, 0.10, 650, random);
  AddPad(music, {{26, 33}, {26, 33}, {26, 33}, {26, 33}}, 0.12, 220, random);
  AddPulse(music, {38, 38, 41, 38, 43, 38, 41, 40}, 0.3, 0.35);
  AddThuds(music, 4, 0.5);
  AddReverb(music, 0.6);
  return Finish(music, 0.3, 2.0);
}

std::vector<float> MenuTheme() {
  assets::Random random(0x3E2D);
  Stereo music(kSeconds);
  // Fmaj7, Cadd9 over E, Dm7, Bbmaj9: broad and hopeful.
  const std::vector<Chord> chords = {
      {53, 60, 64, 65, 69}, {52, 55, 60, 62, 67}, {50, 57, 60, 65, 69}, {46, 53, 57, 60, 62}};
  AddPad(music, chords, 0.17, 1300, random);
  AddBass(music, chords, 0.25);
  // A slow rising figure on the bells, one phrase a chord.
  const int melody[] = {72, 77, 79, 81, 79, 76, 74, 72, 74, 77, 81, 84, 82, 81, 77, 74};
  for (int i = 0; i < 16; ++i) {
    AddBell(music, 0.8 + i * 1.5, MidiToHz(melody[i]), 0.1, 0.3 + 0.4 * (i % 2));
  }
  AddReverb(music, 0.8);
  return Finish(music, 1.0, 3.0);
}

std::vector<float> Battle() {
  assets::Random random(0xBA771E);
  Stereo music(kSeconds);
  // Em, C, D, B: driving.
  const std::vector<Chord> chords = {
      {52, 59, 64, 67}, {48, 55, 60, 64}, {50, 57, 62, 66}, {47, 54, 59, 63}};
  AddPad(music, chords, 0.09, 1100, random);
  AddPulse(music, {40, 40, 52, 40, 40, 50, 40, 47, 36, 36, 48, 36, 38, 38, 50, 42}, 0.15, 0.4);
  // A thud on every beat, louder on each chord change.
  for (double t = 0; t < kSeconds - 1.0; t += 0.6) AddThud(music, t, 0.35);
  AddThuds(music, 4, 0.4);
  for (double t = 0.3; t < kSeconds - 2.0; t += 0.6) {
    if (random.Uniform() < 0.3)
      AddBell(music, t, MidiToHz(76 + 3 * (random.Next() % 3)), 0.05, 0.5);
  }
  AddReverb(music, 0.4);
  return Finish(music, 0.2, 1.5);
}

std::vector<float> Victory() {
  assets::Random random(0x71C7);
  Stereo music(kSeconds);
  // C, G over B, Am, F then home: bright and resolved.
  const std::vector<Chord> chords = {
      {48, 55, 60, 64, 67}, {47, 55, 59, 62, 67}, {45, 52, 57, 60, 64}, {41, 53, 57, 60, 65}};
  AddPad(music, chords, 0.16, 1600, random);
  AddBass(music, chords, 0.25);
  // A fanfare of arpeggios on the bells over each chord, climbing.
  for (size_t i = 0; i < chords.size(); ++i) {
    for (int k = 0; k < 8; ++k) {
      const int note = chords[i][1 + k % 4] + 12 * (1 + k / 4);
      AddBell(music, i * kChordSeconds + 0.2 + k * 0.25, MidiToHz(note), 0.08, 0.2 + 0.08 * k);
    }
  }
  AddThuds(music, 1, 0.4);
  AddReverb(music, 0.7);
  return Finish(music, 0.1, 3.0);
}

}  // namespace

int main(int argc, char** argv) {
  return assets::RunGenerator(argc, argv, 1, "GAME_DIR", [](char** args) {
    const auto music = std::filesystem::path(args[1]) / "sound" / "music";
    assets::WriteWav(music / "ambient-drift.wav", kSampleRate, 2, Drift());
    assets::WriteWav(music / "ambient-tension.wav", kSampleRate, 2, Tension());
    assets::WriteWav(music / "menu-theme.wav", kSampleRate, 2, MenuTheme());
    assets::WriteWav(music / "battle.wav", kSampleRate, 2, Battle());
    assets::WriteWav(music / "victory.wav", kSampleRate, 2, Victory());
  });
}
