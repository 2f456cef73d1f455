#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <string_view>

namespace app {

namespace {

constexpr std::string_view kEndOfOptions = "--";

bool isInformationOption(std::string_view argument)
{
    for (const std::string_view option : {"-h", "-?", "--help", "--help-all", "-v", "--version"}) {
        if (argument == option)
            return true;
    }
    return false;
}

} // namespace

bool asksOnlyForInformation(int argc, char** argv)
{
    for (int i = 1; i < argc && argv[i] != kEndOfOptions; ++i) {
        if (isInformationOption(argv[i]))
            return true;
    }
    return false;
}

// The parser works on text, which cannot hold every file name; it only checks the options. As
// every option it knows ends the program, what it leaves are paths: the arguments as the system
// passed them, less the first "--".
QList<QByteArray> readCommandLine(int argc, char** argv)
{
    QCoreApplication::setApplicationVersion(QStringLiteral(QUILLSTRIP_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Remove accents and other diacritical marks from text. With files or "
                       "folders, open the batch window with them in its list."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("paths"),
        QStringLiteral("Text files, and folders whose files are all added."),
        QStringLiteral("[FILE|FOLDER]..."));
    parser.process(QCoreApplication::arguments());

    QList<QByteArray> paths;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        if (!optionsEnded && argv[i] == kEndOfOptions)
            optionsEnded = true;
        else
            paths.append(QByteArray(argv[i]));
    }
    return paths;
}

} // namespace app
