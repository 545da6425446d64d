// The version text with the build's date and time. Compiled alone (engine/CMakeLists.txt): its
// text changes with every build, so the compiler cache can never serve it, and in a unity source
// it would take the fifteen sources compiled with it along.
#include "engine/core/startup.h"

namespace {

constexpr const char* kVersion = "v0.9b";

// The processor family of the build target, tested from the newest family down.
constexpr const char* ProcessorFamily() {
#if defined(__i586__)
  return "Intel P5 compatible (Pentium)";
#elif defined(__i686__)
  return "Intel P6 compatible (Pentium Pro/II/III)";
#elif defined(__i486__)
  return "Intel 80486 compatible";
#elif defined(__i386__)
  return "Intel 80386 compatible";
#else
  return "";
#endif
}

}  // namespace

String BuildVersionText() {
  // __DATE__ is "Mmm dd yyyy" with a blank before a one-digit day; __TIME__ is "hh:mm:ss".
  String text = String(" ") + kVersion + " :: " + __DATE__ + " " + __TIME__;
  if (*ProcessorFamily()) text = text + " :: " + ProcessorFamily();
  return text;
}
