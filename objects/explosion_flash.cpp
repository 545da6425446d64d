#include "objects/debris_object.h"

// The light object comes with the world's lights; until then an explosion has no flash.
void CreateExplosionFlash(Dimension&, const Position&, float) {}
