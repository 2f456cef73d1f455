/*
 * Maps each conversion option between its enum value, its spelling and its caption through
 * constant choice tables. The tables serve three uses: storing settings, building transformer
 * arguments and working out the source encoding. Each table lists the default first. choiceOf and
 * readChoice fall back to that first entry, and addArgument leaves it out. sourceEncoding passes
 * the spelling through the transformer's own "--from=" parser, so the windows read 8-bit text the
 * way the transformer would.
 */
#include "common/ConversionOptions.h"

#include "transformer/ConversionOptions.h"

#include <algorithm>

namespace common {

namespace {

using Options = ConversionOptions;

// Spellings are both stored in settings and passed as arguments: renaming one makes older stored
// values read as the default.
constexpr OptionChoice<Options::Language> LanguageChoices[] = {
    {Options::Language::None, "none", "No language rules"},
    {Options::Language::German, "de", "German (ä → ae)"},
    {Options::Language::Danish, "da", "Danish/Norwegian (å → aa)"},
    {Options::Language::Swedish, "sv", "Swedish"},
    {Options::Language::Finnish, "fi", "Finnish"},
    {Options::Language::Icelandic, "is", "Icelandic"},
    {Options::Language::Dutch, "nl", "Dutch"},
    {Options::Language::Turkish, "tr", "Turkish"},
};

constexpr OptionChoice<Options::Scripts> ScriptsChoices[] = {
    {Options::Scripts::Question, "question", "Replace with \"?\""},
    {Options::Scripts::Latin, "latin", "Write in Latin letters"},
    {Options::Scripts::Keep, "keep", "Keep unchanged"},
};

constexpr OptionChoice<Options::LineEnds> LineEndsChoices[] = {
    {Options::LineEnds::CrLf, "crlf", "CR LF (Windows)"},
    {Options::LineEnds::Lf, "lf", "LF (Linux, macOS)"},
    {Options::LineEnds::Keep, "keep", "As in the original"},
};

// These spellings are fed to the transformer's "--from=" parser by sourceEncoding, so they must be
// spellings it accepts.
constexpr OptionChoice<Options::EightBitText> EightBitTextChoices[] = {
    {Options::EightBitText::System, "system", "The system's (Windows-1252)"},
    {Options::EightBitText::Detect, "auto", "Detect for each file"},
    {Options::EightBitText::Windows1250, "windows-1250", "Central European (Windows-1250)"},
    {Options::EightBitText::Windows1251, "windows-1251", "Cyrillic (Windows-1251)"},
    {Options::EightBitText::Windows1257, "windows-1257", "Baltic (Windows-1257)"},
    {Options::EightBitText::Iso8859_2, "iso-8859-2", "Central European (ISO-8859-2)"},
    {Options::EightBitText::Iso8859_9, "iso-8859-9", "Turkish (ISO-8859-9)"},
    {Options::EightBitText::Iso8859_13, "iso-8859-13", "Baltic (ISO-8859-13)"},
    {Options::EightBitText::Iso8859_15, "iso-8859-15", "Western European (ISO-8859-15)"},
    {Options::EightBitText::Koi8R, "koi8-r", "Russian (KOI8-R)"},
};

// Settings keys in the section of all other settings; each holds the choice's spelling.
const QString LanguageKey = QStringLiteral("Language");
const QString ScriptsKey = QStringLiteral("OtherScripts");
const QString LineEndsKey = QStringLiteral("LineEnds");
const QString EightBitTextKey = QStringLiteral("EightBitText");

// A linear search; a value missing from the table yields the first entry, the default.
template <typename Value>
const OptionChoice<Value>& choiceOf(std::span<const OptionChoice<Value>> choices, Value value)
{
    const auto found = std::find_if(
        choices.begin(), choices.end(), [&](const auto& choice) { return choice.value == value; });
    return found != choices.end() ? *found : choices.front();
}

// An unknown text (a hand-edited file, a later version's choice) gives the default.
template <typename Value>
Value readChoice(const SettingsStore& settings,
                 const QString& key,
                 std::span<const OptionChoice<Value>> choices)
{
    // A missing key gives an empty text, which no spelling in the tables matches, so the default
    // is chosen.
    const QString stored = settings.read(key, QString());
    const auto found = std::find_if(choices.begin(), choices.end(), [&](const auto& choice) {
        return stored == QLatin1String(choice.spelling);
    });
    return found != choices.end() ? found->value : choices.front().value;
}

template <typename Value>
void addArgument(QStringList& arguments,
                 const char* name,
                 std::span<const OptionChoice<Value>> choices,
                 Value value)
{
    // Defaults add nothing: lineEnds CrLf adds no argument, while Lf adds "--eol=lf".
    if (value != choices.front().value)
        arguments << QStringLiteral("--%1=%2").arg(
            QLatin1String(name), QLatin1String(choiceOf(choices, value).spelling));
}

} // namespace

// The arrays have static storage, so the returned spans stay valid for the whole run.
std::span<const OptionChoice<Options::Language>> languageChoices()
{
    return LanguageChoices;
}

std::span<const OptionChoice<Options::Scripts>> scriptsChoices()
{
    return ScriptsChoices;
}

std::span<const OptionChoice<Options::LineEnds>> lineEndsChoices()
{
    return LineEndsChoices;
}

std::span<const OptionChoice<Options::EightBitText>> eightBitTextChoices()
{
    return EightBitTextChoices;
}

QStringList ConversionOptions::transformerArguments() const
{
    // "--from" goes after the folding arguments, which keeps the documented order lang, scripts,
    // eol, from.
    QStringList arguments = foldingArguments();
    addArgument(arguments, "from", eightBitTextChoices(), eightBitText);
    return arguments;
}

QStringList ConversionOptions::foldingArguments() const
{
    QStringList arguments;
    addArgument(arguments, "lang", languageChoices(), language);
    addArgument(arguments, "scripts", scriptsChoices(), scripts);
    addArgument(arguments, "eol", lineEndsChoices(), lineEnds);
    return arguments;
}

transformer::SourceEncoding ConversionOptions::sourceEncoding() const
{
    // Builds text such as "--from=windows-1250", parses it into default transformer options and
    // keeps only the parsed source.
    transformer::ConversionOptions parsed;
    transformer::parseConversionOption(
        std::string("--from=") + choiceOf(eightBitTextChoices(), eightBitText).spelling, parsed);
    return parsed.source;
}

// Each option is read on its own, so one unknown value resets only that option.
ConversionOptions ConversionOptions::read(const SettingsStore& settings)
{
    ConversionOptions options;
    options.language = readChoice(settings, LanguageKey, languageChoices());
    options.scripts = readChoice(settings, ScriptsKey, scriptsChoices());
    options.lineEnds = readChoice(settings, LineEndsKey, lineEndsChoices());
    options.eightBitText = readChoice(settings, EightBitTextKey, eightBitTextChoices());
    return options;
}

// Stores the spelling of every option, defaults included.
void ConversionOptions::write(SettingsStore& settings) const
{
    settings.write(LanguageKey, QLatin1String(choiceOf(languageChoices(), language).spelling));
    settings.write(ScriptsKey, QLatin1String(choiceOf(scriptsChoices(), scripts).spelling));
    settings.write(LineEndsKey, QLatin1String(choiceOf(lineEndsChoices(), lineEnds).spelling));
    settings.write(EightBitTextKey,
                   QLatin1String(choiceOf(eightBitTextChoices(), eightBitText).spelling));
}

} // namespace common
