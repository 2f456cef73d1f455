#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace app {

namespace {

constexpr std::string_view kEndOfOptions = "--";

constexpr int kUsageError = 2;

// The options that QApplication takes out of the command line as it starts (Qt's "supported
// command line options"), known here so that the arguments can be checked before it starts.
struct QtOption
{
    const char* name;
    bool takesValue;
};

constexpr QtOption kQtOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qmljsdebugger", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"session", true},
    {"display", true},
    {"geometry", true},
    {"style", true},
    {"stylesheet", true},
    {"reverse", false},
    {"widgetcount", false},
};

// Qt's options are single-dash words ("-platform"), so every single-dash word is one option here.
void describeCommandLine(QCommandLineParser& parser)
{
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Remove accents and other diacritical marks from text. With files or "
                       "folders, open the batch window with them in its list."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("paths"),
        QStringLiteral("Text files, and folders whose files are all added."),
        QStringLiteral("[FILE|FOLDER]..."));
    for (const QtOption& qtOption : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qtOption.name));
        if (qtOption.takesValue)
            option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// The first argument that the parser found no option for, as it was written ("--bogus=1").
QString firstUnknownArgument(const QCommandLineParser& parser, const QStringList& arguments)
{
    const QStringList unknown = parser.unknownOptionNames();
    for (const QString& argument : arguments.mid(1)) {
        if (argument == QLatin1String("--"))
            break;
        QString name = argument;
        while (name.startsWith(QLatin1Char('-')))
            name.remove(0, 1);
        if (argument.startsWith(QLatin1Char('-')) && unknown.contains(name.section(u'=', 0, 0)))
            return argument;
    }
    return unknown.value(0);
}

[[noreturn]] void endWithUsageError(const QCommandLineParser& parser, const QStringList& arguments)
{
    const QString unknown = firstUnknownArgument(parser, arguments);
    const QString why =
        unknown.isEmpty() ? parser.errorText() : QStringLiteral("unknown option '%1'").arg(unknown);
    std::fprintf(stderr,
                 "quillstrip: %s\nUsage: quillstrip [OPTION]... [FILE|FOLDER]...\n"
                 "Try 'quillstrip --help' for more information.\n",
                 why.toLocal8Bit().constData());
    std::exit(kUsageError);
}

} // namespace

bool answersWithoutWindow(int argc, char** argv)
{
    QCommandLineParser parser;
    describeCommandLine(parser);
    if (!parser.parse(argumentsOf(argc, argv)))
        return true;
    for (const char* option : {"help", "help-all", "version"}) {
        if (parser.isSet(QString::fromLatin1(option)))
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
    describeCommandLine(parser);
    const QStringList arguments = QCoreApplication::arguments();
    if (!parser.parse(arguments))
        endWithUsageError(parser, arguments);
    parser.process(arguments);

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
