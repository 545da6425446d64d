// The real-window harness's measuring tool (tools/window-test.sh): reads window dumps made by
// xwd and the sound file written by OpenAL Soft's wave output, and prints numbers the harness
// compares. Regions are x y w h in the dump's pixels.
//
//   window_probe png DUMP FILE.png                  the dump as a PNG (kept to be looked at)
//   window_probe size DUMP                          "W H"
//   window_probe region DUMP x y w h                "MEAN LIT": mean luma 0..255, and the
//                                                   per mille of pixels with luma >= 160
//   window_probe tint DUMP x y w h r|g|b            per mille of the region's pixels of that
//                                                   hue: the channel at least 24 and more than
//                                                   twice each of the others (a dim line counts)
//   window_probe tint DUMP x y w h RRGGBB           per mille of the region's pixels of that
//                                                   colour's hue (hex, e.g. 5aaaff): within 20
//                                                   degrees of it, the brightest channel at
//                                                   least 96 (a dark sky's tint does not count)
//                                                   and at least 40 % saturation
//   window_probe mark DUMP x y w h RRGGBB [MOST]    "X Y N SPAN": the middle of the region's
//                                                   marks of that hue (within 8 degrees, at
//                                                   least 70 % saturation): its pixels but
//                                                   those of lines of text, of specks and of
//                                                   shapes over MOST pixels wide or high (the
//                                                   HUD's brackets and arrows, not its labels
//                                                   and messages, nor trails and flashes),
//                                                   their number and the larger side of the
//                                                   box round them ("-1 -1 0 0" when none)
//   window_probe span DUMP x y w h LUMA             "FIRST LAST": the first and last column of
//                                                   the region holding a pixel of at least that
//                                                   luma (-1 -1 when none)
//   window_probe each DUMP                          the measures region, tint, mark and span
//                                                   of one dump, a line each on standard input
//                                                   ("tint x y w h RRGGBB"), their answers in
//                                                   order (reading a large dump takes longer
//                                                   than a measure of it)
//   window_probe diff DUMP1 DUMP2 x y w h           mean absolute difference of luma 0..255
//   window_probe shift DUMP1 DUMP2 x y w h MAX      "DX DIFF": the sideways shift (-MAX..MAX
//                                                   pixels) of the region's picture from the
//                                                   first dump to the second that matches best,
//                                                   and the mean luma difference left there
//   window_probe level WAV FROM_S TO_S              RMS level in dBFS of that stretch of a
//                                                   16-bit PCM wave file (its header may still
//                                                   say 0 bytes: the file is read as it stands)
//   window_probe seconds WAV                        seconds of sound recorded so far
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/image_file.h"

namespace {

// Up to `count` bytes of a file from `from` on, in one read (dumps are megabytes and the
// harness asks many times a case: byte-wise stream reading was most of its measuring time).
std::vector<std::uint8_t> ReadFile(const char* path, std::uint64_t from = 0,
                                   std::uint64_t count = UINT64_MAX) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw std::runtime_error(std::string("cannot read ") + path);
  const std::uint64_t size = static_cast<std::uint64_t>(in.tellg());
  const std::uint64_t start = std::min(from, size);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min(count, size - start)));
  in.seekg(static_cast<std::streamoff>(start));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

