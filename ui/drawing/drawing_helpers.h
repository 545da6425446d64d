// Small shared drawing helpers: line vertex lists for rings and grids, the colours of gauge
// levels, the time a text message stays on screen and the clamp to 0..1.
#pragma once

#include "engine/core/message_display_time.h"
#include "platform/math/math.h"

class RenderScene;

// A closed ring of line pairs around the origin (direction (0, 0)), or a closed polygon walked
// from (0, 0, 1) and turned by the direction's angle; at most 1024 segments. The vertex list id
// of the scene's renderer, or 0 for fewer than 4 segments or a radius below 0.001.
int BuildRingVertices(RenderScene* scene, float radius, int segments, float red, float green,
                      float blue, const Vector2D& direction);

// One vertical line per column and one horizontal line per row (each at most 256), moved by the
// offset. 0 for a cell side below 2 or a width or height below 1.
int BuildGridVertices(RenderScene* scene, float width, float height, float cellWidth,
                      float cellHeight, float red, float green, float blue, const Vector& offset);

// The level's colour between red (below 0.2), yellow (0.5) and white (1.0 and above).
Color GetLevelColor(float level);
// The same between red, yellow and green.
Color GetLevelColorGreen(float level);

float Clamp01(float x);
