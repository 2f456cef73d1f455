/*
 * Parses the command line from the kOptions table. Each entry gives an option's names, its value
 * kind and a handler. Parser walks argv once, sorting each argument into inputs, a long option or
 * a cluster of short options. An entry without a handler is a conversion option: it is rebuilt as
 * "--name" or "--name=value" and passed to transformer::parseConversionOption. After the walk it
 * checks -i and adds "-" when no input was named.
 */
#include "fold/FoldOptions.h"

#include <algorithm>
#include <string_view>

namespace fold {

namespace {

enum class Value
{
    None,
    Required, // joined or the next argument: -o FILE, -oFILE, --output=FILE, --output FILE
    Joined,   // optional, so only joined: -iSUFFIX, --in-place=SUFFIX
};

struct Option
{
    char shortName; // '\0' when the option has a long name only
    std::string_view longName;
    Value value;
    // Returns why the value cannot be taken, or an empty text. None for an option of the
    // conversion itself, which transformer::parseConversionOption reads as the transformer does.
    std::string (*apply)(FoldOptions& options, const char* value);
};

// Lookups scan this table in order and match a long name exactly, so "--out" is unknown rather
// than an abbreviation of "--output".
constexpr Option kOptions[] = {
    {'\0', "lang", Value::Required, nullptr},
    {'\0', "scripts", Value::Required, nullptr},
    {'\0', "eol", Value::Required, nullptr},
    {'\0', "from", Value::Required, nullptr},
    {'\0', "report", Value::None, nullptr},
    {'\0', "strict", Value::None, nullptr},
    {'\0',
     "crlf",
     Value::None,
     [](FoldOptions& options, const char*) {
         // This sets the same field as --eol=crlf, so whichever of the two comes later wins.
         options.conversion.lineEnd = transformer::LineEnd::CrLf;
         return std::string();
     }},
    {'h',
     "help",
     Value::None,
     [](FoldOptions& options, const char*) {
         options.help = true;
         return std::string();
     }},
    {'V',
     "version",
     Value::None,
     [](FoldOptions& options, const char*) {
         options.version = true;
         return std::string();
     }},
    {'o',
     "output",
     Value::Required,
     [](FoldOptions& options, const char* file) {
         // The pointer into argv is stored, not copied, so argv must outlive the options.
         options.output = file;
         return std::string();
     }},
    {'i',
     "in-place",
     Value::Joined,
     [](FoldOptions& options, const char* suffix) {
         // This is a pointer into argv, or the literal "" from take() for a bare -i or --in-place.
         options.inPlaceSuffix = suffix;
         return std::string();
     }},
};

using transformer::quoted;

class Parser
{
public:
    Parser(int argc, const char* const* argv, FoldOptions& options)
        : m_argc(argc)
        , m_argv(argv)
        , m_options(options)
    {}

    std::string run()
    {
        bool optionsEnded = false;
        while (m_next < m_argc) {
            const char* argument = m_argv[m_next++];
            const std::string_view text = argument;
            std::string error;
            // A lone "-", any argument not starting with "-", and every argument after "--" is an
            // input.
            if (optionsEnded || text.size() < 2 || text[0] != '-')
                m_options.inputs.push_back(argument);
            else if (text == "--")
                optionsEnded = true;
            else if (text.starts_with("--"))
                error = longOption(argument);
            else
                error = shortOptions(argument);
            // The first error stops the parse, and later arguments are not looked at.
            if (!error.empty())
                return error;
        }
        // Help and version skip the later checks, so "-h -i" still prints the help.
        if (m_options.help || m_options.version)
            return {};
        if (m_options.inPlaceSuffix)
            return inPlaceError();
        // Not reached under -i, where an empty list is an error instead.
        if (m_options.inputs.empty())
            m_options.inputs.push_back("-");
        return {};
    }

private:
    std::string longOption(const char* argument)
    {
        const std::string_view text = argument + 2;
        const std::size_t equals = text.find('=');
        const std::string_view name = text.substr(0, equals);
        const auto option = std::find_if(std::begin(kOptions),
                                         std::end(kOptions),
                                         [name](const Option& o) { return o.longName == name; });
        const std::string shown = quoted("--" + std::string(name));
        if (option == std::end(kOptions))
            return "unknown option " + quoted(argument);
        // "--output=" gives an empty value, not a missing one, and is accepted.
        const char* joined = equals == std::string_view::npos ? nullptr : text.data() + equals + 1;
        // A value on an option that takes none, e.g. "--help=x", is an error, not ignored.
        if (option->value == Value::None && joined != nullptr)
            return "option " + shown + " takes no value";
        return take(*option, joined, shown);
    }

    // One argument may join several short options, the last of them with its value.
    std::string shortOptions(const char* argument)
    {
        // Example: "-hV" applies both letters, and "-ofile" takes "file" as the value of -o.
        for (const char* letter = argument + 1; *letter != '\0'; ++letter) {
            const auto option =
                std::find_if(std::begin(kOptions), std::end(kOptions), [letter](const Option& o) {
                    return o.shortName == *letter;
                });
            const std::string shown = quoted(std::string{'-', *letter});
            if (option == std::end(kOptions))
                return "unknown option " + shown;
            // A valued letter takes the rest of the argument, so "-oh" names the output "h" rather
            // than asking for help.
            if (option->value != Value::None)
                return take(*option, *(letter + 1) != '\0' ? letter + 1 : nullptr, shown);
            // Only -h and -V reach here, and both have a handler in the table.
            if (std::string error = option->apply(m_options, nullptr); !error.empty())
                return error;
        }
        return {};
    }

    std::string take(const Option& option, const char* joined, const std::string& shown)
    {
        // The next argument is taken even when it starts with "-", so "-o -h" names the output
        // "-h".
        if (option.value == Value::Required && joined == nullptr) {
            if (m_next == m_argc)
                return "option " + shown + " needs a value";
            joined = m_argv[m_next++];
        }
        // Example: "--lang de" reaches the transformer as "--lang=de", and "--report" stays
        // "--report".
        if (option.apply == nullptr) {
            std::string argument("--");
            argument += option.longName;
            if (option.value != Value::None) {
                argument += '=';
                argument += joined;
            }
            // An empty message means the transformer accepted the option.
            return transformer::parseConversionOption(argument, m_options.conversion).message;
        }
        // An optional value left off is passed as "", never as null.
        return option.apply(m_options, joined != nullptr ? joined : "");
    }

    std::string inPlaceError() const
    {
        if (m_options.output != nullptr)
            return "options '-i' and '-o' cannot be used together";
        if (m_options.inputs.empty())
            return "option '-i' needs a FILE to replace";
        const auto isStandardInput = [](std::string_view input) { return input == "-"; };
        if (std::any_of(m_options.inputs.begin(), m_options.inputs.end(), isStandardInput))
            return "option '-i' cannot replace standard input";
        return {};
    }

    const int m_argc;
    const char* const* m_argv;
    FoldOptions& m_options;
    // This starts at 1 to skip the program's name in argv[0].
    int m_next = 1;
};

} // namespace

std::string parseFoldOptions(int argc, const char* const* argv, FoldOptions& options)
{
    return Parser(argc, argv, options).run();
}

} // namespace fold