std::uint32_t Big32(const std::vector<std::uint8_t>& b, std::size_t at) {
  if (at + 4 > b.size()) throw std::runtime_error("truncated window dump");
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
         (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// The bit shift and width of a colour mask.
struct Channel {
  int shift = 0;
  int bits = 0;
  explicit Channel(std::uint32_t mask) {
    if (!mask) return;
    while (!(mask & 1u)) mask >>= 1, ++shift;
    while (mask & 1u) mask >>= 1, ++bits;
  }
  std::uint8_t Of(std::uint32_t pixel) const {
    if (bits == 0) return 0;
    const std::uint32_t v = (pixel >> shift) & ((1u << bits) - 1u);
    return static_cast<std::uint8_t>(v * 255u / ((1u << bits) - 1u));
  }
};

// The header of a true-colour ZPixmap dump (what xwd writes for a 24- or 32-bit window).
struct DumpHeader {
  std::uint32_t width = 0, height = 0, byteOrder = 0, step = 0, bytesPerLine = 0;
  std::uint32_t redMask = 0, greenMask = 0, blueMask = 0;
  std::size_t pixelsAt = 0;

  DumpHeader(const std::vector<std::uint8_t>& b, const char* path) {
    auto field = [&](int i) { return Big32(b, static_cast<std::size_t>(i) * 4); };
    const std::uint32_t headerSize = field(0), format = field(2), bitsPerPixel = field(11),
                        ncolors = field(19);
    width = field(4);
    height = field(5);
    byteOrder = field(7);
    bytesPerLine = field(12);
    redMask = field(14);
    greenMask = field(15);
    blueMask = field(16);
    if (field(1) != 7 || format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24) || width == 0 ||
        height == 0 || width > 16384 || height > 16384) {
      throw std::runtime_error(std::string(path) + ": not a true-colour xwd dump");
    }
    step = bitsPerPixel / 8;
    pixelsAt = std::size_t{headerSize} + std::size_t{ncolors} * 12;
    if (bytesPerLine < width * step) {
      throw std::runtime_error(std::string(path) + ": truncated window dump");
    }
  }
  std::size_t FileSize() const { return pixelsAt + std::size_t{bytesPerLine} * height; }
};

// The fixed part of a dump's header: enough for its size and pixel format.
constexpr std::uint64_t kDumpHeaderBytes = 100;

// The dump as 8-bit RGB.
assets::Image8 ReadDump(const char* path) {
  const std::vector<std::uint8_t> b = ReadFile(path);
  const DumpHeader h(b, path);
  if (h.FileSize() > b.size())
    throw std::runtime_error(std::string(path) + ": truncated window dump");
  const Channel red(h.redMask), green(h.greenMask), blue(h.blueMask);
  // 8-bit channels in least-significant-first pixels (what an X server on this machine writes):
  // each channel is one byte of the pixel.
  const bool bytewise = h.byteOrder == 0 && red.bits == 8 && green.bits == 8 && blue.bits == 8 &&
                        red.shift % 8 == 0 && green.shift % 8 == 0 && blue.shift % 8 == 0;
  assets::Image8 image(static_cast<int>(h.width), static_cast<int>(h.height), 3);
  for (std::uint32_t y = 0; y < h.height; ++y) {
    const std::uint8_t* row = &b[h.pixelsAt + std::size_t{h.bytesPerLine} * y];
    std::uint8_t* out = image.At(0, static_cast<int>(y));
    for (std::uint32_t x = 0; x < h.width; ++x, out += 3) {
      const std::uint8_t* p = row + x * h.step;
      if (bytewise) {
        out[0] = p[red.shift / 8];
        out[1] = p[green.shift / 8];
        out[2] = p[blue.shift / 8];
        continue;
      }
      std::uint32_t v = 0;
      for (std::size_t i = 0; i < h.step; ++i) {
        const std::size_t byte =
            h.byteOrder == 0 ? h.step - 1 - i : i;  // 0: least significant first
        v = (v << 8) | p[byte];
      }
      out[0] = red.Of(v);
      out[1] = green.Of(v);
      out[2] = blue.Of(v);
    }
  }
  return image;
}

struct Region {
  int x0, y0, x1, y1;  // x1, y1 exclusive; clipped to the image
};

Region ReadRegion(char** args, const assets::Image8& image) {
  const int x = std::atoi(args[0]), y = std::atoi(args[1]);
  const int w = std::atoi(args[2]), h = std::atoi(args[3]);
  Region r{std::clamp(x, 0, image.width), std::clamp(y, 0, image.height),
           std::clamp(x + w, 0, image.width), std::clamp(y + h, 0, image.height)};
  if (r.x1 <= r.x0 || r.y1 <= r.y0) throw std::runtime_error("the region lies outside the dump");
  return r;
}

int Luma(assets::Image8& image, int x, int y) {
  const std::uint8_t* p = image.At(x, y);
  return (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000;
}

void PrintRegion(assets::Image8& image, const Region& r) {
  double sum = 0;
  long lit = 0;
  for (int y = r.y0; y < r.y1; ++y) {
    for (int x = r.x0; x < r.x1; ++x) {
      const int l = Luma(image, x, y);
      sum += l;
      lit += l >= 160;
    }
  }
  const double count = double(r.x1 - r.x0) * (r.y1 - r.y0);
  std::printf("%.1f %ld\n", sum / count, std::lround(lit * 1000.0 / count));
}

// Hue in degrees 0..360 and saturation 0..1 of an 8-bit colour; -1 hue for a grey.
struct Hue {
  double degrees = -1.0;
  double saturation = 0.0;
  int brightest = 0;
};
Hue HueOf(int r, int g, int b) {
  Hue hue;
  const int most = std::max({r, g, b}), least = std::min({r, g, b});
  hue.brightest = most;
  if (most == 0 || most == least) return hue;
  const double span = most - least;
  hue.saturation = span / most;
  double h = most == r ? (g - b) / span : most == g ? 2.0 + (b - r) / span : 4.0 + (r - g) / span;
  h *= 60.0;
  hue.degrees = h < 0 ? h + 360.0 : h;
  return hue;
}

// A pixel of a primary hue (r, g or b) or of the hue of a colour given as hex RRGGBB.
std::function<bool(const std::uint8_t*)> HueTest(const std::string& hue, double apartMost = 20.0,
                                                 double leastSaturation = 0.4) {
  const int channel = hue == "r" ? 0 : hue == "g" ? 1 : hue == "b" ? 2 : -1;
  if (channel >= 0) {
    return [channel](const std::uint8_t* p) {
      const int c = p[channel], o1 = p[(channel + 1) % 3], o2 = p[(channel + 2) % 3];
      return c >= 24 && c >= 2 * o1 + 16 && c >= 2 * o2 + 16;
    };
  }
  char* end = nullptr;
  const unsigned long rgb = hue.size() == 6 ? std::strtoul(hue.c_str(), &end, 16) : 0;
  const Hue wanted = HueOf(int(rgb >> 16 & 0xff), int(rgb >> 8 & 0xff), int(rgb & 0xff));
  if (!end || *end || wanted.degrees < 0) {
    throw std::runtime_error("a hue is r, g, b or a coloured hex RRGGBB");
  }
  return [wanted, apartMost, leastSaturation](const std::uint8_t* p) {
    const Hue h = HueOf(p[0], p[1], p[2]);
    if (h.degrees < 0 || h.brightest < 96 || h.saturation < leastSaturation) return false;
    const double apart = std::abs(h.degrees - wanted.degrees);
    return std::min(apart, 360.0 - apart) <= apartMost;
  };
}

void PrintTint(assets::Image8& image, const Region& r, const std::string& hue) {
  const auto tinted = HueTest(hue);
  long count = 0;
  for (int y = r.y0; y < r.y1; ++y) {
    for (int x = r.x0; x < r.x1; ++x) count += tinted(image.At(x, y));
  }
  const double pixels = double(r.x1 - r.x0) * (r.y1 - r.y0);
  std::printf("%ld\n", std::lround(count * 1000.0 / pixels));
}

// The HUD's marks of a hue in the region: its pixels grouped into 8-connected shapes, less
// the lines of text. Shapes of about one height side by side (each overlapping its neighbour
// over half the taller one's height, at most 4 pixels apart) are letters of one line; a line of
// three or more that is over three times as wide as high is text, and is left out (the centre
// messages, the labels), and so are specks. Prints the middle of the other shapes' pixels and
// their number.
constexpr long kLeastMarkPixels = 8;  // fewer: a speck (a star's or crosshair's edge)

void PrintMark(assets::Image8& image, const Region& r, const std::string& hue, int most) {
  // The HUD draws its marks in pure colours: a narrow hue, richly saturated (not the orange of
  // engine glows and trails beside a red).
  const auto tinted = HueTest(hue, 8.0, 0.7);
  const int w = r.x1 - r.x0, h = r.y1 - r.y0;
  std::vector<std::uint8_t> of(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) of[std::size_t(y) * w + x] = tinted(image.At(r.x0 + x, r.y0 + y));
  }
  struct Shape {
    int x0, y0, x1, y1;  // inclusive
    double sx = 0, sy = 0;
    long count = 0;
    int line = -1;
  };
  std::vector<Shape> shapes;
  std::vector<int> stack;
  for (int start = 0; start < w * h; ++start) {
    if (of[std::size_t(start)] != 1) continue;
    Shape shape{w, h, -1, -1};
    stack.assign(1, start);
    of[std::size_t(start)] = 2;
    while (!stack.empty()) {
      const int at = stack.back();
      stack.pop_back();
      const int x = at % w, y = at / w;
      shape.x0 = std::min(shape.x0, x), shape.x1 = std::max(shape.x1, x);
      shape.y0 = std::min(shape.y0, y), shape.y1 = std::max(shape.y1, y);
      shape.sx += r.x0 + x, shape.sy += r.y0 + y, ++shape.count;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h || of[std::size_t(ny) * w + nx] != 1) continue;
          of[std::size_t(ny) * w + nx] = 2;
          stack.push_back(ny * w + nx);
        }
      }
    }
    shapes.push_back(shape);
  }
  // Letters of one line: joined through their neighbours (a union of shapes by index).
  std::vector<int> parent(shapes.size());
  for (std::size_t i = 0; i < shapes.size(); ++i) parent[i] = static_cast<int>(i);
  std::function<int(int)> root = [&](int i) {
    return parent[i] == i ? i : parent[i] = root(parent[i]);
  };
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    for (std::size_t j = i + 1; j < shapes.size(); ++j) {
      const Shape &a = shapes[i], &b = shapes[j];
      const int overlap = std::min(a.y1, b.y1) - std::max(a.y0, b.y0) + 1;
      const int taller = std::max(a.y1 - a.y0, b.y1 - b.y0) + 1;
      const int gap = std::max(a.x0, b.x0) - std::min(a.x1, b.x1) - 1;
      if (2 * overlap > taller && gap <= 4) parent[root(int(i))] = root(int(j));
    }
  }
  struct Line {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, shapes = 0;
  };
  std::vector<Line> lines(shapes.size());
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    Line& line = lines[std::size_t(root(int(i)))];
    line.x0 = std::min(line.x0, shapes[i].x0), line.x1 = std::max(line.x1, shapes[i].x1);
    line.y0 = std::min(line.y0, shapes[i].y0), line.y1 = std::max(line.y1, shapes[i].y1);
    ++line.shapes;
  }
  double sx = 0, sy = 0;
  long count = 0;
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    const Line& line = lines[std::size_t(root(int(i)))];
    if (line.shapes >= 3 && line.x1 - line.x0 + 1 > 3 * (line.y1 - line.y0 + 1)) continue;
    const Shape& shape = shapes[i];
    if (shape.count < kLeastMarkPixels) continue;
    if (most > 0 && std::max(shape.x1 - shape.x0, shape.y1 - shape.y0) >= most) continue;
    sx += shape.sx, sy += shape.sy, count += shape.count;
    x0 = std::min(x0, shape.x0), y0 = std::min(y0, shape.y0);
    x1 = std::max(x1, shape.x1), y1 = std::max(y1, shape.y1);
  }
  if (count == 0) {
    std::printf("-1 -1 0 0\n");
    return;
  }
  std::printf("%ld %ld %ld %d\n", std::lround(sx / count), std::lround(sy / count), count,
              std::max(x1 - x0, y1 - y0) + 1);
}

