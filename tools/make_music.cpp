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
#include <cstdint>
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

// Adds a voice to the piece: voice(n) at each sample n from `first` up to `last` (cut at the
// piece's end), times `left` on the left side and `right` on the right. The voice is asked for
// its samples in order, so it may keep state from one to the next.
template <typename Voice>
void Mix(Stereo& out, size_t first, size_t last, double left, double right, Voice voice) {
  for (size_t n = first; n < std::min(out.size(), last); ++n) {
    const double v = voice(n);
    out.left[n] += v * left;
    out.right[n] += v * right;
  }
}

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
    Mix(out, first, first + size_t(12.0 * kSampleRate), 1.0, 1.0, [&](size_t n) {
      const double t = double(n) / kSampleRate;
      return gain * ChordEnvelope(t, int(i), 1.0, 0.8) * std::sin(2 * kPi * hz * t);
    });
  }
}

// A struck note: a sine with a slightly inharmonic overtone, decaying, placed by `pan`.
void AddBell(Stereo& out, double start, double hz, double gain, double pan) {
  const size_t first = size_t(start * kSampleRate);
  Mix(out, first, first + size_t(5.0 * kSampleRate), 1.0 - pan, pan, [&](size_t n) {
    const double t = double(n - first) / kSampleRate;
    return gain * std::min(1.0, t / 0.004) *
           (std::sin(2 * kPi * hz * t) * std::exp(-t / 1.4) +
            0.3 * std::sin(2 * kPi * hz * 2.76 * t) * std::exp(-t / 0.4));
  });
}

// Plucked bass notes on a grid: a sawtooth whose filter snaps shut after each note.
void AddPulse(Stereo& out, const std::vector<int>& pattern, double noteSeconds, double gain) {
  Saw saw(1, 0);
  assets::Svf filter(1.6);
  const size_t perNote = size_t(noteSeconds * kSampleRate);
  Mix(out, 0, out.size(), 1.0, 1.0, [&](size_t n) {
    if (n % perNote == 0) saw = Saw(MidiToHz(pattern[(n / perNote) % pattern.size()]), 0);
    const double t = double(n % perNote) / kSampleRate;
    filter.Process(saw.Next(), 250 + 1600 * std::exp(-t / 0.07));
    const double gate = std::min({1.0, t / 0.003, (noteSeconds - t) / 0.01});
    return gain * gate * std::exp(-t / 0.22) * filter.Low();
  });
}

