#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace batch {

// Texts that many entries share, such as the folder that thousands of files were collected from,
// each kept once and named by a number, so that a list of 100,000 entries holds 4 bytes per entry
// for them instead of a text's 24. Number 0 is the empty text.
class SharedTexts
{
public:
    SharedTexts();

    // The number of `text`, which is added if it is new.
    int numberOf(const QString& text);

    const QString& at(int number) const { return m_texts.at(number); }

private:
    QStringList m_texts;
    QHash<QString, int> m_numbers;
    int m_last = 0; // entries come in runs of one text: the last one is asked first
};

} // namespace batch