void PrintSpan(assets::Image8& image, const Region& r, int threshold) {
  int first = -1, last = -1;
  for (int x = r.x0; x < r.x1; ++x) {
    for (int y = r.y0; y < r.y1; ++y) {
      if (Luma(image, x, y) >= threshold) {
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
  }
  std::printf("%d %d\n", first, last);
}

void PrintDiff(assets::Image8& a, assets::Image8& b, const Region& r) {
  if (a.width != b.width || a.height != b.height) throw std::runtime_error("dumps differ in size");
  double sum = 0;
  for (int y = r.y0; y < r.y1; ++y) {
    for (int x = r.x0; x < r.x1; ++x) sum += std::abs(Luma(a, x, y) - Luma(b, x, y));
  }
  std::printf("%.1f\n", sum / (double(r.x1 - r.x0) * (r.y1 - r.y0)));
}

// The region's luma rows, each as wide as the image (a shift looks past the region's sides).
std::vector<std::uint8_t> LumaPlane(assets::Image8& image, const Region& r) {
  std::vector<std::uint8_t> plane(static_cast<std::size_t>(image.width) * (r.y1 - r.y0));
  std::size_t i = 0;
  for (int y = r.y0; y < r.y1; ++y) {
    for (int x = 0; x < image.width; ++x) plane[i++] = static_cast<std::uint8_t>(Luma(image, x, y));
  }
  return plane;
}

// Each shift is scored over the region's columns whose shifted place lies in the image; a shift
// that leaves fewer than half of them is not tried.
void PrintShift(assets::Image8& a, assets::Image8& b, const Region& r, int most) {
  if (a.width != b.width || a.height != b.height) throw std::runtime_error("dumps differ in size");
  const std::vector<std::uint8_t> first = LumaPlane(a, r), second = LumaPlane(b, r);
  const int width = a.width, rows = r.y1 - r.y0;
  int best = 0;
  double bestDiff = 1e9;
  for (int dx = -most; dx <= most; ++dx) {
    const int x0 = std::max(r.x0, -dx), x1 = std::min(r.x1, width - dx);
    if (2 * (x1 - x0) < r.x1 - r.x0) continue;
    long sum = 0;
    for (int row = 0; row < rows; ++row) {
      const std::uint8_t* p = &first[static_cast<std::size_t>(row) * width];
      const std::uint8_t* q = &second[static_cast<std::size_t>(row) * width + dx];
      for (int x = x0; x < x1; ++x) sum += std::abs(p[x] - q[x]);
    }
    const double diff = double(sum) / (double(x1 - x0) * rows);
    if (diff < bestDiff || (diff == bestDiff && std::abs(dx) < std::abs(best))) {
      bestDiff = diff;
      best = dx;
    }
  }
  std::printf("%d %.1f\n", best, bestDiff);
}

// A 16-bit PCM wave file as it stands: its "data" chunk runs to the file's end (OpenAL Soft's
// wave output writes the sizes only when it closes the file). Channels and rate from "fmt ".
// Only the header is read here: a case's recording grows to tens of megabytes.
struct Wave {
  std::string path;
  int channels = 0;
  int rate = 0;
  std::size_t data = 0;
  std::size_t frames = 0;

  explicit Wave(const char* file) : path(file) {
    const std::vector<std::uint8_t> bytes = ReadFile(file, 0, kHeaderBytes);
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0) {
      throw std::runtime_error(path + ": not a wave file");
    }
    int bits = 0;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
      const std::uint32_t size = Little32(bytes, at + 4);
      if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && at + 24 <= bytes.size()) {
        channels = Little16(bytes, at + 10);
        rate = static_cast<int>(Little32(bytes, at + 12));
        bits = Little16(bytes, at + 22);
      } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
        data = at + 8;
        break;
      }
      at += 8 + size + (size & 1u);
    }
    if (!data || bits != 16 || channels <= 0 || rate <= 0) {
      throw std::runtime_error(path + ": not a 16-bit PCM wave file");
    }
    const std::uintmax_t fileSize = std::filesystem::file_size(path);
    frames = fileSize > data ? (fileSize - data) / (std::size_t(channels) * 2) : 0;
  }

  // The samples of frames [first, last), channels interleaved.
  std::vector<std::int16_t> Samples(std::size_t first, std::size_t last) const {
    const std::size_t frameBytes = std::size_t(channels) * 2;
    const std::vector<std::uint8_t> bytes =
        ReadFile(path.c_str(), data + first * frameBytes, (last - first) * frameBytes);
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
      samples[i] = static_cast<std::int16_t>(Little16(bytes, i * 2));
    }
    return samples;
  }

 private:
  static constexpr std::uint64_t kHeaderBytes = 4096;
  static int Little16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8);
  }
  static std::uint32_t Little32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) |
           (std::uint32_t(b[at + 2]) << 16) | (std::uint32_t(b[at + 3]) << 24);
  }
};

