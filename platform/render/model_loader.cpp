// Building a model's renderer objects from an ".h3d" file.
#include <cstdio>
#include <optional>

#include "platform/fs/fs.h"
#include "platform/render/h3d_parser.h"
#include "platform/render/halcyx3d.h"
#include "platform/render/renderer_state.h"

namespace {

namespace h3d = plat::render::h3d;

// A material of the model-wide data: the model's copies show it too.
RenderMaterial* MakeMaterial(IHalcyx3D& r, RenderModel& model, const h3d::MaterialDef& d) {
  RenderMaterial* m = model.CreateSharedMaterial(d.name.c_str());
  m->SetColor(d.color);
  m->SetBColor(d.bcolor);
  m->SetSpecular(d.specular, d.specularAmount);
  m->SetAlphaBlendMode(d.blend);
  m->SetTransparency(d.transparency);
  m->SetLevel(d.level);
  m->SetTwoSidedWireframe(d.twoSided, d.wireframe);
  m->SetGlowOnly(d.glowOnly);
  m->SetGlowAmount(d.glow);
  m->SetReflectionAmount(d.reflection);
  m->SetAlphaRef(d.alphaRef);
  for (const auto& [layer, set] : d.texCoordSets) m->SetTexCoordSet(layer, set);
  for (const auto& [layer, f] : d.tilings) m->SetTiling(layer, f);
  for (const h3d::LayerDef& l : d.layers) {
    RenderTexture* t = l.file.empty() ? nullptr : r.LoadTexture(l.file.c_str(), 0, 0, 0);
    m->SetLayer(l.layer, t, l.code, l.weight);
  }
  return m;
}

void FillEffect(RenderEffect& e, const h3d::EffectDef& d,
                const std::vector<RenderMaterial*>& materials) {
  e.SetKind(d.kind);
  e.SetName(d.name.c_str());
  e.SetPosition(d.position);
  e.SetSize(d.size);
  e.SetMaterial(d.material >= 0 ? materials[d.material] : nullptr);
  e.SetColor(0, d.color);
  e.SetColor(1, d.color);
  e.SetValue(0, d.value[0]);
  e.SetValue(1, d.value[1]);
}

}  // namespace

bool RenderModel::Load(const char* file) {
  const std::string name = file ? file : "";
  plat::render::RendererState& s = owner_->State();
  const std::string path = s.FindResource(name);
  if (path.empty()) {
    std::fprintf(stderr, "h3d: %s: file not found\n", name.c_str());
    return false;
  }
  const std::optional<std::string> text = plat::fs::ReadFile(path);
  if (!text) {
    std::fprintf(stderr, "h3d: %s: cannot read the file\n", name.c_str());
    return false;
  }
  h3d::ModelDef def;
  h3d::ParseError err;
  if (!h3d::Parse(*text, def, err)) {
    std::fprintf(stderr, "h3d: %s:%d: %s\n", name.c_str(), err.line, err.message.c_str());
    return false;
  }

  std::vector<RenderMaterial*> materials;
  for (const h3d::MaterialDef& d : def.materials)
    materials.push_back(MakeMaterial(*owner_, *this, d));

  for (h3d::MeshDef& d : def.meshes) {
    RenderMesh* mesh = AddMesh(d.name.c_str());
    mesh->SetMaterial(d.material >= 0 ? materials[d.material] : nullptr);
    if (!d.texture.empty()) mesh->SetTexture(owner_->LoadTexture(d.texture.c_str(), 0, 0, 0));
    mesh->SetPosition(d.position);
    mesh->SetRotation(d.rotation);
    mesh->SetVisible(d.visible);
    mesh->SetSwitch(d.switchValue);
    auto g = std::make_shared<RenderGeometry>(static_cast<int>(d.vertices.size()),
                                              static_cast<int>(d.faces.size()));
    std::copy(d.vertices.begin(), d.vertices.end(), g->GetVertices());
    std::copy(d.faces.begin(), d.faces.end(), g->GetFaces());
    mesh->SetGeometry(g.get());
  }
  for (const h3d::HelperDef& d : def.helpers) {
    auto h = std::make_unique<RenderHelper>(d.kind, d.name.c_str());
    h->SetPosition(d.position);
    h->SetDirection(d.direction);
    h->SetRadius(d.radius);
    h->SetSize(d.size);
    data_->AddHelper(std::move(h));
  }
  if (def.radius >= 0.0f) data_->SetFileRadius(def.radius);
  if (def.size.x >= 0.0f) data_->fileSize = def.size;
  for (const h3d::LightDef& d : def.lights) {
    auto l = std::make_unique<RenderLight>(d.kind, d.name.c_str());
    l->SetColor(0, d.color);
    l->SetColor(1, d.color2);
    l->SetIntensity(d.intensity);
    l->SetRange(d.range);
    l->SetFalloff(d.falloff);
    l->SetPosition(d.position);
    l->SetDirection(d.direction);
    l->SetCone(d.coneInner, d.coneOuter);
    l->SetValue(0, d.fadeScale);
    l->SetValue(1, d.fadeOffset);
    lights_.push_back(std::move(l));
  }
  for (const h3d::EffectDef& d : def.effects) {
    auto e = std::make_unique<RenderEffect>();
    FillEffect(*e, d, materials);
    // The attached chain: each attached effect is owned by the node it hangs on. It is a
    // template (the engine flame's size and material) and is drawn only once a caller sets the
    // node's setting to 1.
    RenderEffect* holder = e.get();
    for (const h3d::EffectDef* a = d.attached.get(); a; a = a->attached.get()) {
      RenderEffect* made = owner_->CreateEffect();
      FillEffect(*made, *a, materials);
      holder->Attach(made);
      holder = made;
    }
    effects_.push_back(std::move(e));
  }
  NoteParts();
  return true;
}
