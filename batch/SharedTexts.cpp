#include "batch/SharedTexts.h"

namespace batch {

SharedTexts::SharedTexts()
    : m_texts{QString()}
{
    // Number 0 is stored before any call, so at(m_last) in numberOf is valid from the start.
    m_numbers.insert(QString(), 0);
}

int SharedTexts::numberOf(const QString& text)
{
    if (m_texts.at(m_last) == text)
        return m_last;
    const auto known = m_numbers.constFind(text);
    if (known != m_numbers.cend())
        return m_last = *known;
    // A new text's number is its index in m_texts.
    m_last = static_cast<int>(m_texts.size());
    m_texts.append(text);
    m_numbers.insert(text, m_last);
    return m_last;
}

} // namespace batch
