#include "platform/video/player.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/fs/fs.h"
#include "platform/sound/pcm_voice.h"
#include "platform/sound/sound_limits.h"
#include "platform/video/ffmpeg_library.h"

namespace plat::video {

namespace {

// The library's functions, once a movie opened (see Player::Open).
const FfmpegLibrary& Ff() { return *LoadedFfmpeg(); }

// How far ahead of the clock the sound is decoded.
constexpr std::int64_t kAudioLeadMs = 400;
// Picture packets held while reading ahead for the sound, at most (where a file's sound lies far
// behind its pictures, the sound waits for the pictures to catch up).
constexpr std::size_t kMaxHeldPackets = 256;

std::int64_t ToMs(std::int64_t ts, AVRational base) {
  return Ff().av_rescale_q(ts, base, AVRational{1, 1000});
}

}  // namespace

struct Player::Impl {
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  SwsContext* scaler = nullptr;
  SwrContext* resampler = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* current = nullptr;  // the picture on show
  AVFrame* next = nullptr;     // the next picture, decoded, not yet due
  AVFrame* sound = nullptr;
  std::deque<AVPacket*> held;  // picture packets read while reading ahead for the sound
  int videoIndex = -1, audioIndex = -1;
  // The numbers of the frame the resampler was last made for (none yet).
  int resamplerFormat = AV_SAMPLE_FMT_NONE, resamplerRate = -1, resamplerChannels = -1;
  std::int64_t videoStart = 0, audioStart = 0;  // stream start times (stream units)
  std::int64_t frameMs = 40;                    // one picture's duration
  std::int64_t durationMs = 0;
  int width = 0, height = 0;
  Mode mode = Mode::Decode;
  sound::PcmVoice voice;
  std::vector<std::int16_t> pcm;
  std::int64_t soundDecodedMs = 0;  // movie time up to which sound was queued
  bool playing = false;
  bool started = false;
  std::uint32_t startMs = 0;
  bool haveCurrent = false;
  bool haveNext = false;
  std::int64_t nextMs = 0;
  std::int64_t lastEndMs = 0;  // end of the last picture decoded
  bool demuxEnded = false;
  bool flushed = false;
  bool videoEnded = false;

  ~Impl() { Close(); }

  void Close() {
    voice.Stop();
    // Without the library nothing of FFmpeg's was ever made.
    if (LoadedFfmpeg()) {
      for (AVPacket* p : held) Ff().av_packet_free(&p);
      Ff().av_packet_free(&packet);
      Ff().av_frame_free(&current);
      Ff().av_frame_free(&next);
      Ff().av_frame_free(&sound);
      Ff().avcodec_free_context(&video);
      Ff().avcodec_free_context(&audio);
      Ff().sws_freeContext(scaler);
      scaler = nullptr;
      Ff().swr_free(&resampler);
      Ff().avformat_close_input(&format);
    }
    held.clear();
    playing = false;
    haveCurrent = haveNext = false;
  }

  static AVCodecContext* OpenDecoder(const AVStream* stream) {
    const AVCodec* codec = Ff().avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return nullptr;
    AVCodecContext* c = Ff().avcodec_alloc_context3(codec);
    if (!c) return nullptr;
    c->thread_count = 1;
    c->max_pixels = kMaxFramePixels;
    if (Ff().avcodec_parameters_to_context(c, stream->codecpar) < 0 ||
        Ff().avcodec_open2(c, codec, nullptr) < 0) {
      Ff().avcodec_free_context(&c);
    }
    return c;
  }

  // Reads the streams' parameters, decoding a few packets where the header does not give them.
  // A header can claim pictures of gigapixels, each allocated and cleared while probing: the
  // probe's decoders keep to the pixel limit as the player's own do.
  bool FindStreamInfo() {
    std::vector<AVDictionary*> options(format->nb_streams, nullptr);
    for (AVDictionary*& o : options) Ff().av_dict_set_int(&o, "max_pixels", kMaxFramePixels, 0);
    const int found = Ff().avformat_find_stream_info(format, options.data());
    for (AVDictionary*& o : options) Ff().av_dict_free(&o);
    return found >= 0;
  }

