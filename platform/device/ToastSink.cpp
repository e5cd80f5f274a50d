/*
 * Keeps posted toasts in a locked list and hands out the new ones on each drain. Live sinks are
 * also listed globally, so when the newest is destroyed the one before it becomes current again.
 */
#include "platform/device/ToastSink.h"

#include "engine/core/Engine.h"

namespace ish {

namespace {
std::mutex currentMutex;
std::vector<ToastSink*> liveSinks;  // newest last
}  // namespace

ToastSink::ToastSink(Log* log) : log_(log) {
  std::lock_guard lock(currentMutex);
  liveSinks.push_back(this);
}

ToastSink::~ToastSink() {
  std::lock_guard lock(currentMutex);
  std::erase(liveSinks, this);
}

ToastSink* ToastSink::Current() {
  std::lock_guard lock(currentMutex);
  return liveSinks.empty() ? nullptr : liveSinks.back();
}

bool ToastSink::PushToCurrent(std::string text, bool isLong) {
  // Held through the push: the destructor needs the same lock, so the sink cannot go away midway.
  std::lock_guard lock(currentMutex);
  if (liveSinks.empty()) return false;
  liveSinks.back()->Push(std::move(text), isLong);
  return true;
}

ToastSink* ToastSink::Of(Engine& e) { return e.GetModule<ToastSink>(); }

void ToastSink::Push(std::string text, bool isLong) {
  if (log_) log_->Info("Toast: {}", text);
  std::lock_guard lock(mutex_);
  all_.push_back({std::move(text), isLong});
}

std::vector<Toast> ToastSink::Drain() {
  std::lock_guard lock(mutex_);
  // Toasts stay stored for All, and drained_ marks where the next drain starts: with 5 stored and
  // 3 drained, this returns the last 2.
  std::vector<Toast> out(all_.begin() + static_cast<std::ptrdiff_t>(drained_), all_.end());
  drained_ = all_.size();
  return out;
}

std::vector<Toast> ToastSink::All() const {
  std::lock_guard lock(mutex_);
  return all_;
}

}  // namespace ish
