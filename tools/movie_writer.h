// Writes movies with FFmpeg's own encoders (MPEG-4 part 2 pictures, MP2 sound) in an AVI file,
// bit-exact: the same pictures and sound give the same bytes on every build.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace assets {

struct MovieSpec {
  int width = 640, height = 480;
  int fps = 25;
  int sampleRate = 44100;
  int channels = 2;
  bool pictures = true;
  bool sound = true;
  // Uncompressed pictures (for test files that MPEG-4 cannot hold, such as huge sizes).
  bool rawPictures = false;
};

class MovieWriter {
 public:
  MovieWriter();
  ~MovieWriter();
  MovieWriter(const MovieWriter&) = delete;
  MovieWriter& operator=(const MovieWriter&) = delete;

  // Creates the file; throws std::runtime_error when it cannot.
  void Open(const std::string& path, const MovieSpec& spec);
  // One picture of width x height pixels, 0xAARRGGBB, top row first.
  void WriteFrame(const std::uint32_t* pixels);
  // Interleaved 16-bit samples (frames x channels).
  void WriteSound(const std::int16_t* samples, int frames);
  // Flushes the encoders and finishes the file.
  void Close();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace assets
