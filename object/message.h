// The messages that windows, the console, scripts and world objects hand to an object's
// HandleEvent. A plain Message carries a numeric message (a code and four integer parameters);
// a CommandEvent adds a target object id and texts. Every message carries a hop count: each
// level of the object tree that passes it on takes one off, and passing stops at 0.
#pragma once

#include <cstdint>

#include "core/string.h"

class zObject;

class Message {
 public:
  // Sender -1/-1, then Reset: code 0, parameters 0, hops 1.
  Message();
  // A numeric message of that code with parameters 0, sender -1/-1.
  Message(std::int32_t code, std::int32_t hops) : code_(code), hops_(hops) {}
  virtual ~Message() = default;
  Message(const Message&) = default;
  Message& operator=(const Message&) = default;

  virtual std::int32_t GetCode() const { return code_; }
  // True for a plain Message, false for a CommandEvent.
  virtual bool IsPlainMessage() const { return true; }
  // The sender handle: [0] the sender's object id (0 when none), [1] its object-table index
  // (-1 unless the sender writes its full handle).
  virtual std::int32_t* GetSenderRef() { return sender_; }
  virtual std::int32_t GetTargetId() const { return -1; }
  virtual std::int32_t GetParam1() const { return param_[0]; }
  virtual std::int32_t GetParam2() const { return param_[1]; }
  virtual std::int32_t GetParam3() const { return param_[2]; }
  virtual std::int32_t GetParam4() const { return param_[3]; }
  virtual const char* GetParamText1() const { return kSharedEmptyText; }
  virtual const char* GetParamText2() const { return kSharedEmptyText; }
  virtual const char* GetParamText3() const { return kSharedEmptyText; }
  virtual const char* GetParamText4() const { return kSharedEmptyText; }
  virtual void SetParam1(std::int32_t value) { param_[0] = value; }
  virtual void SetParam2(std::int32_t value) { param_[1] = value; }
  virtual void SetParam3(std::int32_t value) { param_[2] = value; }
  virtual void SetParam4(std::int32_t value) { param_[3] = value; }
  // Code and parameters 0, hops 1.
  virtual void Reset();

  std::int32_t GetSenderId() const { return sender_[0]; }
  std::int32_t GetSenderIndex() const { return sender_[1]; }
  std::int32_t GetHops() const { return hops_; }
  void SetHops(std::int32_t hops) { hops_ = hops; }

 protected:
  std::int32_t code_ = 0;
  std::int32_t param_[4] = {0, 0, 0, 0};
  std::int32_t sender_[2] = {-1, -1};  // sender id, sender object-table index
  std::int32_t hops_ = 1;
};

class CommandEvent : public Message {
 public:
  // Addressed to an object (its id; 0 without a target). The sender, when given, writes its
  // handle (world objects write id and index); without one the sender id is 0. Each integer
  // parameter is TextToInt of its text (0 for a null text).
  CommandEvent(std::int32_t code, zObject* sender, std::int32_t hops, zObject* target,
               const char* text1, const char* text2, const char* text3, const char* text4);
  // Addressed to an object id.
  CommandEvent(std::int32_t code, zObject* sender, std::int32_t hops, std::int32_t targetId,
               const char* text1, const char* text2, const char* text3, const char* text4);

  bool IsPlainMessage() const override { return false; }
  std::int32_t GetTargetId() const override { return targetId_; }
  const char* GetParamText1() const override { return paramText_[0].GetText(); }
  const char* GetParamText2() const override { return paramText_[1].GetText(); }
  const char* GetParamText3() const override { return paramText_[2].GetText(); }
  const char* GetParamText4() const override { return paramText_[3].GetText(); }
  // Also the sender id and target id 0 and the six texts empty; the sender index stays.
  void Reset() override;

  String& GetParamString1() { return paramText_[0]; }
  String& GetParamString2() { return paramText_[1]; }
  String& GetParamString3() { return paramText_[2]; }
  String& GetParamString4() { return paramText_[3]; }
  String& GetExtraString1() { return extraText_[0]; }
  String& GetExtraString2() { return extraText_[1]; }
  // Sets the text and its integer parameter (TextToInt of the text).
  void SetParamText1(const char* text) { SetParamText(0, text); }
  void SetParamText2(const char* text) { SetParamText(1, text); }
  void SetParamText3(const char* text) { SetParamText(2, text); }
  void SetParamText4(const char* text) { SetParamText(3, text); }
  CommandEvent* SetCode(std::int32_t code) {
    code_ = code;
    return this;
  }

 private:
  void Fill(std::int32_t code, zObject* sender, std::int32_t hops, const char* text1,
            const char* text2, const char* text3, const char* text4);
  void SetParamText(int index, const char* text);

  std::int32_t targetId_ = 0;
  String paramText_[4];
  String extraText_[2];
};

// The message code of the part of a script function name after "msg_": 100000 for every name.
std::int32_t MessageCodeFromName(const char* name);
