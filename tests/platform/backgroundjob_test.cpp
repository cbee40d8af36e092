/*
 * Checks cBackgroundJob: each Start runs its function on a thread other than the caller's, Wait
 * returns only after it has finished and its writes are seen, and destroying the object waits for
 * a running job.
 */
#include "platform/backgroundjob.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace pelmar {
namespace {

TEST(BackgroundJob, RunsEachJobOnItsOwnThreadAndWaitSeesItsResult) {
  cBackgroundJob job;
  EXPECT_FALSE(job.Busy());
  job.Wait();  // nothing started: returns at once
  for (int round = 0; round < 100; ++round) {
    std::thread::id ranOn;
    int value = 0;
    job.Start([&] {
      ranOn = std::this_thread::get_id();
      value = round + 1;
    });
    job.Wait();
    EXPECT_FALSE(job.Busy());
    EXPECT_EQ(value, round + 1);
    EXPECT_NE(ranOn, std::this_thread::get_id());
  }
}

TEST(BackgroundJob, EndingWaitsForARunningJob) {
  std::atomic<bool> done{false};
  {
    cBackgroundJob job;
    job.Start([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      done = true;
    });
    // The 50 ms sleep keeps the job running here, so Busy is true when the destructor begins.
    EXPECT_TRUE(job.Busy());
  }
  EXPECT_TRUE(done);
}

}  // namespace
}  // namespace pelmar
