// Sound file headers are checked before anything is sized from them: a file whose header
// describes no real sound is refused like an unreadable file, on both music paths.
#include <cstdint>
#include <fstream>
#include <string>

#include "audio_fixture.h"
#include "platform/sound/decoder.h"
#include "platform/sound/dshow.h"
#include "platform/sound/fmod3.h"
#include "tests/support/test_paths.h"

namespace sound_test {
namespace {

using plat::sound::detail::Decoder;
using plat::sound::detail::OpenStatus;

void Put(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A 16-bit PCM WAV whose data chunk claims claimedBytes and holds dataBytes.
std::string Wav(int channels, std::uint32_t rate, std::uint32_t dataBytes,
                std::uint32_t claimedBytes) {
  std::string fmt;
  Put(fmt, 1, 2);
  Put(fmt, static_cast<std::uint32_t>(channels), 2);
  Put(fmt, rate, 4);
  Put(fmt, rate * static_cast<std::uint32_t>(channels) * 2, 4);
  Put(fmt, static_cast<std::uint32_t>(channels) * 2, 2);
  Put(fmt, 16, 2);
  std::string body = "WAVEfmt ";
  Put(body, 16, 4);
  body += fmt + "data";
  Put(body, claimedBytes, 4);
  body += std::string(dataBytes, '\x10');
  std::string wav = "RIFF";
  Put(wav, static_cast<std::uint32_t>(body.size()), 4);
  return wav + body;
}

struct HeaderCase {
  const char* name;
  int channels;
  std::uint32_t rate;
  std::uint32_t claimedBytes;  // the data chunk holds 4800 bytes
  bool opens;
};

class SoundHeaderTest : public ::testing::TestWithParam<HeaderCase> {
 protected:
  TempFolder files_;
};

TEST_P(SoundHeaderTest, OpensOnlyWithinTheLimits) {
  const HeaderCase& c = GetParam();
  const std::string path = files_.Path("h.wav");
  std::ofstream(path, std::ios::binary) << Wav(c.channels, c.rate, 4800, c.claimedBytes);
  OpenStatus status = OpenStatus::Ok;
  testing::internal::CaptureStderr();
  const auto decoder = Decoder::Open(path, Decoder::Layout::Keep, &status);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(decoder != nullptr, c.opens);
  EXPECT_EQ(status, c.opens ? OpenStatus::Ok : OpenStatus::BadFormat);
  EXPECT_EQ(err.find("not a readable sound file") != std::string::npos, !c.opens) << err;
}

INSTANTIATE_TEST_SUITE_P(Limits, SoundHeaderTest,
                         ::testing::Values(HeaderCase{"mono_8k", 1, 8000, 4800, true},
                                           HeaderCase{"eight_channels_192k", 8, 192000, 4800, true},
                                           HeaderCase{"nine_channels", 9, 44100, 4800, false},
                                           HeaderCase{"rate_below_8k", 2, 7999, 4800, false},
                                           HeaderCase{"rate_above_192k", 2, 192001, 4800, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The file found by fuzzing: 34 channels at 1.5 GHz made the music stream ask for 24 GB.
class HostileSoundTest : public FsoundTest {
 protected:
  const std::string path_ = testpaths::TestData() + "/fuzz/sound/huge_header.wav";
};

TEST_F(HostileSoundTest, IsRefusedByTheStreamAndTheSample) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(FSOUND_Stream_Open(path_.c_str(), FSOUND_NORMAL, 0, 0), nullptr);
  EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_FILE_FORMAT);
  EXPECT_EQ(FSOUND_Sample_Load(FSOUND_FREE, path_.c_str(), FSOUND_NORMAL, 0, 0), nullptr);
  EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_FILE_FORMAT);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("channel count out of range"),
            std::string::npos);
}

TEST_F(HostileSoundTest, IsRefusedByTheFilterGraph) {
  IGraphBuilder* graph = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC, IID_IGraphBuilder,
                             reinterpret_cast<void**>(&graph)),
            S_OK);
  std::wstring wide;
  for (unsigned char c : path_) wide += static_cast<WCHAR>(c);
  IBaseFilter* source = nullptr;
  testing::internal::CaptureStderr();
  EXPECT_EQ(graph->AddSourceFilter(wide.c_str(), wide.c_str(), &source), VFW_E_UNKNOWN_FILE_TYPE);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(source, nullptr);
  graph->Release();
}

}  // namespace
}  // namespace sound_test
