// The depth of an operation that may run itself again (a command file that runs another, a
// console line whose command runs further lines), counted while the operation runs, and the
// line that says an operation was refused at its depth limit.
#pragma once

#include "core/string.h"

class NestingDepth {
 public:
  // One level deeper than now.
  explicit NestingDepth(int& depth) : NestingDepth(depth, depth) {}
  // One level deeper than the given level: an operation that goes on from one that ran earlier
  // (a mission loaded as an objective of an earlier loaded mission opens).
  NestingDepth(int& depth, int outer) : depth_(depth), saved_(depth) { depth_ = outer + 1; }
  ~NestingDepth() { depth_ = saved_; }
  NestingDepth(const NestingDepth&) = delete;
  NestingDepth& operator=(const NestingDepth&) = delete;

 private:
  int& depth_;
  int saved_;
};

// "SUBJECT not DONE: KIND nest at most LIMIT deep".
inline String NestingLimitMessage(const String& subject, const char* done, const char* kind,
                                  int limit) {
  return (subject + " not " + done + ": " + kind + " nest at most ").ConcatInt(limit) + " deep";
}
