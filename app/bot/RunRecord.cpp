/*
 * Stores a recorded run as JSON lines, reads it back, and hashes the data folder a run depends on.
 * Save writes a header line and then one line per input. Load checks the header first and then
 * each input line, stopping at the first fault. Inputs keep their order from one to the other.
 */
#include "app/bot/RunRecord.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace ish {

namespace fs = std::filesystem;

namespace {
constexpr const char* kFormat = "ironshift-replay-1";

struct Fnv {
  uint64_t h = 1469598103934665603ull;
  void Add(const char* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 1099511628211ull;
  }
  void Add(const std::string& s) { Add(s.data(), s.size() + 1); }  // the NUL keeps names apart
};
}  // namespace

std::string DataHash(const fs::path& root) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(it->path());
  // Directory order is unspecified and can differ between machines; sorting makes the hash
  // repeatable.
  std::sort(files.begin(), files.end());
  Fnv f;
  for (const fs::path& p : files) {
    // A path relative to `root`, with forward slashes, keeps the hash independent of where the
    // folder lies and of the platform's separator.
    f.Add(fs::relative(p, root, ec).generic_string());
    std::ifstream in(p, std::ios::binary);
    std::ostringstream body;
    body << in.rdbuf();
    f.Add(body.str());
  }
  return fmt::format("{:016x}", f.h);
}

std::string RunRecord::Save(const fs::path& file) const {
  // Written beside and renamed, so a run cut off half-way never leaves half a replay.
  fs::path tmp = file;
  tmp += ".part";
  {
    // The inner block closes this stream before the rename below.
    std::ofstream out(tmp, std::ios::trunc);
    if (!out) return file.string() + ": cannot write";
    nlohmann::json head{{"format", kFormat}, {"seed", seed},       {"frameDt", frameDt}, {"data", dataHash},
                        {"start", startScene}, {"frames", frames}, {"inputs", ops.size()},
                        {"prefs", prefs},       {"end", endDigest}};
    out << head.dump() << "\n";
    for (const InputOp& op : ops) out << op.ToJson().dump() << "\n";
    // Stream errors stick, so this one check after the flush also catches a failed write of an
    // earlier line.
    if (!out.flush()) return file.string() + ": write failed";
  }
  std::error_code ec;
  fs::rename(tmp, file, ec);
  return ec ? file.string() + ": " + ec.message() : std::string{};
}

std::string RunRecord::Load(const fs::path& file, RunRecord& out) {
  std::ifstream in(file);
  if (!in) return file.string() + ": cannot open";
  out = RunRecord{};
  std::string line;
  size_t n = 0;
  auto at = [&](const std::string& why) { return fmt::format("{}:{}: {}", file.string(), n, why); };
  if (!std::getline(in, line)) return file.string() + ": empty file, not a replay";
  ++n;
  // With exceptions off, bad JSON yields a discarded value, which isn't an object and so fails the
  // next check.
  nlohmann::json head = nlohmann::json::parse(line, nullptr, false);
  if (!head.is_object() || head.value("format", "") != kFormat) return at("not an ironshift replay (no header)");
  try {
    out.seed = head.at("seed").get<uint64_t>();
    out.frameDt = head.at("frameDt").get<float>();
    out.dataHash = head.at("data").get<std::string>();
    out.startScene = head.at("start").get<std::string>();
    out.frames = head.at("frames").get<uint64_t>();
    // Prefs and end digest may be absent; a missing key among the five above throws and ends in
    // the catch.
    out.prefs = head.value("prefs", std::map<std::string, int>{});
    out.endDigest = head.value("end", "");
  } catch (const nlohmann::json::exception&) {
    return at("the header needs seed, frameDt, data, start and frames");
  }
  if (!(out.frameDt >= 1e-4f && out.frameDt <= 1.0f)) return at("frameDt must be from 0.0001 to 1");
  uint64_t last = 0;
  while (std::getline(in, line)) {
    ++n;
    // Skipped, but counted in `n`, so later errors still name the right line.
    if (line.empty()) continue;
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded()) return at("not JSON");
    InputOp op;
    if (std::string err = InputOp::FromJson(j, op); !err.empty()) return at(err);
    // Several inputs may share a frame: 10, 10, 12 loads, while 10, 12, 11 is refused.
    if (op.frame < last) return at("frames must not go back");
    last = op.frame;
    out.ops.push_back(std::move(op));
  }
  return {};
}

}  // namespace ish