void PrintLevel(const char* path, double from, double to) {
  const Wave wave(path);
  const auto first =
      std::min(wave.frames, static_cast<std::size_t>(std::max(0.0, from) * wave.rate));
  const auto last = std::min(wave.frames, static_cast<std::size_t>(std::max(0.0, to) * wave.rate));
  double sum = 0;
  const std::vector<std::int16_t> samples =
      last > first ? wave.Samples(first, last) : std::vector<std::int16_t>{};
  for (const std::int16_t sample : samples) {
    const double s = sample;
    sum += s * s;
  }
  const double count = double(samples.size());
  const double rms = count > 0 ? std::sqrt(sum / count) / 32768.0 : 0.0;
  std::printf("%.1f\n", rms > 0 ? 20.0 * std::log10(rms) : -200.0);
}

// Whether COMMAND with N arguments after the dump is one of the measures of a single dump.
bool IsMeasure(const std::string& command, int n) {
  return (command == "region" && n == 4) || (command == "tint" && n == 5) ||
         (command == "mark" && (n == 5 || n == 6)) || (command == "span" && n == 5);
}

// One measure of a dump (IsMeasure), printed on its own line.
void Measure(assets::Image8& image, const std::string& command, char** a, int n) {
  const Region r = ReadRegion(a, image);
  if (command == "region") {
    PrintRegion(image, r);
  } else if (command == "tint") {
    PrintTint(image, r, a[4]);
  } else if (command == "mark") {
    PrintMark(image, r, a[4], n == 6 ? std::atoi(a[5]) : 0);
  } else {
    PrintSpan(image, r, std::atoi(a[4]));
  }
}

