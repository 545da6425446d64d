// The event handling the engines, drives and tunnel elements share.
#pragma once

class Message;
class WorldObject;

// An event that carries a numeric message becomes the object's SendMessage, the sender found by
// the event's handle in the object's world; any other event gives the console warning
// "(kind) No message N with parameters (const *char) defined" and goes on to the children.
void HandleNumericEvent(WorldObject& object, Message* event, const char* kind);
