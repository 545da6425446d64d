#include "core/labelled_blocks.h"

#include <memory>

#include "core/config_file.h"

namespace {

constexpr std::int32_t kLabelCacheBuckets = 64;

void AppendNumbered(BlockGroup* group, ConfigBlock* block) {
  group->Add(block, String().ConcatInt(group->GetCount() + 1));
}

}  // namespace

LabelledBlockCache::LabelledBlockCache() : cache_(kLabelCacheBuckets, true) {}

BlockGroup* LabelledBlockCache::Load(const char* dottedName) {
  const String name(dottedName);
  if (BlockGroup* cached = cache_.FindByName(name.GetText())) return cached;
  const String filePart = name.Mid(0, name.ReverseFind('.'));

  auto* result = new BlockGroup(true);
  BlockList blocks(true);
  const String selector = LoadConfigFile(&blocks, name.GetText());
  const bool selecting = selector.GetLength() > 0;
  for (blocks.Rewind(); !blocks.IsAtEnd(); blocks.Advance()) {
    auto block = std::make_unique<ConfigBlock>(true);
    ParseConfigBlock(block.get(), *blocks.GetCurrent());
    const String* label = block->FindByName("label");
    if (selecting) {
      if (label && label->EqualsString(selector)) AppendNumbered(result, block.release());
      continue;
    }
    if (!label) {
      AppendNumbered(result, block.release());
      continue;
    }
    const String key = (filePart + ".").ConcatString(*label);
    BlockGroup* group = cache_.FindByName(key.GetText());
    if (!group) {
      group = new BlockGroup(true);
      cache_.Add(group, key.GetText());
    }
    if (!selectorResults_.contains(group)) AppendNumbered(group, block.release());
  }
  cache_.Add(result, name.GetText());
  if (selecting) selectorResults_.insert(result);
  return result;
}
