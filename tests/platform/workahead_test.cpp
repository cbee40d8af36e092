/*
 * Tests cWorkAhead, a background worker fed by Post, which returns a cHandle for each piece of
 * work. Finish(handle) runs a piece on the calling thread when the worker has not yet taken it,
 * and waits when the worker is running it; while waiting, the caller runs other queued pieces. An
 * urgent flag puts a piece ahead of the queued ones. Destroying the object drops pieces that have
 * not started and waits for the running one. cGate holds the worker inside a piece so that each
 * test knows what it is doing.
 */
#include "platform/workahead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace pelmar {
namespace {

using namespace std::chrono_literals;

// Holds the worker in a piece of work until released, so that the tests know what it is doing.
struct cGate {
  std::promise<void> entered, release;
  // released is declared after release, so release already exists when its future is taken here;
  // sharing it lets the lambda wait on a copy.
  std::shared_future<void> released{release.get_future().share()};
  std::function<void()> Work() {
    // entered may be set only once, so each gate's Work is posted a single time.
    return [this] {
      entered.set_value();
      released.wait();
    };
  }
};

TEST(WorkAhead, FinishRunsAQueuedPieceOnTheCallerAndWaitsForARunningOne) {
  cWorkAhead ahead;
  cGate gate;
  std::future<void> entered = gate.entered.get_future();
  const cWorkAhead::cHandle blocking = ahead.Post(gate.Work());
  entered.wait();  // the worker is inside the first piece
  std::thread::id ranOn;
  const cWorkAhead::cHandle queued = ahead.Post([&] { ranOn = std::this_thread::get_id(); });
  // The queued piece has not started, so it runs here at once, while the worker is still held in
  // the first.
  ahead.Finish(queued);  // not started: taken over here, without waiting for the first
  EXPECT_EQ(ranOn, std::this_thread::get_id());

  std::atomic<bool> finished{false};
  std::thread waiter([&] {
    ahead.Finish(blocking);
    finished = true;
  });
  // The pause gives the waiter time to return early if Finish did not wait; it cannot prove the
  // wait, only catch an early return.
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(finished) << "Finish returned while the piece was still running";
  gate.release.set_value();
  waiter.join();
  EXPECT_TRUE(finished);
  // A second Finish on a handle that has completed returns at once.
  ahead.Finish(blocking);  // done: returns at once
}

TEST(WorkAhead, WhileTheWorkerRunsAPieceTheCallerOfFinishRunsTheQueuedOnes) {
  cWorkAhead ahead;
  cGate gate;
  std::future<void> entered = gate.entered.get_future();
  const cWorkAhead::cHandle blocking = ahead.Post(gate.Work());
  entered.wait();
  std::thread::id waiterId;
  std::promise<std::thread::id> ranOn;
  std::future<std::thread::id> ran = ranOn.get_future();
  ahead.Post([&] { ranOn.set_value(std::this_thread::get_id()); });
  std::thread waiter([&] {
    waiterId = std::this_thread::get_id();
    ahead.Finish(blocking);
  });
  // The queued piece runs while the worker is still held in the first one: on the waiter.
  const bool ranWhileHeld = ran.wait_for(5s) == std::future_status::ready;
  gate.release.set_value();
  waiter.join();
  ASSERT_TRUE(ranWhileHeld);
  EXPECT_EQ(ran.get(), waiterId);
}

TEST(WorkAhead, EveryPieceRunsOnceAndItsResultIsSeenAfterFinish) {
  cWorkAhead ahead;
  constexpr int kPieces = 2000;
  std::vector<int> results(kPieces, 0);
  std::vector<cWorkAhead::cHandle> handles;
  for (int i = 0; i < kPieces; ++i) {
    // Every third piece is urgent. Each slot must end at i + 1, so a piece run twice would leave
    // 2(i + 1).
    handles.push_back(ahead.Post([&results, i] { results[std::size_t(i)] += i + 1; }, i % 3 == 0));
    // handles[i / 2] was posted earlier and may be done, running or still queued, which mixes
    // takeovers with waits.
    if (i % 7 == 0) ahead.Finish(handles[std::size_t(i) / 2]);  // some taken over, some waited for
  }
  for (const auto &h : handles) ahead.Finish(h);
  for (int i = 0; i < kPieces; ++i) ASSERT_EQ(results[std::size_t(i)], i + 1) << i;
}

TEST(WorkAhead, UrgentPiecesGoFirstAndTheWorkerTakesThemInOrder) {
  cWorkAhead ahead;
  cGate gate;
  std::future<void> entered = gate.entered.get_future();
  const auto blocking = ahead.Post(gate.Work());
  entered.wait();
  std::vector<int> order;
  std::mutex m;
  const auto note = [&](int n) {
    return [&, n] {
      std::lock_guard lock(m);
      order.push_back(n);
    };
  };
  const auto a = ahead.Post(note(1));
  const auto b = ahead.Post(note(2));
  const auto c = ahead.Post(note(3), true);
  std::promise<void> last;
  const auto d = ahead.Post([&] { last.set_value(); });
  gate.release.set_value();
  last.get_future().wait();  // the worker's own order, nothing taken over
  for (const auto &h : {a, b, c, d}) ahead.Finish(h);
  // The urgent 3 comes first, then 1 and 2 in posting order; d, posted last, shows the worker has
  // reached the end of the queue.
  EXPECT_EQ(order, (std::vector<int>{3, 1, 2}));
}

TEST(WorkAhead, EndingDropsQueuedPiecesAndWaitsForTheRunningOne) {
  std::atomic<bool> ranQueued{false}, endedRunning{false};
  {
    cWorkAhead ahead;
    std::promise<void> entered;
    ahead.Post([&] {
      entered.set_value();
      std::this_thread::sleep_for(30ms);
      endedRunning = true;
    });
    entered.get_future().wait();
    // Posted while the first piece still runs; the destructor drops it, so it never sets
    // ranQueued.
    ahead.Post([&] { ranQueued = true; });
  }
  EXPECT_TRUE(endedRunning);
  EXPECT_FALSE(ranQueued);
}

TEST(WorkAhead, WhatAPieceHoldsIsLetGoOnceItHasRun) {
  cWorkAhead ahead;
  auto held = std::make_shared<int>(1);
  const auto job = ahead.Post([held] { (void)held; });
  ahead.Finish(job);
  // A count of 1 means the copy captured in the piece was destroyed once it had run.
  EXPECT_EQ(held.use_count(), 1);
}

}  // namespace
}  // namespace pelmar
