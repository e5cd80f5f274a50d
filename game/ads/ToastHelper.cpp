/*
 * Offers each toast to the current sink and prints it to standard error when none takes it.
 */
#include "game/ads/ToastHelper.h"

#include <cstdio>

#include "platform/device/ToastSink.h"

namespace ish {

void ToastHelper::ShowToast(const std::string& toastMessage, bool isLong) {
  if (ToastSink::PushToCurrent(toastMessage, isLong)) return;
  std::fprintf(stderr, "Toast: %s\n", toastMessage.c_str());
}

}  // namespace ish
