#include "transformer/VectorLevel.h"

namespace transformer {

VectorLevel bestVectorLevel()
{
#if defined(__GNUC__) && defined(__x86_64__)
    // Also checks that the system saves the AVX registers.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? VectorLevel::Avx2 : VectorLevel::Sse2;
#elif defined(_M_X64)
    return VectorLevel::Sse2;
#else
    return VectorLevel::Portable;
#endif
}

} // namespace transformer
