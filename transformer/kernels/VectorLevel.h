#pragma once

namespace transformer {

// How wide the text kernels work: byte by byte in portable code, with SSE2 or AVX2 registers, or
// with AVX-512 (VBMI2 and BMI2 with it), whose fold takes whole windows without a branch per
// character.
enum class VectorLevel
{
    Portable,
    Sse2,
    Avx2,
    Avx512,
};

// The widest level this build and this processor both have. The processor is asked at run time:
// the program is linked statically, so no loader picks a variant for it.
VectorLevel bestVectorLevel();

} // namespace transformer
