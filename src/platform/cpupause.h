// A hint inside a spin loop: the processor saves power and leaves the core's other thread room.
#pragma once

namespace pelmar {

inline void CpuPause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

}  // namespace pelmar
