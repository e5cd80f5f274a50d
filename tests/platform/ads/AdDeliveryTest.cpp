/*
 * Checks when and on which thread queued ad events are delivered. In simulated mode the test moves
 * the clock, and AdvanceTo delivers what has fallen due. In real-thread mode events go out
 * unprompted and Drain waits for them. Shutdown discards the queue.
 */
#include "platform/ads/AdDelivery.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace ish::ads {
namespace {

TEST(AdDelivery, SimulatedDeliversOnItsOwnThreadInDueOrderOnlyWhenAdvanced) {
  double now = 0;
  AdDelivery d(DeliveryMode::Simulated, [&] { return now; });
  std::mutex m;
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  auto note = [&](int n) {
    // Events run on the delivery thread, so the lists are filled under a lock.
    std::lock_guard lock(m);
    order.push_back(n);
    threads.push_back(std::this_thread::get_id());
  };
  d.Schedule(2.0, [&] { note(2); });
  d.Schedule(0.5, [&] { note(1); });
  d.Schedule(2.0, [&] { note(3); });  // same due time: queued order kept
  d.AdvanceTo(0.4);
  EXPECT_TRUE(order.empty());
  d.AdvanceTo(0.5);
  EXPECT_EQ(order, (std::vector<int>{1}));
  // Delays count from this clock, so a delay of 0 is due at 1.0, ahead of the events due at 2.0.
  now = 1.0;
  // An event queued by a delivered event and already due runs in the same advance.
  d.Schedule(0, [&] { d.Schedule(0, [&] { note(9); }); });
  d.AdvanceTo(1.0);
  EXPECT_EQ(order, (std::vector<int>{1, 9}));
  d.AdvanceTo(5);
  EXPECT_EQ(order, (std::vector<int>{1, 9, 2, 3}));
  for (auto id : threads) EXPECT_NE(id, std::this_thread::get_id());
  EXPECT_EQ(d.Pending(), 0u);
}

TEST(AdDelivery, RealThreadDeliversByItselfAndDrainWaitsForIt) {
  AdDelivery d(DeliveryMode::RealThread, {});
  std::atomic<int> count{0};
  for (int i = 0; i < 50; ++i) d.Schedule(0, [&] { ++count; });
  d.Drain();
  EXPECT_EQ(count.load(), 50);
}

TEST(AdDelivery, ShutdownDropsWhatIsQueued) {
  double now = 0;
  std::atomic<int> count{0};
  {
    AdDelivery d(DeliveryMode::Simulated, [&] { return now; });
    d.Schedule(1, [&] { ++count; });
    d.Shutdown();
    // An event scheduled after the shutdown is dropped as well.
    d.Schedule(0, [&] { ++count; });
    d.AdvanceTo(10);
  }
  EXPECT_EQ(count.load(), 0);
}

}  // namespace
}  // namespace ish::ads
