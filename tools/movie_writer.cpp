#include "tools/movie_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswscale/swscale.h>
}

#include <stdexcept>
#include <vector>

namespace assets {

namespace {

void Check(int result, const char* what) {
  if (result < 0) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(result, text, sizeof(text));
    throw std::runtime_error(std::string(what) + ": " + text);
  }
}

}  // namespace

struct MovieWriter::Impl {
  MovieSpec spec;
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* videoStream = nullptr;
  AVStream* audioStream = nullptr;
  SwsContext* scaler = nullptr;
  AVFrame* picture = nullptr;
  AVFrame* sound = nullptr;
  AVPacket* packet = nullptr;
  std::vector<std::int16_t> pendingSound;
  std::int64_t pictures = 0, samples = 0;
  bool open = false;

  ~Impl() {
    if (format && open) av_write_trailer(format);
    if (format && !(format->oformat->flags & AVFMT_NOFILE)) avio_closep(&format->pb);
    avformat_free_context(format);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    sws_freeContext(scaler);
    av_frame_free(&picture);
    av_frame_free(&sound);
    av_packet_free(&packet);
  }

  AVCodecContext* NewEncoder(AVCodecID id, AVStream** stream) {
    const AVCodec* codec = avcodec_find_encoder(id);
    if (!codec) throw std::runtime_error(std::string("no encoder ") + avcodec_get_name(id));
    AVCodecContext* c = avcodec_alloc_context3(codec);
    *stream = avformat_new_stream(format, nullptr);
    if (!c || !*stream) throw std::runtime_error("out of memory");
    c->flags |= AV_CODEC_FLAG_BITEXACT;
    c->thread_count = 1;
    if (format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    return c;
  }

  void OpenVideo() {
    const AVCodecID id = spec.rawPictures ? AV_CODEC_ID_RAWVIDEO : AV_CODEC_ID_MPEG4;
    video = NewEncoder(id, &videoStream);
    video->width = spec.width;
    video->height = spec.height;
    video->time_base = AVRational{1, spec.fps};
    video->framerate = AVRational{spec.fps, 1};
    video->pix_fmt = spec.rawPictures ? AV_PIX_FMT_BGR24 : AV_PIX_FMT_YUV420P;
    if (!spec.rawPictures) {
      video->gop_size = spec.fps;
      video->max_b_frames = 0;
      video->flags |= AV_CODEC_FLAG_QSCALE;
      video->global_quality = FF_QP2LAMBDA * 3;
    }
    Check(avcodec_open2(video, video->codec, nullptr), "opening the picture encoder");
    Check(avcodec_parameters_from_context(videoStream->codecpar, video), "picture stream");
    videoStream->time_base = video->time_base;
    picture = av_frame_alloc();
    picture->format = video->pix_fmt;
    picture->width = spec.width;
    picture->height = spec.height;
    Check(av_frame_get_buffer(picture, 0), "picture buffer");
    if (spec.rawPictures) return;
    scaler = sws_getContext(spec.width, spec.height, AV_PIX_FMT_BGRA, spec.width, spec.height,
                            video->pix_fmt, SWS_BILINEAR | SWS_BITEXACT | SWS_ACCURATE_RND, nullptr,
                            nullptr, nullptr);
    if (!scaler) throw std::runtime_error("no colour converter");
  }

  void OpenAudio() {
    audio = NewEncoder(AV_CODEC_ID_MP2, &audioStream);
    audio->sample_fmt = AV_SAMPLE_FMT_S16;
    audio->sample_rate = spec.sampleRate;
    av_channel_layout_default(&audio->ch_layout, spec.channels);
    audio->bit_rate = 64000 * spec.channels;
    audio->time_base = AVRational{1, spec.sampleRate};
    Check(avcodec_open2(audio, audio->codec, nullptr), "opening the sound encoder");
    Check(avcodec_parameters_from_context(audioStream->codecpar, audio), "sound stream");
    audioStream->time_base = audio->time_base;
    sound = av_frame_alloc();
    sound->format = audio->sample_fmt;
    sound->sample_rate = audio->sample_rate;
    sound->nb_samples = audio->frame_size;
    Check(av_channel_layout_copy(&sound->ch_layout, &audio->ch_layout), "sound layout");
    Check(av_frame_get_buffer(sound, 0), "sound buffer");
  }

  void Open(const std::string& path, const MovieSpec& s) {
    spec = s;
    Check(avformat_alloc_output_context2(&format, nullptr, "avi", path.c_str()), "container");
    format->flags |= AVFMT_FLAG_BITEXACT;
    if (spec.pictures) OpenVideo();
    if (spec.sound) OpenAudio();
    packet = av_packet_alloc();
    Check(avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE), path.c_str());
    Check(avformat_write_header(format, nullptr), "writing the header");
    open = true;
  }

