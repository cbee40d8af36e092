// How the system schedules a helper thread of the program.
//
// A helper woken by the thread it works for (the copy loop hands a copy-ahead worker its next
// file) would by default preempt that thread on its core when the system placed both on the
// same one, and the two would then take turns there while the other core stayed idle: each
// waking preempts, each waiting lets the other run, and the two are never ready at the same
// time, so the system never sees a reason to move one of them. A helper marked as throughput
// work does not preempt the thread that woke it; both are then ready at once and an idle core
// takes one of them.
#pragma once

namespace pelmar {

// Marks the calling thread (only it, not the process) as throughput work: the same priority
// as before, no preemption of the thread that wakes it. Where the system has no such policy,
// nothing changes.
void MarkThisThreadAsThroughputWork();

}  // namespace pelmar
