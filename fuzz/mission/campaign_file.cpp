// Campaigns and conversations: the input is the campaign file "campaigns\fuzz.ini" and, after a
// line "#conversations", a conversation file that stands for every shipped one (whichever
// mission the campaign names reads it; the shipped files without that line), in a copy of the
// shipped game folder. The campaign is started as New game starts one (its mission, objectives
// and conversations loaded, its star system entered, its blocks placed) and played for half a
// second of the game's clock. The game is started once per process; a fatal data exit (a star
// system the galaxy does not know) is the game's end by design (not a finding).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/support/fuzz_campaign.h"
#include "fuzz/support/fuzz_files.h"

namespace {

constexpr const char* kConversationsMark = "#conversations";
constexpr int kPasses = 25;

// The shipped conversation files: their paths in the game folder and their texts.
using Files = std::vector<std::pair<std::string, std::string>>;

Files ShippedConversations() {
  fuzz::StartCampaign("demo");  // makes the copy of the game folder
  Files files;
  for (const auto& entry :
       std::filesystem::directory_iterator(fuzz::GameFolder() + "/scripts/conversations")) {
    std::ifstream file(entry.path(), std::ios::binary);
    files.emplace_back(
        "scripts/conversations/" + entry.path().filename().string(),
        std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
  }
  return files;
}

void WriteText(const std::string& relativePath, const std::string& text) {
  fuzz::WriteGameFile(relativePath, reinterpret_cast<const std::uint8_t*>(text.data()),
                      text.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Files shipped = ShippedConversations();
  const std::string text = fuzz::Text(data, size);
  const std::size_t mark = text.find(kConversationsMark);
  WriteText("scripts/campaigns/fuzz.ini", text.substr(0, mark));
  for (const auto& [path, shippedText] : shipped) {
    WriteText(path, mark == std::string::npos
                        ? shippedText
                        : text.substr(mark + std::string(kConversationsMark).size()));
  }
  fuzz::StartCampaign("fuzz");
  fuzz::RunPasses(kPasses);
  return 0;
}
