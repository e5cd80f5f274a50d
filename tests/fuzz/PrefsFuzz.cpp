// The stored settings as found on disk: the text up to a zero byte is prefs.json, the rest
// (when there is a zero byte) prefs.json.bak. Whatever they hold, a write after start-up must
// be saved and read back whole, with every other value the game started with.
#include <fstream>

#include "engine/prefs/Prefs.h"
#include "tests/fuzz/FuzzRoot.h"

using namespace ish;
namespace fs = std::filesystem;

namespace {
int FuzzPrefs(const uint8_t* data, size_t size) {
  static fuzz::FuzzRoot root;
  const fs::path dir = root.path() / "save";
  fs::remove_all(dir);
  fs::create_directory(dir);
  const std::string text = fuzz::Text(data, size);
  const size_t cut = text.find('\0');
  std::ofstream(dir / "prefs.json", std::ios::binary) << text.substr(0, cut);
  if (cut != std::string::npos) std::ofstream(dir / "prefs.json.bak", std::ios::binary) << text.substr(cut + 1);

  std::map<std::string, int> expect;
  {
    Prefs p(dir);
    fuzz::Check(!p.inMemory(), "a writable save folder was given up");
    fuzz::Say("loaded " + std::to_string(p.All().size()) + " keys; " + p.loadReport());
    expect = p.All();
    const int coins = p.GetInt("totalGolds");
    expect["totalGolds"] = coins == INT32_MAX ? 0 : coins + 1;
    p.SetInt("totalGolds", expect["totalGolds"]);
    fuzz::Check(p.Flush(), "a save into a writable folder failed");
  }
  Prefs again(dir);
  fuzz::Check(again.loadReport().empty(), "the file just saved reads as damaged: " + again.loadReport());
  fuzz::Check(again.All() == expect, "the saved settings differ from those written");
  return 0;
}
}  // namespace

ISH_FUZZ_TARGET(prefs, FuzzPrefs);
