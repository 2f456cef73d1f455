/*
 * Creates benchmark input files of 1 to 4 KB from one repeated line, with sizes drawn from a fixed
 * seed so every run makes the same set. It also runs a program on one input and one output and
 * waits for it. The whole process ends if any file cannot be written or the program cannot be
 * started or waited for.
 */
#include "bench/SmallTextFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace bench {

QStringList makeSmallTextFiles(const QString& folder, int count)
{
    const QByteArray line = QByteArrayLiteral("Pok\xC3\xA9mon, \xC3\x96land, na\xC3\xAFve "
                                              "caf\xC3\xA9 and plain ASCII text.\r\n");
    std::mt19937 random(2026);
    QDir().mkpath(folder);
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        // Each size is 1024 to 4095 bytes.
        const int size = 1024 + static_cast<int>(random() % 3072);
        QByteArray bytes;
        while (bytes.size() < size)
            bytes += line;
        // Truncating can cut the line anywhere, including inside a multibyte character.
        bytes.truncate(size);
        const QString path = folder + QStringLiteral("/in%1.txt").arg(i);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            std::exit(1);
        }
        paths.append(path);
    }
    return paths;
}

void spawnAndWait(const QString& program, const QString& input, const QString& output)
{
    QByteArray programBytes = QFile::encodeName(program);
    QByteArray in = QFile::encodeName(input);
    QByteArray out = QFile::encodeName(output);
    // argv ends with nullptr, and its pointers stay valid while the byte arrays live.
    char* argv[] = {programBytes.data(), in.data(), out.data(), nullptr};
    pid_t pid = 0;
    int status = 0;
    // The child gets this process's environment, and its exit status is not examined.
    if (posix_spawn(&pid, programBytes.constData(), nullptr, nullptr, argv, environ) != 0 ||
        waitpid(pid, &status, 0) != pid) {
        std::fprintf(stderr, "plain loop: cannot run %s\n", programBytes.constData());
        std::exit(1);
    }
}

} // namespace bench
