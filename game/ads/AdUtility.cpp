/*
 * Answers the ad code's questions about the device from Linux system files, uname and the current
 * ad network object. Each query reads its source again on every call, and failed reads turn into
 * fallback values instead of errors. The API level and SDK checks are pure string rules applied to
 * the OperatingSystem description.
 */
#include "game/ads/AdUtility.h"

#include <sys/utsname.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/ads/AdNetworks.h"

namespace ish {

namespace {
// Gives an empty string when the file cannot be opened, which callers treat as "not told".
// Trailing whitespace is dropped so that a blank line counts as empty too.
std::string FirstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  if (in) std::getline(in, line);
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  return line;
}
}  // namespace

AdUtility& AdUtility::instance() {
  static AdUtility live;
  return live;
}

bool AdUtility::IsInternetAvailable() {
  ads::AdNetworks* n = ads::AdNetworks::Current();
  // With no current network object to ask, the device is taken to be online.
  return n ? n->reachable() : true;
}

float AdUtility::GetRamSizeSystem() {
  std::ifstream in("/proc/meminfo");
  std::string key;
  long long kb = 0;
  while (in >> key) {
    if (key == "MemTotal:") {
      in >> kb;
      // The file counts in kilobytes: 2097152 becomes 2048 megabytes.
      return static_cast<float>(kb) / 1024.0f;
    }
    // Skips the rest of the line so the next read starts at a key, not at this line's value.
    in.ignore(1 << 12, '\n');
  }
  return 0;
}

std::string AdUtility::GetDeviceName() {
  utsname u{};
  if (uname(&u) == 0 && u.nodename[0]) return u.nodename;
  std::string host = FirstLine("/etc/hostname");
  return host.empty() ? "unknown" : host;
}

std::string AdUtility::GetDeviceModel() {
  std::string vendor = FirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
  std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
  // The vendor alone is not used as a model; without a product name the machine architecture from
  // uname stands in.
  if (!product.empty()) return vendor.empty() ? product : vendor + " " + product;
  utsname u{};
  if (uname(&u) == 0 && u.machine[0]) return u.machine;
  return "unknown";
}

std::string AdUtility::OperatingSystem() {
  utsname u{};
  if (uname(&u) != 0) return "unknown";
  std::ostringstream o;
  o << u.sysname << " " << u.release << " " << u.machine;
  return o.str();
}

int32_t AdUtility::GetapiLevel() { return ApiLevelOf(OperatingSystem()); }
bool AdUtility::IsValidSDK() { return IsValidSdkOf(OperatingSystem()); }

int32_t AdUtility::ApiLevelOf(const std::string& os) {
  // The level is the (up to) three characters after the first "-"; 0 when there is none.
  auto dash = os.find('-');
  if (dash == std::string::npos) return 0;
  // For "Linux 6.1.0-18-amd64 x86_64" the part is "18-", and the loop stops at the second dash
  // with level 18. Three characters at most keep the number under 1000, so it cannot overflow.
  std::string part = os.substr(dash + 1, 3);
  int32_t level = 0;
  bool any = false;
  for (char c : part) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    level = level * 10 + (c - '0');
    any = true;
  }
  return any ? level : 0;
}

bool AdUtility::IsValidSdkOf(const std::string& os) {
  // Only the first 16 characters are compared, the length of the literal, so any text after that
  // version still matches. The length test lets shorter descriptions pass as valid.
  return os.size() < 16 || os.compare(0, 16, "Android OS 8.1.0") != 0;
}

}  // namespace ish
