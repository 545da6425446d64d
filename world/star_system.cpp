/*
 * Builds a star system's record from its configuration file and keeps its connections and its
 * queue of object files. Construction and a later re-reading share one path: defaults first, then
 * the blocks in file order, so a key the file leaves out keeps its default. Connections start as
 * bare names; ResolveConnections turns them into pointers and needs a galaxy that can already find
 * its systems by name. Queued object files wait in the record until FlushPendingObjects hands them
 * to the engine's current dimension.
 */
#include "world/star_system.h"

#include "core/config_file.h"
#include "core/data_paths.h"
#include "core/math_text.h"
#include "core/text_number.h"
#include "engine/core/engine.h"
#include "objects/object_settings.h"
#include "platform/random/random.h"
#include "platform/render/halcyx3d.h"
#include "world/dimension.h"
#include "world/galaxy.h"

namespace {

// The value of the key when the block has it.
const String* Entry(ConfigBlock& block, const char* key) { return block.FindByName(key); }

}  // namespace

// fileName has to be set before Read, which builds the path from it.
StarSystem::StarSystem(Galaxy* galaxy, const char* name) {
  fileName = name ? name : "";
  Read(galaxy);
}

StarSystem::~StarSystem() = default;

// When the file yields no blocks, the defaults stand and nothing is reported to the caller.
void StarSystem::Read(Galaxy* galaxy) {
  InitDefaults();
  galaxy_ = galaxy;
  BlockList blocks(true);
  LoadConfigBlocks(&blocks, (ScriptPath() + "starsystems\\" + fileName + ".ini").GetText(), -1);
  for (const auto* node = blocks.FirstNode(); node; node = node->next) {
    ConfigBlock block(true);
    ParseConfigBlock(&block, *node->value);
    const String type = GetBlockType(&block);
    if (type == "head") {
      ReadHead(block);
    } else if (type == "sun") {
      ReadSun(block);
    } else if (type == "jumppoint" && Entry(block, "starsystem")) {
      // A jump point without a name is still recorded, with an empty gate name; one without a
      // "starsystem" key is passed over.
      const String* gate = Entry(block, "name");
      gateTargets.push_back({gate ? *gate : String(""), *Entry(block, "starsystem")});
    }
  }
}

// fileName is left alone, because Read still needs it afterwards. Clearing connections_ destroys
// the connection records, so no pointer to one may be kept across a re-reading.
void StarSystem::InitDefaults() {
  SetName("");
  SetFullName("");
  galaxyPosition = Vector(100.0f, 100.0f, 0.0f);
  sunSize = 0.0f;
  cluster = "unnamed";
  section = "unnamed";
  sectionName = "Unnamed";
  connections_.clear();
  pendingObjects_.clear();
  gateTargets.clear();
  visible = discovered = 1;
  hyperspace = 0;
  Engine* engine = ObjectEngine();
  // The renderer keeps every material it made until it is released: a record read again
  // keeps its own.
  if (!flareMaterial && engine && engine->renderer) {
    flareMaterial = engine->renderer->CreateMaterial("");
  }
  // The material outlives a re-reading, so its look is set anew here; otherwise a file without a
  // sun block would keep the previous reading's colour.
  if (flareMaterial) {
    RenderMaterial* look = engine ? engine->FindMaterial("flare-small", 0) : nullptr;
    if (look) {
      flareMaterial->CopyFrom(look);
    } else {
      flareMaterial->SetColor(Color(1.0f, 1.0f, 1.0f));
      flareMaterial->SetBColor(Color(0.0f, 0.0f, 0.0f));
    }
  }
  // The cast comes before the division: in integers, every value below 32767 would give 0. As
  // floats, 32767 gives 6.28, about a full turn in radians.
  flareAngle = static_cast<float>(plat::Rand()) / 32767.0f * 6.28f;
}

