#include "platform/video/ffmpeg_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <optional>
#include <utility>

namespace plat::video {

namespace {

// The file of each library: the major version the program was compiled against.
const char* const kAvutil = "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR);
const char* const kAvcodec = "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR);
const char* const kAvformat = "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR);
const char* const kSwresample = "libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR);
const char* const kSwscale = "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR);

std::optional<FfmpegLibrary> Load() {
  struct Opened {
    void* avutil = nullptr;
    void* avcodec = nullptr;
    void* avformat = nullptr;
    void* swresample = nullptr;
    void* swscale = nullptr;
  } handles;
  const std::pair<void**, const char*> files[] = {{&handles.avutil, kAvutil},
                                                  {&handles.avcodec, kAvcodec},
                                                  {&handles.avformat, kAvformat},
                                                  {&handles.swresample, kSwresample},
                                                  {&handles.swscale, kSwscale}};
  for (const auto& [handle, file] : files) {
    *handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!*handle) {
      std::fprintf(stderr, "video: cannot load %s (%s); movies do not play\n", file, dlerror());
      return std::nullopt;
    }
  }
  FfmpegLibrary f;
  bool complete = true;
#define OV_FFMPEG_BIND(library, function)                                                      \
  f.function = reinterpret_cast<decltype(f.function)>(dlsym(handles.library, #function));      \
  if (!f.function) {                                                                           \
    std::fprintf(stderr, "video: lib" #library " has no %s; movies do not play\n", #function); \
    complete = false;                                                                          \
  }
  OV_FFMPEG_FUNCTIONS(OV_FFMPEG_BIND)
#undef OV_FFMPEG_BIND
  if (!complete) return std::nullopt;
  // A broken movie says why once; FFmpeg's notes on every damaged packet are left out.
  f.av_log_set_level(AV_LOG_ERROR);
  return f;
}

const FfmpegLibrary* loaded = nullptr;

}  // namespace

const FfmpegLibrary* LoadFfmpeg() {
  static const std::optional<FfmpegLibrary> library = Load();
  if (library) loaded = &*library;
  return loaded;
}

const FfmpegLibrary* LoadedFfmpeg() { return loaded; }

}  // namespace plat::video
