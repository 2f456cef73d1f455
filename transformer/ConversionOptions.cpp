/*
 * Parses one command-line argument of the form --name or --name=value into ConversionOptions. The
 * switches report and strict are handled inline. Every other name is looked up in a table that
 * pairs it with a setter and with the wording for a value the setter refuses. An argument that is
 * not one of these options comes back Unknown, with options untouched.
 */
#include "transformer/ConversionOptions.h"

#include "transformer/CodePages.h"

#include <algorithm>
#include <optional>

namespace transformer {

namespace {

using Kind = OptionOutcome::Kind;

bool setLanguage(std::string_view value, ConversionOptions& options)
{
    // An unknown code leaves the current language unchanged and makes the caller report it.
    const std::optional<Language> language = languageByCode(value);
    if (language)
        options.fold.language = *language;
    return language.has_value();
}

bool setScripts(std::string_view value, ConversionOptions& options)
{
    if (value == "question")
        options.fold.scripts = ScriptMode::Question;
    else if (value == "latin")
        options.fold.scripts = ScriptMode::Transliterate;
    else if (value == "keep")
        options.fold.scripts = ScriptMode::Keep;
    else
        return false;
    return true;
}

bool setLineEnd(std::string_view value, ConversionOptions& options)
{
    if (value == "crlf")
        options.lineEnd = LineEnd::CrLf;
    else if (value == "lf")
        options.lineEnd = LineEnd::Lf;
    else if (value == "keep")
        options.lineEnd = LineEnd::Keep;
    else
        return false;
    return true;
}

bool setSource(std::string_view value, ConversionOptions& options)
{
    // Only Named mode reads source.named; the other two modes leave it as it was.
    if (value == "system") {
        options.source.mode = SourceEncoding::Mode::SystemFallback;
    } else if (value == "auto") {
        options.source.mode = SourceEncoding::Mode::Detect;
    } else if (const std::optional<EightBitCodePage> page = codePageByName(value)) {
        options.source.mode = SourceEncoding::Mode::Named;
        options.source.named = *page;
    } else {
        return false;
    }
    return true;
}

struct ValuedOption
{
    std::string_view name;
    std::string_view wrongValue; // what the message calls a value it does not know
    bool (*set)(std::string_view value, ConversionOptions& options);
};

constexpr ValuedOption kValuedOptions[] = {
    {"lang", "unknown language", setLanguage},
    {"scripts", "unknown value", setScripts},
    {"eol", "unknown value", setLineEnd},
    {"from", "unknown code page", setSource},
};

} // namespace

std::string quoted(std::string_view text)
{
    // No escaping is done, so a quote inside text shows as it is.
    std::string result(1, '\'');
    result.append(text);
    result += '\'';
    return result;
}

OptionOutcome parseConversionOption(std::string_view argument, ConversionOptions& options)
{
    if (!argument.starts_with("--"))
        return {Kind::Unknown, {}};
    const std::size_t equals = argument.find('=');
    // Without '=', equals is npos and the length npos - 2 runs to the end of the argument; for
    // "--eol=lf", equals is 5 and the name is "eol".
    const std::string_view name = argument.substr(2, equals - std::min(equals, std::size_t(2)));
    const bool hasValue = equals != std::string_view::npos;
    const std::string shown = quoted("--" + std::string(name));
    // report and strict are plain switches: a value such as --strict=yes is refused rather than
    // ignored.
    if (name == "report" || name == "strict") {
        if (hasValue)
            return {Kind::BadValue, "option " + shown + " takes no value"};
        (name == "report" ? options.report : options.strict) = true;
        return {Kind::Taken, {}};
    }
    const auto option = std::find_if(std::begin(kValuedOptions),
                                     std::end(kValuedOptions),
                                     [name](const ValuedOption& o) { return o.name == name; });
    // A name that matches neither switch nor table entry is Unknown, even when it carries a value.
    if (option == std::end(kValuedOptions))
        return {Kind::Unknown, {}};
    if (!hasValue)
        return {Kind::BadValue, "option " + shown + " needs a value"};
    const std::string_view value = argument.substr(equals + 1);
    // An empty value after '=' is still passed to the setter, not treated as a missing value.
    if (!option->set(value, options))
        return {Kind::BadValue,
                std::string(option->wrongValue) + " " + quoted(value) + " for " + shown};
    return {Kind::Taken, {}};
}

} // namespace transformer
