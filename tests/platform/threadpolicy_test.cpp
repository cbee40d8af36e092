/*
 * Checks that MarkThisThreadAsThroughputWork moves only the calling thread to SCHED_BATCH and
 * keeps its nice value.
 */
#include "platform/threadpolicy.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>
#include <thread>

namespace pelmar {
namespace {

TEST(ThreadPolicy, MarksOnlyTheCallingThreadAndKeepsItsPriority) {
  // Called with 0, sched_getscheduler acts on the calling thread, so the helper must take its own
  // readings inside its thread.
  const int callerPolicy = ::sched_getscheduler(0);
  const int niceBefore = ::getpriority(PRIO_PROCESS, 0);
  int helperPolicy = -1;
  // The starting values are ones the real calls cannot return, so a helper that never wrote them
  // fails the checks.
  int helperNice = -100;
  std::thread helper([&] {
    MarkThisThreadAsThroughputWork();
    helperPolicy = ::sched_getscheduler(0);
    helperNice = ::getpriority(PRIO_PROCESS, 0);
  });
  helper.join();
  EXPECT_EQ(helperPolicy, SCHED_BATCH);
  EXPECT_EQ(helperNice, niceBefore);
  EXPECT_EQ(::sched_getscheduler(0), callerPolicy);
}

}  // namespace
}  // namespace pelmar
