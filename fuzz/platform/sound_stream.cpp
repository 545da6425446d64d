// Sound streams, as music plays them: the bytes opened as a file by the FSOUND-shaped stream
// and by the DirectShow-shaped filter graph, played on a loopback device for a few chunks.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/support/fuzz_files.h"
#include "fuzz/support/fuzz_sound.h"
#include "platform/sound/dshow.h"
#include "platform/sound/fmod3.h"
#include "platform/sound/sound.h"

namespace {

constexpr int kRate = 44100;
const char* const kPath = "sound\\music\\fuzz.wav";

// Plays four chunks of 4410 frames, 0.1 s each at 44100 Hz, so 0.4 s in all; the buffer holds two
// floats a frame and is kept between calls.
void Mix() {
  static std::vector<float> stereo(2 * 4410);
  for (int i = 0; i < 4; ++i) {
    // The loopback device mixes only when rendered, so this loop has to drive both the streams and
    // the mix.
    plat::sound::ServiceStreams();
    plat::sound::Render(stereo.data(), 4410);
  }
}

void PlayStream() {
  FSOUND_STREAM* stream = FSOUND_Stream_Open(kPath, FSOUND_NORMAL | FSOUND_LOOP_NORMAL, 0, 0);
  if (!stream) return;
  FSOUND_Stream_PlayEx(FSOUND_FREE, stream, nullptr, FALSE);
  Mix();
  // Closed before the graph plays, so the two are not mixed together.
  FSOUND_Stream_Close(stream);
}

void PlayGraph() {
  IGraphBuilder* graph = nullptr;
  if (CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC, IID_IGraphBuilder,
                       reinterpret_cast<void**>(&graph)) != S_OK) {
    return;
  }
  IMediaControl* control = nullptr;
  // The control is optional: it is tested before each use, so the pin is rendered and mixed even
  // without it.
  graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control));
  std::wstring wide;
  for (const char* c = kPath; *c; ++c) wide += static_cast<WCHAR>(*c);
  IBaseFilter* source = nullptr;
  if (SUCCEEDED(graph->AddSourceFilter(wide.c_str(), wide.c_str(), &source))) {
    IPin* pin = nullptr;
    if (source->FindPin(L"Output", &pin) == S_OK) {
      graph->Render(pin);
      if (control) control->Run();
      Mix();
      if (control) control->Stop();
      pin->Release();
    }
    // Each interface obtained holds its own COM reference, so each is released on the path that
    // got it.
    source->Release();
  }
  if (control) control->Release();
  graph->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!fuzz::OpenLoopbackSound(kRate)) return 0;
  fuzz::WriteGameFile("sound/music/fuzz.wav", data, size);
  PlayStream();
  PlayGraph();
  return 0;
}
