#pragma once
// Short or long toasts over the game, from any thread (network callbacks included). On the
// desktop and in tests they go to the device's toast queue; with none, to standard error.
#include <string>

namespace ish {

class ToastHelper {
 public:
  static void ShowToast(const std::string& toastMessage, bool isLong);
};

}  // namespace ish
