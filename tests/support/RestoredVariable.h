#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace testsupport {

// Sets the environment variable back, when this object ends, to what it was when it was made:
// its value, or unset.
class RestoredVariable
{
public:
    explicit RestoredVariable(const char* name)
        : m_name(name)
        , m_wasSet(qEnvironmentVariableIsSet(name))
        , m_value(qgetenv(name))
    {}

    ~RestoredVariable()
    {
        if (m_wasSet) {
            qputenv(m_name, m_value);
        } else {
            qunsetenv(m_name);
        }
    }

    RestoredVariable(const RestoredVariable&) = delete;

    RestoredVariable& operator=(const RestoredVariable&) = delete;

private:
    const char* m_name;
    bool m_wasSet;
    QByteArray m_value;
};

} // namespace testsupport
