// quillstrip-snapshot [--system] SAMPLES_FOLDER
// Registers every file of SAMPLES_FOLDER as the program's sample list (the scrambled setting
// "Snapshot"), for the current user or, with --system, for every user of this machine.
#include "batch/SampleList.h"
#include "common/AppError.h"
#include "common/QSettingsStore.h"
#include "common/SettingsKeys.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace {

// Prints the message after the program's name on standard error; main returns the 1 for each
// failure after the usage check.
int fail(const QString& message)
{
    std::fprintf(stderr, "quillstrip-snapshot: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    // removeAll takes out every "--system", so the option may stand anywhere, even more than once.
    const bool systemWide = arguments.removeAll(QStringLiteral("--system")) > 0;
    // Exactly one argument must remain, and one starting with a dash is taken as an unknown
    // option, so usage and status 2 follow.
    if (arguments.size() != 1 || arguments.first().startsWith(u'-')) {
        std::fprintf(stderr, "usage: quillstrip-snapshot [--system] SAMPLES_FOLDER\n");
        return 2;
    }
    const QString folder = arguments.first();
    if (!QFileInfo(folder).isDir())
        return fail(QStringLiteral("%1 is not a folder").arg(folder));
    const QString sampleList = batch::sampleListOfFolder(folder);
    // Checked before any store is opened, so a list that is too long leaves the stored setting as
    // it was.
    if (sampleList.size() > batch::MaxSampleListLength)
        return fail(QStringLiteral("the sample list is longer than %1 characters")
                        .arg(batch::MaxSampleListLength));
    // Only AppError is caught, so opening the store and writing the setting report their failures
    // that way.
    try {
        common::QSettingsStore store(systemWide ? QSettings::SystemScope : QSettings::UserScope);
        common::writeSetting(store,
                             common::settings::Snapshot,
                             batch::scrambleText(sampleList, batch::SampleListKey));
        // The store's file name tells which file, user or system, now holds the setting.
        std::printf("Registered the samples of %s in %s\n",
                    qPrintable(folder),
                    qPrintable(store.fileName()));
    } catch (const common::AppError& error) {
        return fail(error.description());
    }
    return 0;
}