// A deep thud with a falling pitch from `start`.
void AddThud(Stereo& out, double start, double gain) {
  const size_t first = size_t(start * kSampleRate);
  double phase = 0;
  Mix(out, first, first + size_t(2.0 * kSampleRate), 1.0, 1.0, [&](size_t n) {
    const double t = double(n - first) / kSampleRate;
    phase += 2 * kPi * (38 + 30 * std::exp(-t / 0.08)) / kSampleRate;
    return gain * std::min(1.0, t / 0.005) * std::exp(-t / 0.45) * std::sin(phase);
  });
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

// What every piece has: the seed of its random sequence, its chords on the pad (with a sine
// bass under them when `bass` is above 0), its room and its fades.
struct Piece {
  std::uint64_t seed;
  std::vector<Chord> chords;
  double pad, cutoff, bass;
  double room, fadeIn, fadeOut;
};

// The pad and the bass of the piece, then its own voices (drawing on the same random
// sequence), then the room; faded and levelled.
template <typename Voices>
std::vector<float> Compose(const Piece& piece, Voices voices) {
  assets::Random random(piece.seed);
  Stereo music(kSeconds);
  AddPad(music, piece.chords, piece.pad, piece.cutoff, random);
  if (piece.bass > 0) AddBass(music, piece.chords, piece.bass);
  voices(music, random);
  AddReverb(music, piece.room);
  return Finish(music, piece.fadeIn, piece.fadeOut);
}

std::vector<float> Drift() {
  // Dm9, Bbmaj7, Fmaj7 over C, Gm9.
  const Piece piece{.seed = 0xD21F7,
                    .chords = {{50, 57, 60, 64, 65},
                               {46, 53, 57, 62, 69},
                               {48, 53, 57, 64, 67},
                               {43, 50, 53, 57, 58}},
                    .pad = 0.16,
                    .cutoff = 900,
                    .bass = 0.22,
                    .room = 0.9,
                    .fadeIn = 0.5,
                    .fadeOut = 2.5};
  return Compose(piece, [](Stereo& music, assets::Random& random) {
    const int scale[] = {74, 77, 79, 81, 84, 86, 89};  // D minor pentatonic, two octaves
    for (double t = 1.5; t < kSeconds - 4.0; t += 0.75) {
      if (random.Uniform() < 0.45) {
        AddBell(music, t, MidiToHz(scale[size_t(random.Uniform() * 7)]), 0.09,
                random.Uniform(0.2, 0.8));
      }
    }
  });
}

std::vector<float> Tension() {
  // Dm, Bb, Gm, A, over a low drone.
  const Piece piece{
      .seed = 0x7E2510,
      .chords = {{50, 57, 62, 65}, {46, 53, 58, 62}, {43, 50, 55, 58}, {45, 52, 57, 61}},
      .pad = 0.10,
      .cutoff = 650,
      .bass = 0,
      .room = 0.6,
      .fadeIn = 0.3,
      .fadeOut = 2.0};
  return Compose(piece, [](Stereo& music, assets::Random& random) {
    AddPad(music, {{26, 33}, {26, 33}, {26, 33}, {26, 33}}, 0.12, 220, random);
    AddPulse(music, {38, 38, 41, 38, 43, 38, 41, 40}, 0.3, 0.35);
    AddThuds(music, 4, 0.5);
  });
}

std::vector<float> MenuTheme() {
  // Fmaj7, Cadd9 over E, Dm7, Bbmaj9: broad and hopeful.
  const Piece piece{.seed = 0x3E2D,
                    .chords = {{53, 60, 64, 65, 69},
                               {52, 55, 60, 62, 67},
                               {50, 57, 60, 65, 69},
                               {46, 53, 57, 60, 62}},
                    .pad = 0.17,
                    .cutoff = 1300,
                    .bass = 0.25,
                    .room = 0.8,
                    .fadeIn = 1.0,
                    .fadeOut = 3.0};
  return Compose(piece, [](Stereo& music, assets::Random&) {
    // A slow rising figure on the bells, one phrase a chord.
    const int melody[] = {72, 77, 79, 81, 79, 76, 74, 72, 74, 77, 81, 84, 82, 81, 77, 74};
    for (int i = 0; i < 16; ++i) {
      AddBell(music, 0.8 + i * 1.5, MidiToHz(melody[i]), 0.1, 0.3 + 0.4 * (i % 2));
    }
  });
}

std::vector<float> Battle() {
  // Em, C, D, B: driving.
  const Piece piece{
      .seed = 0xBA771E,
      .chords = {{52, 59, 64, 67}, {48, 55, 60, 64}, {50, 57, 62, 66}, {47, 54, 59, 63}},
      .pad = 0.09,
      .cutoff = 1100,
      .bass = 0,
      .room = 0.4,
      .fadeIn = 0.2,
      .fadeOut = 1.5};
  return Compose(piece, [](Stereo& music, assets::Random& random) {
    AddPulse(music, {40, 40, 52, 40, 40, 50, 40, 47, 36, 36, 48, 36, 38, 38, 50, 42}, 0.15, 0.4);
    // A thud on every beat, louder on each chord change.
    for (double t = 0; t < kSeconds - 1.0; t += 0.6) AddThud(music, t, 0.35);
    AddThuds(music, 4, 0.4);
    for (double t = 0.3; t < kSeconds - 2.0; t += 0.6) {
      if (random.Uniform() < 0.3)
        AddBell(music, t, MidiToHz(76 + 3 * (random.Next() % 3)), 0.05, 0.5);
    }
  });
}

std::vector<float> Victory() {
  // C, G over B, Am, F then home: bright and resolved.
  const Piece piece{.seed = 0x71C7,
                    .chords = {{48, 55, 60, 64, 67},
                               {47, 55, 59, 62, 67},
                               {45, 52, 57, 60, 64},
                               {41, 53, 57, 60, 65}},
                    .pad = 0.16,
                    .cutoff = 1600,
                    .bass = 0.25,
                    .room = 0.7,
                    .fadeIn = 0.1,
                    .fadeOut = 3.0};
  return Compose(piece, [&piece](Stereo& music, assets::Random&) {
    // A fanfare of arpeggios on the bells over each chord, climbing.
    for (size_t i = 0; i < piece.chords.size(); ++i) {
      for (int k = 0; k < 8; ++k) {
        const int note = piece.chords[i][1 + k % 4] + 12 * (1 + k / 4);
        AddBell(music, i * kChordSeconds + 0.2 + k * 0.25, MidiToHz(note), 0.08, 0.2 + 0.08 * k);
      }
    }
    AddThuds(music, 1, 0.4);
  });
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
