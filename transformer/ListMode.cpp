#include "transformer/ListMode.h"

#include "transformer/ProgramEntry.h"
#include "transformer/io/PlatformFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

namespace transformer {

namespace {

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;
constexpr std::size_t kReadSize = 64 * 1024;

// Ends the list: its message goes to standard error, its status is the program's.
class ListFailure : public std::runtime_error
{
public:
    ListFailure(int status, const std::string& message)
        : std::runtime_error(message)
        , m_status(status)
    {}

    int status() const { return m_status; }

private:
    int m_status;
};

// The entries of standard input. Each read takes what has arrived, so an entry is handed on as
// soon as its last byte is there, while the writer waits for its result.
class EntryList
{
public:
    EntryList() { platform::useBinaryMode(kStandardInput); }

    // False at the end of the list.
    bool next(std::string& input, std::string& output)
    {
        if (!nextField(input)) {
            if (m_pending.empty())
                return false;
            throw endsInsideAnEntry();
        }
        if (!nextField(output))
            throw endsInsideAnEntry();
        return true;
    }

private:
    static ListFailure endsInsideAnEntry()
    {
        return {kUsageError, "the list ends inside an entry"};
    }

    // False at the end of input before the field's terminating NUL.
    bool nextField(std::string& field)
    {
        for (;;) {
            const std::size_t end = m_pending.find('\0', m_start);
            if (end != std::string::npos) {
                field.assign(m_pending, m_start, end - m_start);
                m_start = end + 1;
                return true;
            }
            m_pending.erase(0, m_start);
            m_start = 0;
            if (!readMore())
                return false;
        }
    }

    bool readMore()
    {
        const std::size_t filled = m_pending.size();
        m_pending.resize(filled + kReadSize);
        const long long count =
            platform::readSome(kStandardInput, m_pending.data() + filled, kReadSize);
        m_pending.resize(filled + static_cast<std::size_t>(count > 0 ? count : 0));
        if (count < 0)
            throw ListFailure(kFailure, std::string("read error: ") + std::strerror(errno));
        return count > 0;
    }

    // What was read and not yet handed on, from m_start.
    std::string m_pending;
    std::size_t m_start = 0;
};

// One line of output per diagnostic, whatever its paths hold.
std::string escaped(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (c == '\\')
            result += "\\\\";
        else if (c == '\n')
            result += "\\n";
        else
            result += c;
    }
    return result;
}

std::string resultLines(unsigned long long number, const EntryResult& result)
{
    const std::string prefix = std::to_string(number) + ' ';
    std::string text;
    std::string_view report = result.report;
    for (std::size_t end = report.find('\n'); end != std::string_view::npos;
         end = report.find('\n')) {
        text += prefix + "report ";
        text += report.substr(0, end + 1);
        report.remove_prefix(end + 1);
    }
    text += prefix + std::to_string(result.status);
    if (!result.diagnostic.empty())
        text += ' ' + escaped(result.diagnostic);
    return text + '\n';
}

// Written unbuffered, so the reader has each result at once.
void writeOutput(const std::string& text)
{
    if (!platform::writeAll(kStandardOutput, text.data(), text.size()))
        throw ListFailure(kFailure, std::string("write error: ") + std::strerror(errno));
}

} // namespace

int runListMode(const ConversionOptions& options)
{
    try {
        EntryList list;
        std::string input;
        std::string output;
        for (unsigned long long number = 1; list.next(input, output); ++number)
            writeOutput(resultLines(number, convertEntry(input.c_str(), output.c_str(), options)));
        return 0;
    } catch (const ListFailure& failure) {
        std::fprintf(stderr, "%s\n", programMessage(failure.what()).c_str());
        return failure.status();
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s\n", programMessage("out of memory").c_str());
        return kFailure;
    }
}

} // namespace transformer
