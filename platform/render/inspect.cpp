/*
 * Reads a renderer's state through State() on every call and keeps nothing itself. The log is
 * handed out by reference, not as a copy, and the frame from LastFrame lasts only as long as the
 * log keeps it.
 */
#include "platform/render/inspect.h"

#include "platform/render/renderer_state.h"

namespace plat::render {

const FrameLog& GetFrameLog(IHalcyx3D* renderer) { return renderer->State().log; }

FrameLog& MutableFrameLog(IHalcyx3D* renderer) { return renderer->State().log; }

const Frame* LastFrame(IHalcyx3D* renderer) {
  const FrameLog& log = renderer->State().log;
  return log.frames.empty() ? nullptr : &log.frames.back();
}

int OpenFrameCount(IHalcyx3D* renderer) {
  return static_cast<int>(renderer->State().frameStack.size());
}

int MaterialCount(IHalcyx3D* renderer) {
  return static_cast<int>(renderer->State().materials.size());
}

const char* BackendName(IHalcyx3D* renderer) {
  const Backend* b = renderer->State().backend.get();
  return b ? b->Name() : "";
}

}  // namespace plat::render
