// Small building blocks shared by the sound generators.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <vector>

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

// Renders `seconds` of sound(t), scales it to the given peak and fades out its last 10 ms so
// that it never ends in a click.
inline std::vector<float> Render(double seconds, double peak,
                                 const std::function<double(double)>& sound) {
  std::vector<float> samples(static_cast<size_t>(seconds * kSampleRate));
  double loudest = 1e-9;
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<float>(sound(double(i) / kSampleRate));
    loudest = std::max(loudest, double(std::abs(samples[i])));
  }
  const size_t fade = kSampleRate / 100;
  for (size_t i = 0; i < samples.size(); ++i) {
    const double tail = std::min(1.0, double(samples.size() - i) / fade);
    samples[i] = static_cast<float>(samples[i] * peak / loudest * tail);
  }
  return samples;
}

// An envelope that rises linearly over `attack` seconds and then decays with time constant
// `decay`; 0 before `start`.
inline double Envelope(double t, double start, double attack, double decay) {
  t -= start;
  if (t < 0) return 0;
  return std::min(1.0, t / attack) * std::exp(-t / decay);
}

}  // namespace assets
