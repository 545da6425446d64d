// Small building blocks shared by the sound generators.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <vector>

#include "tools/wav_file.h"

namespace assets {

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;

inline double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// State-variable filter (Chamberlin, two passes per sample for stability at high cutoffs):
// low-pass, band-pass and high-pass outputs of one input.
class Svf {
 public:
  explicit Svf(double q = 0.7) : damping_(1.0 / q) {}

  void Process(double input, double cutoffHz) {
    const double f =
        2.0 * std::sin(kPi * std::min(cutoffHz, 0.2 * kSampleRate) / (2.0 * kSampleRate));
    for (int pass = 0; pass < 2; ++pass) {
      low_ += f * band_;
      high_ = input - low_ - damping_ * band_;
      band_ += f * high_;
    }
  }
  double Low() const { return low_; }
  double Band() const { return band_; }
  double High() const { return high_; }

 private:
  double damping_;
  double low_ = 0, band_ = 0, high_ = 0;
};

// `frames` frames of sound(t) scaled to the given peak.
inline std::vector<float> RenderScaled(size_t frames, double peak,
                                       const std::function<double(double)>& sound) {
  std::vector<float> samples(frames);
  double loudest = 1e-9;
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<float>(sound(double(i) / kSampleRate));
    loudest = std::max(loudest, double(std::abs(samples[i])));
  }
  for (float& s : samples) s = static_cast<float>(s * peak / loudest);
  return samples;
}

// Renders `seconds` of sound(t), scales it to the given peak and fades out its last 10 ms so
// that it never ends in a click.
inline std::vector<float> Render(double seconds, double peak,
                                 const std::function<double(double)>& sound) {
  std::vector<float> samples =
      RenderScaled(static_cast<size_t>(seconds * kSampleRate), peak, sound);
  const size_t fade = kSampleRate / 100;
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] *= static_cast<float>(std::min(1.0, double(samples.size() - i) / fade));
  }
  return samples;
}

// A sound kept going by its owner: a lead-in, then a loop from `loopStart` to the end.
struct LoopedSound {
  std::vector<float> samples;
  size_t loopStart = 0;
};

// Renders a 0.1 s lead-in and `loopSeconds` of sound(t) after it, scaled to the given peak. The
// loop's last 0.1 s fade into the lead-in's last 0.1 s, so that the loop's end runs on into its
// start without a seam whatever the sound.
inline LoopedSound RenderLoop(double loopSeconds, double peak,
                              const std::function<double(double)>& sound) {
  const size_t lead = kSampleRate / 10, fade = kSampleRate / 10;
  LoopedSound looped{
      RenderScaled(lead + static_cast<size_t>(loopSeconds * kSampleRate), peak, sound), lead};
  std::vector<float>& s = looped.samples;
  const size_t from = s.size() - fade;
  for (size_t i = 0; i < fade; ++i) {
    const double w = double(i + 1) / fade;
    s[from + i] = static_cast<float>(s[from + i] * (1.0 - w) + s[lead - fade + i] * w);
  }
  return looped;
}

// A looped mono sound at the generators' rate, with its loop marked in the file.
inline void WriteLoopedWav(const std::filesystem::path& file, const LoopedSound& sound) {
  WriteWav(file, kSampleRate, 1, sound.samples, sound.loopStart);
}

// An envelope that rises linearly over `attack` seconds and then decays with time constant
// `decay`; 0 before `start`.
inline double Envelope(double t, double start, double attack, double decay) {
  t -= start;
  if (t < 0) return 0;
  return std::min(1.0, t / attack) * std::exp(-t / decay);
}

}  // namespace assets
