// Prefetching of the model records that the ray grid's gather reads of each object with models:
// the object's model list, the list's storage, its model objects and the renderer's models (their
// place and radius), each found in the one before it. In a world of thousands of objects none of
// them is in the cache when a pass reaches it: the pass asks for each record a stage (kModelStage
// entries) before it asks for the next one along the chain, so that the record it finds that one
// in has come by then.
#pragma once

#include <cstddef>

#include "objects/model_object.h"
#include "objects/world_object.h"
#include "platform/render/halcyx3d.h"
#include "world/prefetch_ahead.h"

namespace prefetch_ahead {

constexpr std::size_t kModelStage = static_cast<std::size_t>(kAhead) / 4;

// Asks for the model records of the objects ahead of a pass's current one: ahead(n) is the object
// n stages on (null for none).
template <class Ahead>
void ModelChain(Ahead ahead) {
  if (const WorldObject* object = ahead(4)) Line(&object->GetModels());
  if (const WorldObject* object = ahead(3); object && object->GetModelCount() > 0) {
    Line(object->GetModels().data());
  }
  if (const WorldObject* object = ahead(2)) {
    for (const ModelObject* model : object->GetModels()) {
      if (model) Line(model->GetRendererModelLine());
    }
  }
  if (const WorldObject* object = ahead(1)) {
    for (const ModelObject* model : object->GetModels()) {
      if (const RenderModel* render = model ? model->GetRendererModel() : nullptr) {
        Line(&render->GetPosition());
      }
    }
  }
}

}  // namespace prefetch_ahead
