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

// The widest level this build and this processor both have, asked once. The processor is asked at
// run time: the program is linked statically, so no loader picks a variant for it.
VectorLevel processorVectorLevel();

// The level the kernels run at, decided once: the one QUILLSTRIP_VECTOR_LEVEL names (portable,
// sse2, avx2 or avx512) where it is set, so that tests and benchmarks can run each level the
// processor has; else processorVectorLevel(). Throws std::runtime_error for a name it does not
// know or a level beyond the processor, rather than run a level other than the one asked for.
VectorLevel vectorLevel();

} // namespace transformer
