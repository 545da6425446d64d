// The audio core shared by the FSOUND-shaped and the DirectSound/DirectShow-shaped calls: one
// device and context, opened by the first successful FSOUND_Init or DirectSoundCreate8 (or a
// filter graph that renders), closed when its last user lets go, by FSOUND_Close, or by
// plat::Exit. Device choice follows plat::CurrentOptions().audio: "none" makes every open fail,
// "loopback" opens a device that renders only on request, "default" the system's output.
#pragma once

#include <string>

namespace plat::sound {

// Makes the next device open a loopback device mixing at rate Hz (tests, benchmarks).
void OpenLoopback(int rate);
// Mixes frames of interleaved stereo floats from the open loopback device. Without one it
// fills the buffer with silence and returns false.
bool Render(float* stereo, int frames);

// Refills every playing stream (music, movie sound) a few chunks ahead. FSOUND_Update calls it,
// and while a device is open it is the event hub's per-pump service (registered at open), so
// every PeekMessageA pass refills the streams and no thread is needed.
void ServiceStreams();

// Opens the output device for the game's sound drivers and leaves it open for the first
// FSOUND_Init or DirectSoundCreate8. Empty when it is open, or when a loopback device is asked
// for (it opens then). Otherwise why nothing will be heard, as one line for the game to show:
// sound is off (--nosound, --headless, OV_AUDIO=none; no device is tried), or the output device
// did not open, with the last line the sound library printed meanwhile (its messages never
// reach the terminal). Until a device has opened once, the output device is tried only once in
// a run: every later open fails at once.
std::string OpenOutput();

bool IsDeviceOpen();
// Stops everything that plays, frees every sample and stream and closes the device. Handles
// held by callers stay safe to use: they fail softly afterwards. Registered with plat::AtExit.
void CloseDevice();

}  // namespace plat::sound
