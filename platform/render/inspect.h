// What tests and tools read of a renderer: the presented frames and the frame stack.
#pragma once

#include "platform/render/frame.h"
#include "platform/render/halcyx3d.h"

namespace plat::render {

// Presented frames (newest last) with running totals.
const FrameLog& GetFrameLog(IHalcyx3D* renderer);
// For tests: clear the log or change how many frames it keeps.
FrameLog& MutableFrameLog(IHalcyx3D* renderer);
// The newest presented frame, or null.
const Frame* LastFrame(IHalcyx3D* renderer);
// Frames begun (explicitly or implicitly) and not yet presented.
int OpenFrameCount(IHalcyx3D* renderer);
// The materials in the renderer's list.
int MaterialCount(IHalcyx3D* renderer);
// The back end's name ("null", "gl"), or "" without one.
const char* BackendName(IHalcyx3D* renderer);

}  // namespace plat::render
