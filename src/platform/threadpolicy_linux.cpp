#include "platform/threadpolicy.h"

#include <sched.h>

namespace pelmar {

void MarkThisThreadAsThroughputWork() {
  // SCHED_BATCH keeps the thread's nice value and needs no privilege; a thread's id 0 names the
  // calling thread alone. A refusal leaves the thread as it was, which is only slower.
  const sched_param normal{};
  (void)::sched_setscheduler(0, SCHED_BATCH, &normal);
}

}  // namespace pelmar
