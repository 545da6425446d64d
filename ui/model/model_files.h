// Model files and shared meshes: a model file of the graphics folder loaded into a renderer
// model, and a second renderer model that draws the meshes a first one holds (instancing).
#pragma once

class RenderModel;

// Loads name + ".h3d" from the graphics folder into the model (a new one when model is null).
// Null when the file cannot be loaded.
RenderModel* LoadModelFile(const char* name, RenderModel* model);

// The destination takes the source's meshes (the same geometry), lights of kinds 0, 1, 2 and 4,
// glow effects and helper points. A missing model is a fatal error.
void UseMeshesOf(RenderModel* destination, RenderModel* source);
