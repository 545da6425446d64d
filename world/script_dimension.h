// The worlds that scripts act in, by the object that runs the script.
#pragma once

class zObject;
class Dimension;

// The world behind an object of the world's type code, or null.
Dimension* AsDimensionObject(zObject* object);
// The owner itself when it is a world, a world object's own world (null when it is in none);
// null for any other owner.
Dimension* OwnerDimension(zObject* owner);
// Where a script's object ids and names are looked up: the owner when it is a world, a world
// object's own world (none when it is in none), for any other owner (or none) the Engine's
// current world.
Dimension* ScriptLookupDimension(zObject* owner);
