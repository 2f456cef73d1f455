#pragma once

#include "transformer/ByteSink.h"
#include "transformer/parallel/HelperThread.h"

#include <cstddef>
#include <exception>

namespace transformer {

// The size of each of the two blocks that a sink fills in turn for a WriteBehind. Larger blocks
// cost memory.
inline constexpr std::size_t kWriteBehindBlockSize = 64 * 1024;

// Writes to another sink on a thread of its own, so that the caller fills its next block while
// the last one is being written: on a machine with a second core, a long text's writes cost its
// conversion no time. The first block is written at once, so a text written in one block (a
// small file) starts no thread; so is every block of a process held to one thread (threadBudget)
// and every block where the system refuses a thread.
class WriteBehind final : public ByteSink
{
public:
    explicit WriteBehind(ByteSink& out);

    // Returns once the block before is written; throws the failure of any block before.
    void write(const char* data, std::size_t size) override;
    void wait() noexcept override;
    // Waits for the last block and throws the failure of any block.
    void finish();

private:
    void throwFailure();

    ByteSink& m_out;
    bool m_wroteFirst = false;
    bool m_writesInline = false;
    // Once a write has failed, no later block is written: the output ends where it failed, and
    // every later call throws the same failure.
    std::exception_ptr m_failure;
    // Last: it ends, after the block in hand, before the members above.
    HelperThread m_writer;
};

} // namespace transformer
