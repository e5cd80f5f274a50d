#pragma once
// An object's tag: a string that counts its changes, so a list gathered by tag (every enemy,
// every player) can be kept until some tag changes instead of walking the tree again.
#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace ish {

class Tag {
 public:
  static constexpr std::string_view kUntagged = "Untagged";

  Tag() = default;
  Tag(const char* s) : value_(s) {}                  // NOLINT: reads like the string it holds
  Tag(std::string s) : value_(std::move(s)) {}       // NOLINT
  Tag(const Tag& o) : value_(o.value_) {}
  Tag& operator=(const Tag& o) { return Set(o.value_); }
  Tag& operator=(const std::string& s) { return Set(s); }
  Tag& operator=(const char* s) { return Set(s); }

  const std::string& str() const { return value_; }
  operator const std::string&() const { return value_; }  // NOLINT
  bool empty() const { return value_.empty(); }

  friend bool operator==(const Tag& a, const Tag& b) { return a.value_ == b.value_; }
  friend bool operator==(const Tag& a, const std::string& b) { return a.value_ == b; }
  friend bool operator==(const Tag& a, const char* b) { return a.value_ == b; }
  friend bool operator==(const Tag& a, std::string_view b) { return a.value_ == b; }

  // Changes whenever any object's tag changes (made objects take theirs before they count).
  static uint64_t changes() { return changes_.load(std::memory_order_relaxed); }

 private:
  Tag& Set(std::string_view s) {
    if (value_ != s) {
      value_.assign(s);
      changes_.fetch_add(1, std::memory_order_relaxed);
    }
    return *this;
  }
  std::string value_{kUntagged};
  static inline std::atomic<uint64_t> changes_{0};
};

std::ostream& operator<<(std::ostream& os, const Tag& t);

}  // namespace ish
