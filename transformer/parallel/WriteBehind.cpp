/*
 * Hands each block after the first to a helper thread, first waiting for the block before and
 * rethrowing any failure it stored.
 */
#include "transformer/parallel/WriteBehind.h"

#include "transformer/parallel/UsableCores.h"

namespace transformer {

WriteBehind::WriteBehind(ByteSink& out)
    : m_out(out)
    , m_writesInline(threadBudget() < 2)
{}

void WriteBehind::write(const char* data, std::size_t size)
{
    if (m_wroteFirst && !m_writesInline) {
        throwFailure();
        // When the system refuses a thread, this block and every later one are written inline.
        if (m_writer.start([this, data, size] { m_out.write(data, size); }))
            return;
        m_writesInline = true;
    }
    m_wroteFirst = true;
    m_out.write(data, size);
}

void WriteBehind::wait() noexcept
{
    if (std::exception_ptr failure = m_writer.wait())
        m_failure = failure;
}

void WriteBehind::finish()
{
    throwFailure();
}

void WriteBehind::throwFailure()
{
    wait();
    if (m_failure)
        std::rethrow_exception(m_failure);
}

} // namespace transformer
