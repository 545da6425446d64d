// The game started as the executable starts it, headless on the null renderer, in a scratch
// folder that holds only the given start-up file; shut down again when this goes. For the
// documentation's generators and tests. One at a time.
#pragma once

#include <string>

#include "platform/win/options.h"

class Engine;

namespace docs {

class HeadlessGame {
 public:
  // Makes scratchFolder afresh (anything in it is removed), writes autoexecText as its
  // "scripts/autoexec.cfg" and starts the game there.
  HeadlessGame(const std::string& scratchFolder, const std::string& autoexecText);
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  Engine& GetEngine() const;

 private:
  plat::Options savedOptions_;
  std::string savedDirectory_;
};

}  // namespace docs