void StarSystem::ReadHead(ConfigBlock& block) {
  if (const String* x = Entry(block, "x"))
    galaxyPosition.x = static_cast<float>(TextToFloat(x->GetText()));
  if (const String* y = Entry(block, "y"))
    galaxyPosition.y = static_cast<float>(TextToFloat(y->GetText()));
  if (const String* value = Entry(block, "name")) SetName(value->GetText());
  if (const String* value = Entry(block, "fullname")) SetFullName(value->GetText());
  if (const String* value = Entry(block, "section")) section = *value;
  if (const String* value = Entry(block, "section-name")) sectionName = *value;
  if (const String* value = Entry(block, "cluster")) cluster = *value;
  if (const String* value = Entry(block, "discovered")) discovered = TextToInt(value->GetText());
  if (const String* value = Entry(block, "visible")) visible = TextToInt(value->GetText());
  if (const String* value = Entry(block, "hyperspace")) hyperspace = TextToInt(value->GetText());
  // "connection" may occur many times, so the block is walked instead of looked up by key. The
  // walk follows SetName because AddConnection copies the system's name into each connection,
  // wherever "name" stands in the block.
  for (const auto* node = block.FirstNode(); node; node = node->next) {
    if (node->key == "connection" && node->value) AddConnection(node->value->GetText());
  }
}

// The colour is written even without a "sun-color" key: such a block turns the flare white,
// replacing the look InitDefaults gave it. A missing "size" leaves sunSize as it was.
void StarSystem::ReadSun(ConfigBlock& block) {
  if (const String* size = Entry(block, "size"))
    sunSize = static_cast<float>(TextToFloat(size->GetText()));
  Color color(1.0f, 1.0f, 1.0f);
  if (const String* value = Entry(block, "sun-color")) color = ParseColorOrWhite(value->GetText());
  if (flareMaterial) {
    flareMaterial->SetColor(color);
    flareMaterial->SetBColor(color);
  }
}

void StarSystem::AddConnection(const char* destination) {
  auto connection = std::make_unique<StarSystemConnection>();
  connection->ownerName = GetName();
  connection->destinationName = destination ? destination : "";
  connection->drawFlag = 1;
  connections_.push_back(std::move(connection));
}

// Can be called again: owners and targets are looked up afresh and no connection is added. Without
// a galaxy every target becomes null.
void StarSystem::ResolveConnections() {
  for (auto& connection : connections_) {
    connection->owner = this;
    connection->target =
        galaxy_ ? galaxy_->FindStarSystem(connection->destinationName.GetText()) : nullptr;
    // A connection added with its flag clear is drawn from one side only.
    if (connection->target && HasConnectionTo(connection->destinationName.GetText()) == 1) {
      SetConnectionFlag(connection->destinationName.GetText(), 1);
      connection->target->SetConnectionFlag(GetName(), 0);
    }
  }
}

// Both 1 and 2 count as connected, so a caller that cares about drawing must compare the value.
// Null is treated as the empty name.
std::int32_t StarSystem::HasConnectionTo(const char* destination) const {
  for (const auto& connection : connections_) {
    if (connection->destinationName == (destination ? destination : "")) {
      return connection->drawFlag ? 2 : 1;
    }
  }
  return 0;
}

// Changes the first match, the same one HasConnectionTo reports on; a duplicate further down keeps
// its flag, and an unknown name changes nothing.
void StarSystem::SetConnectionFlag(const char* destination, std::int32_t flag) {
  for (auto& connection : connections_) {
    if (connection->destinationName == (destination ? destination : "")) {
      connection->drawFlag = flag;
      return;
    }
  }
}

void StarSystem::AddPendingObject(const char* name) {
  pendingObjects_.emplace_back(name ? name : "");
}

void StarSystem::FlushPendingObjects() {
  // Loading may queue further files: they wait for the next arrival.
  std::vector<String> files;
  // The swap also keeps the loop below valid: a file that queues another one grows
  // pendingObjects_, not the vector being walked.
  files.swap(pendingObjects_);
  Engine* engine = ObjectEngine();
  Dimension* world = engine ? AsDimension(engine->currentDimension) : nullptr;
  if (!world) return;
  // The result is not checked, so a file that yields no blocks does not hold up those after it.
  for (const String& file : files) world->LoadObjectFile(file.GetText(), nullptr);
}
