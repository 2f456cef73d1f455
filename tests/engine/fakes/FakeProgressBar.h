#pragma once

#include "engine/ProgressBar.h"

#include <QStringList>

#include <vector>

namespace engine {

/// A ProgressBar that keeps every value and text it was given, in order.
class FakeProgressBar : public ProgressBar
{
public:
    std::vector<int> valuesSet;
    QStringList textsSet;

    int value() const override { return m_value; }

    void setValue(int value) override
    {
        m_value = value;
        valuesSet.push_back(value);
    }

    QString text() const override { return m_text; }

    void setText(const QString& text) override
    {
        m_text = text;
        textsSet.append(text);
    }

private:
    int m_value = 0;
    QString m_text;
};

} // namespace engine
