#include "platform/url/UrlOpener.h"

#include <array>

#include "engine/core/Engine.h"

namespace ish {

namespace {
constexpr size_t kMaxLength = 2048;
constexpr std::array<const char*, 3> kSchemes = {"https://", "http://", "market://"};
}  // namespace

std::string UrlOpener::Check(const std::string& url) {
  if (url.empty()) return "empty address";
  if (url.size() > kMaxLength) return "address longer than 2048 characters";
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return "address contains a blank or a control character";
  for (const char* s : kSchemes) {
    const std::string scheme(s);
    if (url.compare(0, scheme.size(), scheme) == 0 && url.size() > scheme.size()) return {};
  }
  return "address must start with https://, http:// or market://";
}

bool UrlOpener::Open(const std::string& url) {
  if (!Check(url).empty()) return false;
  opened_.push_back(url);
  return true;
}

UrlOpener* UrlOpener::Of(Engine& e) { return e.GetModule<UrlOpener>(); }

bool UrlOpener::Open(Engine& e, const std::string& url) {
  UrlOpener* o = Of(e);
  if (!o) {
    e.log().Error("OpenURL: no URL opener; {} not opened", url);
    return false;
  }
  if (std::string why = Check(url); !why.empty()) {
    e.log().Error("OpenURL: refused \"{}\": {}", url, why);
    return false;
  }
  o->Open(url);
  e.log().Info("OpenURL: {}", url);
  return true;
}

}  // namespace ish
