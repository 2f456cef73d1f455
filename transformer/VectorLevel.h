#pragma once

namespace transformer {

// How wide the text kernels work: byte by byte in portable code, or with SSE2 or AVX2 registers.
enum class VectorLevel
{
    Portable,
    Sse2,
    Avx2,
};

// The widest level this build and this processor both have. The processor is asked at run time:
// the program is linked statically, so no loader picks a variant for it.
VectorLevel bestVectorLevel();

} // namespace transformer
