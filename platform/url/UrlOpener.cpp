#include "platform/url/UrlOpener.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/data/Utf8.h"

namespace ish {

namespace {
constexpr size_t kMaxLength = 2048;
constexpr std::array<const char*, 3> kSchemes = {"https://", "http://", "market://"};
// What an address may hold besides letters and digits (RFC 3986): the rest of ASCII (quotes,
// backquote, braces, pipe, backslash, angle brackets, caret) is refused outright.
constexpr const char* kUriPunctuation = "-._~:/?#[]@!$&'()*+,;=%";

// Direction overrides, isolates and marks, zero-width and line/paragraph separators: they make
// an address read differently from where it goes.
bool Invisible(uint32_t cp) {
  return (cp >= 0x200b && cp <= 0x200f) || (cp >= 0x2028 && cp <= 0x202e) || (cp >= 0x2060 && cp <= 0x206f) ||
         cp == 0x061c || cp == 0xfeff || cp == 0x00ad;
}

std::string Hex(uint32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(cp));
  return buf;
}
}  // namespace

std::string UrlOpener::Check(const std::string& url) {
  if (url.empty()) return "empty address";
  if (url.size() > kMaxLength) return "address longer than 2048 characters";
  for (size_t i = 0; i < url.size();) {
    uint32_t cp = 0;
    if (!utf8::Next(url, i, cp)) return "address is not valid UTF-8";
    if (cp <= 0x20 || (cp >= 0x7f && cp <= 0x9f)) return "address contains a blank or a control character";
    if (Invisible(cp)) return "address contains a character that changes how it reads (U+" + Hex(cp) + ")";
    if (cp < 0x80 && !std::strchr(kUriPunctuation, static_cast<char>(cp)) && !std::isalnum(static_cast<int>(cp)))
      return std::string("address contains '") + static_cast<char>(cp) + "', which has no place in an address";
  }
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
