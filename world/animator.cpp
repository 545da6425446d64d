/*
 * Reports an animator's end once: when elapsed reaches duration, finishValue goes to the named
 * symbol, if any, and then to the callback.
 */
#include "world/animator.h"

#include "object/type_codes.h"
#include "world/dimension.h"

Animator::Animator() { typeCode = kTypeAnimator; }

Animator::~Animator() { delete next; }

void Animator::Update(float, Dimension& dimension) {
  if (duration > elapsed || finishReported) return;
  finishReported = true;
  if (finishVariable != "") dimension.SetNumberOrAdd(finishVariable.GetText(), finishValue);
  if (callback) callback(finishValue);
}
