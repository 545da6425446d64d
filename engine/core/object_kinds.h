// Telling objects apart the game's way (by the world-object flag and the type code) and
// reaching the port of their subsystem.
#pragma once

#include "engine/ports/crafts.h"
#include "engine/ports/objects.h"
#include "engine/ports/presentation.h"
#include "object/type_codes.h"
#include "object/zobject.h"

inline constexpr std::int32_t kButtonTypeCode = 2001;
inline constexpr std::int32_t kFramedWindowTypeCode = 2002;
inline constexpr std::int32_t kSelectWindowTypeCode = 2005;
inline constexpr std::int32_t kGaugeTypeCode = 2008;

// The world object behind an object with the world-object flag; null for any other.
inline WorldObjectPort* AsWorldObject(zObject* object) {
  return object && object->IsWorldObject() ? static_cast<WorldObjectPort*>(object) : nullptr;
}

// The craft behind a world object of type code 1001; null for any other.
inline CraftPort* AsCraft(zObject* object) {
  WorldObjectPort* worldObject = AsWorldObject(object);
  return worldObject && object->GetTypeCode() == kTypeCraft ? worldObject->AsCraft() : nullptr;
}

// The battle-level faction behind an object of type code 9800; null for any other.
inline AffiliationPort* AsAffiliation(zObject* object) {
  WorldObjectPort* worldObject = AsWorldObject(object);
  return worldObject && object->GetTypeCode() == kTypeAffiliation ? worldObject->AsAffiliation()
                                                                  : nullptr;
}

// Widgets have type codes whose thousands are 2.
inline bool IsWidget(const zObject* object) {
  return object && IsWidgetTypeCode(object->GetTypeCode());
}

inline UIWidgetPort* AsWidget(zObject* object) {
  return IsWidget(object) ? static_cast<UIWidgetPort*>(object) : nullptr;
}
