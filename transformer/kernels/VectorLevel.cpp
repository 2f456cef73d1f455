#include "transformer/kernels/VectorLevel.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#if defined(__GNUC__) && defined(__x86_64__)
#include <cpuid.h>
#endif

namespace transformer {

namespace {

#if defined(__GNUC__) && defined(__x86_64__)
// Asks the processor only what the kernels need. __builtin_cpu_supports would link in a start-up
// routine that asks it about every feature: in a virtual machine, where each question traps to
// the host, that cost more than converting a small file.
VectorLevel askProcessor()
{
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
    __cpuid(0, eax, ebx, ecx, edx);
    if (eax < 7)
        return VectorLevel::Sse2;
    __cpuid(1, eax, ebx, ecx, edx);
    constexpr unsigned OsSavesExtendedState = 1u << 27;
    constexpr unsigned Avx = 1u << 28;
    constexpr unsigned Popcnt = 1u << 23;
    const bool popcnt = (ecx & Popcnt) != 0;
    if ((ecx & (OsSavesExtendedState | Avx)) != (OsSavesExtendedState | Avx))
        return VectorLevel::Sse2;
    // The system must save the registers on a task switch: XCR0 bits 1 and 2 for SSE and AVX,
    // 5 to 7 for the AVX-512 mask and upper registers.
    unsigned savedLow = 0;
    unsigned savedHigh = 0;
    __asm__("xgetbv" : "=a"(savedLow), "=d"(savedHigh) : "c"(0));
    if ((savedLow & 0x06u) != 0x06u)
        return VectorLevel::Sse2;
    __cpuid_count(7, 0, eax, ebx, ecx, edx);
    constexpr unsigned Avx2 = 1u << 5;
    if ((ebx & Avx2) == 0)
        return VectorLevel::Sse2;
    constexpr unsigned Bmi1 = 1u << 3;
    constexpr unsigned Bmi2 = 1u << 8;
    constexpr unsigned Avx512F = 1u << 16;
    constexpr unsigned Avx512Bw = 1u << 30;
    constexpr unsigned Avx512Vl = 1u << 31;
    constexpr unsigned Avx512Vbmi = 1u << 1;
    constexpr unsigned Avx512Vbmi2 = 1u << 6;
    constexpr unsigned WindowFoldEbx = Bmi1 | Bmi2 | Avx512F | Avx512Bw | Avx512Vl;
    constexpr unsigned WindowFoldEcx = Avx512Vbmi | Avx512Vbmi2;
    const bool windowFold = popcnt && (savedLow & 0xE6u) == 0xE6u &&
                            (ebx & WindowFoldEbx) == WindowFoldEbx &&
                            (ecx & WindowFoldEcx) == WindowFoldEcx;
    return windowFold ? VectorLevel::Avx512 : VectorLevel::Avx2;
}
#endif

VectorLevel chosenLevel()
{
    constexpr const char* kVariable = "QUILLSTRIP_VECTOR_LEVEL";
    const char* name = std::getenv(kVariable);
    if (name == nullptr || *name == '\0')
        return processorVectorLevel();
    constexpr std::pair<std::string_view, VectorLevel> kNames[] = {
        {"portable", VectorLevel::Portable},
        {"sse2", VectorLevel::Sse2},
        {"avx2", VectorLevel::Avx2},
        {"avx512", VectorLevel::Avx512},
    };
    const std::string setting = std::string(kVariable) + '=' + name;
    for (const auto& [known, level] : kNames) {
        if (known != name)
            continue;
        if (level > processorVectorLevel())
            throw std::runtime_error(setting + ": this processor or build lacks that level");
        return level;
    }
    throw std::runtime_error(setting + ": not a vector level (portable, sse2, avx2, avx512)");
}

} // namespace

VectorLevel processorVectorLevel()
{
#if defined(__GNUC__) && defined(__x86_64__)
    static const VectorLevel level = askProcessor();
    return level;
#elif defined(_M_X64)
    return VectorLevel::Sse2;
#else
    return VectorLevel::Portable;
#endif
}

VectorLevel vectorLevel()
{
    static const VectorLevel level = chosenLevel();
    return level;
}

} // namespace transformer