// The measures named on standard input, a line each, of one dump read once.
void MeasureEach(const char* path) {
  assets::Image8 image = ReadDump(path);
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::vector<std::string> parts;
    for (std::string word; words >> word;) parts.push_back(word);
    if (parts.empty()) continue;
    std::vector<char*> args;
    for (std::size_t i = 1; i < parts.size(); ++i) args.push_back(parts[i].data());
    const int n = static_cast<int>(args.size());
    if (!IsMeasure(parts[0], n)) throw std::runtime_error("each: not a measure: " + line);
    Measure(image, parts[0], args.data(), n);
  }
}

int Run(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  char** a = argv + 2;
  const int n = argc - 2;
  if (command == "png" && n == 2) {
    assets::WriteImage(a[1], ReadDump(a[0]));
  } else if (command == "size" && n == 1) {
    const DumpHeader header(ReadFile(a[0], 0, kDumpHeaderBytes), a[0]);
    if (header.FileSize() > std::filesystem::file_size(a[0])) {
      throw std::runtime_error(std::string(a[0]) + ": truncated window dump");
    }
    std::printf("%u %u\n", header.width, header.height);
  } else if (n >= 1 && IsMeasure(command, n - 1)) {
    assets::Image8 image = ReadDump(a[0]);
    Measure(image, command, a + 1, n - 1);
  } else if (command == "each" && n == 1) {
    MeasureEach(a[0]);
  } else if (command == "diff" && n == 6) {
    assets::Image8 first = ReadDump(a[0]);
    assets::Image8 second = ReadDump(a[1]);
    PrintDiff(first, second, ReadRegion(a + 2, first));
  } else if (command == "shift" && n == 7) {
    assets::Image8 first = ReadDump(a[0]);
    assets::Image8 second = ReadDump(a[1]);
    PrintShift(first, second, ReadRegion(a + 2, first), std::max(0, std::atoi(a[6])));
  } else if (command == "level" && n == 3) {
    PrintLevel(a[0], std::atof(a[1]), std::atof(a[2]));
  } else if (command == "seconds" && n == 1) {
    const Wave wave(a[0]);
    std::printf("%.2f\n", double(wave.frames) / wave.rate);
  } else {
    std::fprintf(stderr,
                 "usage: %s png DUMP FILE.png | size DUMP | region DUMP x y w h | "
                 "tint DUMP x y w h r|g|b|RRGGBB | mark DUMP x y w h RRGGBB [MOST] | "
                 "span DUMP x y w h LUMA | each DUMP | diff DUMP1 DUMP2 x y w h | "
                 "shift DUMP1 DUMP2 x y w h MAX | level WAV FROM_S TO_S | seconds WAV\n",
                 argv[0]);
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
    return 1;
  }
}
