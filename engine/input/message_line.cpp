#include "engine/input/message_line.h"

#include "engine/core/message_display_time.h"

MessageLine::MessageLine(const char* text_, ObjectInfoPort* speaker_, ObjectHandle sender_)
    : text(text_), speaker(speaker_), sender(sender_) {
  displayTime = static_cast<float>(GetMessageDisplayTimeOf(&text));
}