  bool Open(const std::string& path, Mode how) {
    mode = how;
    const std::optional<std::string> real = fs::ResolveFile(path);
    if (!real || Ff().avformat_open_input(&format, real->c_str(), nullptr, nullptr) < 0) {
      return false;
    }
    if (!FindStreamInfo()) return false;
    videoIndex = Ff().av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (videoIndex < 0) return false;
    const AVStream* vs = format->streams[videoIndex];
    width = vs->codecpar->width;
    height = vs->codecpar->height;
    if (width <= 0 || height <= 0 || width > kMaxFrameSide || height > kMaxFrameSide) return false;
    const AVRational rate = vs->avg_frame_rate.num > 0 ? vs->avg_frame_rate : vs->r_frame_rate;
    if (rate.num > 0 && rate.den > 0)
      frameMs = std::max<std::int64_t>(1, 1000LL * rate.den / rate.num);
    videoStart = vs->start_time == AV_NOPTS_VALUE ? 0 : vs->start_time;
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0) {
      durationMs = format->duration / (AV_TIME_BASE / 1000);
    } else if (vs->duration != AV_NOPTS_VALUE && vs->duration > 0) {
      durationMs = ToMs(vs->duration, vs->time_base);
    }
    if (mode == Mode::ClockOnly) {
      Ff().avformat_close_input(&format);
      playing = durationMs > 0;
      return playing;
    }
    video = OpenDecoder(vs);
    packet = Ff().av_packet_alloc();
    current = Ff().av_frame_alloc();
    next = Ff().av_frame_alloc();
    sound = Ff().av_frame_alloc();
    if (!video || !packet || !current || !next || !sound) return false;
    OpenSound();
    playing = true;
    return true;
  }

  // The sound track plays only where a device is open; without it the movie is silent.
  void OpenSound() {
    audioIndex = Ff().av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (audioIndex < 0) return;
    const AVStream* as = format->streams[audioIndex];
    const int channels = std::clamp(as->codecpar->ch_layout.nb_channels, 1, 2);
    if (!voice.Start(channels)) {
      audioIndex = -1;
      return;
    }
    audio = OpenDecoder(as);
    if (!audio) {
      voice.Stop();
      audioIndex = -1;
      return;
    }
    audioStart = as->start_time == AV_NOPTS_VALUE ? 0 : as->start_time;
  }

  // The resampler for a decoded frame, made for the frame's own format, rate and channels: the
  // stream's header need not match its packets, and a stream may change them mid-way (a
  // resampler fed more channels than it was made for reads past the frame). Null when the frame
  // cannot be converted: a rate or channel count beyond the sound limits (a damaged packet can
  // claim megahertz, and a resampler for that takes seconds and gigabytes to make), or one the
  // resampler refuses. Null is kept until the frame's numbers change, so a run of such frames
  // is not tried again frame by frame.
  SwrContext* ResamplerFor(AVFrame* f) {
    if (f->format == resamplerFormat && f->sample_rate == resamplerRate &&
        f->ch_layout.nb_channels == resamplerChannels) {
      return resampler;
    }
    Ff().swr_free(&resampler);
    resamplerFormat = f->format;
    resamplerRate = f->sample_rate;
    resamplerChannels = f->ch_layout.nb_channels;
    if (f->sample_rate < sound::kMinRate || f->sample_rate > sound::kMaxRate ||
        f->ch_layout.nb_channels < sound::kMinChannels ||
        f->ch_layout.nb_channels > sound::kMaxChannels) {
      return nullptr;
    }
    AVChannelLayout out;
    Ff().av_channel_layout_default(&out, voice.Channels());
    if (Ff().swr_alloc_set_opts2(&resampler, &out, AV_SAMPLE_FMT_S16, voice.Rate(), &f->ch_layout,
                                 static_cast<AVSampleFormat>(f->format), f->sample_rate, 0,
                                 nullptr) < 0 ||
        Ff().swr_init(resampler) < 0) {
      Ff().swr_free(&resampler);
    }
    return resampler;
  }

  // Decodes one sound packet and queues what it gives; a bad packet is only left out.
  void DecodeSound(const AVPacket* p) {
    if (Ff().avcodec_send_packet(audio, p) < 0) return;
    while (Ff().avcodec_receive_frame(audio, sound) == 0) {
      SwrContext* swr = ResamplerFor(sound);
      const int room = swr ? Ff().swr_get_out_samples(swr, sound->nb_samples) : 0;
      if (room > 0) {
        pcm.resize(static_cast<std::size_t>(room) * voice.Channels());
        std::uint8_t* out[1] = {reinterpret_cast<std::uint8_t*>(pcm.data())};
        const int got =
            Ff().swr_convert(swr, out, room, const_cast<const std::uint8_t**>(sound->extended_data),
                             sound->nb_samples);
        if (got > 0) voice.Queue(pcm.data(), got);
      }
      const AVRational base = format->streams[audioIndex]->time_base;
      if (sound->best_effort_timestamp != AV_NOPTS_VALUE) {
        soundDecodedMs = ToMs(sound->best_effort_timestamp - audioStart, base) +
                         1000LL * sound->nb_samples / std::max(1, sound->sample_rate);
      } else {
        soundDecodedMs += 1000LL * sound->nb_samples / std::max(1, sound->sample_rate);
      }
      Ff().av_frame_unref(sound);
    }
  }

