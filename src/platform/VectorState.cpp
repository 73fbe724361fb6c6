#include "platform/VectorState.h"

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif

namespace veltan {

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
namespace {
__attribute__((target("avx"))) void ZeroUpperAvx() { _mm256_zeroupper(); }
}  // namespace

void ClearUpperVectorState() {
  static const bool avx = __builtin_cpu_supports("avx");
  if (avx) ZeroUpperAvx();
}
#else
void ClearUpperVectorState() {}
#endif

}  // namespace veltan
