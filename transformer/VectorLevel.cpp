#include "transformer/VectorLevel.h"

#if defined(__GNUC__) && defined(__x86_64__)
#include <cpuid.h>
#endif

namespace transformer {

namespace {

#if defined(__GNUC__) && defined(__x86_64__)
// Asks the processor only what the kernels need. __builtin_cpu_supports would link in a start-up
// routine that asks it about every feature: in a virtual machine, where each question traps to
// the host, that cost more than converting a small file.
bool hasUsableAvx2()
{
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
    __cpuid(0, eax, ebx, ecx, edx);
    if (eax < 7)
        return false;
    __cpuid(1, eax, ebx, ecx, edx);
    constexpr unsigned OsSavesExtendedState = 1u << 27;
    constexpr unsigned Avx = 1u << 28;
    if ((ecx & (OsSavesExtendedState | Avx)) != (OsSavesExtendedState | Avx))
        return false;
    // The system must save the SSE and AVX registers (XCR0 bits 1 and 2) on a task switch.
    unsigned savedLow = 0;
    unsigned savedHigh = 0;
    __asm__("xgetbv" : "=a"(savedLow), "=d"(savedHigh) : "c"(0));
    if ((savedLow & 6u) != 6u)
        return false;
    __cpuid_count(7, 0, eax, ebx, ecx, edx);
    constexpr unsigned Avx2 = 1u << 5;
    return (ebx & Avx2) != 0;
}
#endif

} // namespace

VectorLevel bestVectorLevel()
{
#if defined(__GNUC__) && defined(__x86_64__)
    return hasUsableAvx2() ? VectorLevel::Avx2 : VectorLevel::Sse2;
#elif defined(_M_X64)
    return VectorLevel::Sse2;
#else
    return VectorLevel::Portable;
#endif
}

} // namespace transformer
