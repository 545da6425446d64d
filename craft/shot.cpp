#include "craft/shot.h"

#include "object/type_codes.h"

Shot::Shot() { typeCode = kTypeShot; }