  // Reads one packet: pictures are held for their decoder, sound is decoded at once.
  void ReadPacket() {
    if (demuxEnded) return;
    if (Ff().av_read_frame(format, packet) < 0) {
      // The end, or a file cut short: what was read still plays.
      demuxEnded = true;
      return;
    }
    if (packet->stream_index == videoIndex) {
      if (AVPacket* copy = Ff().av_packet_clone(packet)) held.push_back(copy);
    } else if (packet->stream_index == audioIndex && audio) {
      DecodeSound(packet);
    }
    Ff().av_packet_unref(packet);
  }

  // Decodes the next picture into `next`; false at the end of the pictures or on a decoding
  // failure (then the movie ends there).
  bool DecodeNext() {
    for (;;) {
      const int r = Ff().avcodec_receive_frame(video, next);
      if (r == 0) {
        const std::int64_t ts = next->best_effort_timestamp;
        nextMs = ts == AV_NOPTS_VALUE
                     ? lastEndMs
                     : ToMs(ts - videoStart, format->streams[videoIndex]->time_base);
        lastEndMs = nextMs + frameMs;
        haveNext = true;
        return true;
      }
      if (r != AVERROR(EAGAIN)) {
        videoEnded = true;
        return false;
      }
      if (held.empty() && !demuxEnded) {
        ReadPacket();
        continue;
      }
      if (!held.empty()) {
        AVPacket* p = held.front();
        held.pop_front();
        const int sent = Ff().avcodec_send_packet(video, p);
        Ff().av_packet_free(&p);
        if (sent < 0 && sent != AVERROR(EAGAIN)) {
          videoEnded = true;
          return false;
        }
        continue;
      }
      if (flushed) {
        videoEnded = true;
        return false;
      }
      flushed = true;
      Ff().avcodec_send_packet(video, nullptr);
    }
  }

  bool Advance(std::uint32_t nowMs) {
    if (!playing) return false;
    if (!started) {
      started = true;
      startMs = nowMs;
    }
    const std::int64_t t = static_cast<std::uint32_t>(nowMs - startMs);
    if (mode == Mode::ClockOnly) {
      if (t >= durationMs) playing = false;
      return false;
    }
    // Every picture whose time has come; only the newest of them shows.
    bool fresh = false;
    while (!videoEnded || haveNext) {
      if (!haveNext && !DecodeNext()) break;
      if (nextMs > t) break;
      std::swap(current, next);
      Ff().av_frame_unref(next);
      haveNext = false;
      haveCurrent = true;
      fresh = true;
    }
    while (audio && !demuxEnded && soundDecodedMs < t + kAudioLeadMs &&
           held.size() < kMaxHeldPackets) {
      ReadPacket();
    }
    voice.Service();
    // Pictures over (or undecodable from here on): the movie ends with its sound, and nothing
    // of it stays open.
    if (videoEnded && !haveNext && t >= lastEndMs) Close();
    return fresh;
  }

  bool CopyFrame(std::uint32_t* pixels, int w, int h) {
    if (!haveCurrent || !pixels || w <= 0 || h <= 0 || w > kMaxFrameSide || h > kMaxFrameSide) {
      return false;
    }
    scaler = Ff().sws_getCachedContext(scaler, current->width, current->height,
                                       static_cast<AVPixelFormat>(current->format), w, h,
                                       AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler) return false;
    std::uint8_t* dst[4] = {reinterpret_cast<std::uint8_t*>(pixels), nullptr, nullptr, nullptr};
    int stride[4] = {w * 4, 0, 0, 0};
    Ff().sws_scale(scaler, current->data, current->linesize, 0, current->height, dst, stride);
    const std::size_t n = static_cast<std::size_t>(w) * h;
    for (std::size_t i = 0; i < n; ++i) pixels[i] |= 0xFF000000u;
    return true;
  }
};

Player::Player() : impl_(std::make_unique<Impl>()) {}
Player::~Player() = default;

bool Player::Open(const std::string& path, Mode mode) {
  impl_ = std::make_unique<Impl>();
  if (LoadFfmpeg() && impl_->Open(path, mode)) return true;
  impl_->Close();
  return false;
}

bool Player::Advance(std::uint32_t nowMs) { return impl_->Advance(nowMs); }
bool Player::CopyFrame(std::uint32_t* pixels, int w, int h) {
  return impl_->CopyFrame(pixels, w, h);
}
bool Player::IsPlaying() const { return impl_->playing; }
void Player::Stop() { impl_->Close(); }
std::uint32_t Player::GetDuration() const {
  return static_cast<std::uint32_t>(std::max<std::int64_t>(0, impl_->durationMs));
}
int Player::GetWidth() const { return impl_->width; }
int Player::GetHeight() const { return impl_->height; }

}  // namespace plat::video
