/*
 * Tests a text length against the limit, reporting only the first excess per process.
 */
#include "script/text_limit.h"

#include "core/error_box.h"

bool ScriptTextFits(std::size_t length) {
  // Exactly 1048576 still passes; 1048577 fails.
  if (length <= kMaxScriptTextLength) return true;
  static bool reported = false;
  if (!reported) {
    reported = true;
    ShowError("Error in script - text longer than 1048576 characters; it is left as it was.");
  }
  return false;
}
