#pragma once

#include <QString>
#include <QStringList>

namespace bench {

// Writes count files of 1–4 KB of mixed accented and plain text into folder (the same files on
// every run) and returns their paths. Exits the benchmark when a file cannot be written.
QStringList makeSmallTextFiles(const QString& folder, int count);

// Starts program on input and output with posix_spawn and waits for it: the plain loop that the
// program's own ways of running the transformer are measured against.
void spawnAndWait(const QString& program, const QString& input, const QString& output);

} // namespace bench
