// FFmpeg's functions that the player calls, bound from its shared libraries when the first movie
// opens. Linked into the program, these libraries and the dozens they need would be loaded and
// bound at every start, which costs more than the rest of a headless start; most runs play no
// movie, or only after the game is up.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace plat::video {

// X(library, function) for every function the player calls; the library without its "lib".
#define OV_FFMPEG_FUNCTIONS(X)              \
  X(avutil, av_channel_layout_default)      \
  X(avutil, av_dict_free)                   \
  X(avutil, av_dict_set_int)                \
  X(avutil, av_frame_alloc)                 \
  X(avutil, av_frame_free)                  \
  X(avutil, av_frame_unref)                 \
  X(avutil, av_log_set_level)               \
  X(avutil, av_rescale_q)                   \
  X(avcodec, av_packet_alloc)               \
  X(avcodec, av_packet_clone)               \
  X(avcodec, av_packet_free)                \
  X(avcodec, av_packet_unref)               \
  X(avcodec, avcodec_alloc_context3)        \
  X(avcodec, avcodec_find_decoder)          \
  X(avcodec, avcodec_free_context)          \
  X(avcodec, avcodec_open2)                 \
  X(avcodec, avcodec_parameters_to_context) \
  X(avcodec, avcodec_receive_frame)         \
  X(avcodec, avcodec_send_packet)           \
  X(avformat, av_find_best_stream)          \
  X(avformat, av_read_frame)                \
  X(avformat, avformat_close_input)         \
  X(avformat, avformat_find_stream_info)    \
  X(avformat, avformat_open_input)          \
  X(swresample, swr_alloc_set_opts2)        \
  X(swresample, swr_convert)                \
  X(swresample, swr_free)                   \
  X(swresample, swr_get_out_samples)        \
  X(swresample, swr_init)                   \
  X(swscale, sws_freeContext)               \
  X(swscale, sws_getCachedContext)          \
  X(swscale, sws_scale)

struct FfmpegLibrary {
#define OV_FFMPEG_POINTER(library, function) decltype(&::function) function = nullptr;
  OV_FFMPEG_FUNCTIONS(OV_FFMPEG_POINTER)
#undef OV_FFMPEG_POINTER
};

// Loads the libraries on the first call (and quietens FFmpeg's notes on damaged packets); null
// when a library or a function cannot be found, said once on stderr.
const FfmpegLibrary* LoadFfmpeg();
// The functions when they were loaded before, else null; never loads them.
const FfmpegLibrary* LoadedFfmpeg();

}  // namespace plat::video
