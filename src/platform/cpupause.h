// Short spins before a thread sleeps: where the other thread's work takes tens of microseconds,
// sleeping and being woken costs about as much on a virtual machine.
#pragma once

namespace pelmar {

// A hint inside a spin loop: the processor saves power and leaves the core's other thread room.
inline void CpuPause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// Spins up to `pauses` pauses (about 50 nanoseconds each) until `done()`; returns done().
template <class Done>
bool SpinUntil(int pauses, Done done) {
  for (int spin = 0; spin < pauses; ++spin) {
    if (done()) return true;
    CpuPause();
  }
  return done();
}

}  // namespace pelmar
