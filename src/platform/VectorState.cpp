/*
 * Clears the upper halves of the AVX registers and reports whether they are in use, on x86 builds
 * from GCC-style compilers; on other builds, clearing does nothing and the state is always
 * reported unknown.
 */
#include "platform/VectorState.h"

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <cpuid.h>
#include <immintrin.h>
#define VELTAN_X86 1
#endif

namespace veltan {

#ifdef VELTAN_X86
namespace {
__attribute__((target("avx"))) void ZeroUpperAvx() { _mm256_zeroupper(); }

// XGETBV with ECX = 1 reads which state components are in use; bit 2 is the upper halves.
bool CanReadStateInUse() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__builtin_cpu_supports("avx") || __get_cpuid_max(0, nullptr) < 0xD) return false;
  __cpuid_count(0xD, 1, a, b, c, d);
  return (a >> 2) & 1;
}
}  // namespace

void ClearUpperVectorState() {
  // The processor is checked once, on the first call; VZEROUPPER is never issued without AVX.
  static const bool avx = __builtin_cpu_supports("avx");
  if (avx) ZeroUpperAvx();
}

std::optional<bool> UpperVectorStateInUse() {
  // XGETBV with ECX = 1 is issued only where CPUID leaf 0xD reports it, so this check runs once.
  static const bool readable = CanReadStateInUse();
  if (!readable) return std::nullopt;
  unsigned low = 0, high = 0;
  asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
  return ((low >> 2) & 1) != 0;
}
#else
void ClearUpperVectorState() {}
std::optional<bool> UpperVectorStateInUse() { return std::nullopt; }
#endif

}  // namespace veltan