  void Drain(AVCodecContext* c, AVStream* stream) {
    for (;;) {
      const int r = avcodec_receive_packet(c, packet);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return;
      Check(r, "encoding");
      av_packet_rescale_ts(packet, c->time_base, stream->time_base);
      packet->stream_index = stream->index;
      Check(av_interleaved_write_frame(format, packet), "writing");
    }
  }

  void WriteFrame(const std::uint32_t* pixels) {
    if (!video) return;
    Check(av_frame_make_writable(picture), "picture buffer");
    if (spec.rawPictures) {
      for (int y = 0; y < spec.height; ++y) {
        std::uint8_t* row =
            picture->data[0] + static_cast<std::ptrdiff_t>(y) * picture->linesize[0];
        for (int x = 0; x < spec.width; ++x) {
          const std::uint32_t p = pixels[static_cast<std::size_t>(y) * spec.width + x];
          row[3 * x] = p & 0xFF;
          row[3 * x + 1] = (p >> 8) & 0xFF;
          row[3 * x + 2] = (p >> 16) & 0xFF;
        }
      }
    } else {
      const std::uint8_t* src[4] = {reinterpret_cast<const std::uint8_t*>(pixels)};
      const int stride[4] = {spec.width * 4};
      sws_scale(scaler, src, stride, 0, spec.height, picture->data, picture->linesize);
    }
    picture->pts = pictures++;
    Check(avcodec_send_frame(video, picture), "encoding a picture");
    Drain(video, videoStream);
  }

  void EncodeSound(int frames) {
    Check(av_frame_make_writable(sound), "sound buffer");
    auto* out = reinterpret_cast<std::int16_t*>(sound->data[0]);
    const std::size_t n = static_cast<std::size_t>(frames) * spec.channels;
    std::copy(pendingSound.begin(), pendingSound.begin() + static_cast<std::ptrdiff_t>(n), out);
    std::fill(out + n, out + static_cast<std::size_t>(audio->frame_size) * spec.channels, 0);
    pendingSound.erase(pendingSound.begin(), pendingSound.begin() + static_cast<std::ptrdiff_t>(n));
    sound->pts = samples;
    samples += audio->frame_size;
    Check(avcodec_send_frame(audio, sound), "encoding sound");
    Drain(audio, audioStream);
  }

  void WriteSound(const std::int16_t* data, int frames) {
    if (!audio || frames <= 0) return;
    pendingSound.insert(pendingSound.end(), data,
                        data + static_cast<std::size_t>(frames) * spec.channels);
    const std::size_t chunk = static_cast<std::size_t>(audio->frame_size) * spec.channels;
    while (pendingSound.size() >= chunk) EncodeSound(audio->frame_size);
  }

  void Close() {
    if (!open) return;
    if (audio && !pendingSound.empty()) {
      EncodeSound(static_cast<int>(pendingSound.size() / spec.channels));
    }
    if (video) {
      Check(avcodec_send_frame(video, nullptr), "finishing the pictures");
      Drain(video, videoStream);
    }
    if (audio) {
      Check(avcodec_send_frame(audio, nullptr), "finishing the sound");
      Drain(audio, audioStream);
    }
    open = false;
    Check(av_write_trailer(format), "finishing the file");
  }
};

MovieWriter::MovieWriter() : impl_(std::make_unique<Impl>()) {}
MovieWriter::~MovieWriter() = default;

void MovieWriter::Open(const std::string& path, const MovieSpec& spec) {
  impl_ = std::make_unique<Impl>();
  impl_->Open(path, spec);
}
void MovieWriter::WriteFrame(const std::uint32_t* pixels) { impl_->WriteFrame(pixels); }
void MovieWriter::WriteSound(const std::int16_t* samples, int frames) {
  impl_->WriteSound(samples, frames);
}
void MovieWriter::Close() { impl_->Close(); }

}  // namespace assets
