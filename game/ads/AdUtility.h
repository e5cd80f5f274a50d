#pragma once
// Device checks for the ad code, made at the first use and kept for the whole run. Device
// facts are read from the machine, with fallbacks when it does not tell.
#include <cstdint>
#include <string>

namespace ish {

class AdUtility {
 public:
  static AdUtility& instance();

  // The device has internet over carrier data or a local network.
  bool IsInternetAvailable();
  float GetRamSizeSystem();  ///< megabytes of system memory; 0 when unknown
  std::string GetDeviceName();
  std::string GetDeviceModel();
  int32_t GetapiLevel();
  bool IsValidSDK();
  // The operating system's description, e.g. "Linux 6.1.0-18-amd64 x86_64".
  std::string OperatingSystem();

  // The rules behind GetapiLevel and IsValidSDK, for any description.
  static int32_t ApiLevelOf(const std::string& osDescription);
  static bool IsValidSdkOf(const std::string& osDescription);

 private:
  AdUtility() = default;
};

}  // namespace ish
