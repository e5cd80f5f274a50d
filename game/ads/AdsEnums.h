#pragma once
#include <cstdint>

namespace ish {

// When a network is initialised: None only on demand, else at that lifecycle moment.
enum class InitializeAdSOn : int32_t { None = 0, Created = 1, FirstRun = 2, Enabled = 3 };

// A label shown in test toasts; it decides nothing.
enum class AdsPriceType : int32_t { None = 0, High = 1, Medium = 2, AllPrices = 3 };

const char* ToString(InitializeAdSOn v);
const char* ToString(AdsPriceType v);
// "True" / "False", as the ad diagnostics print booleans.
inline const char* BoolText(bool b) { return b ? "True" : "False"; }

}  // namespace ish
