/*
 * Supplies the system's fallback code page, the check for a UTF-8 system, and decodeToUtf8, which
 * drives decodeLines from a MemorySource into a Utf8Sink that collects UTF-8. On POSIX both system
 * queries read the locale name from the environment; on Windows they use the active code page.
 */
#include "transformer/TextDecoding.h"

#include "transformer/CodePages.h"
#include "transformer/LineDecoder.h"
#include "transformer/MemorySource.h"
#include "transformer/Utf8.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace transformer {

namespace {

// Collects decoded text as UTF-8 with every line break as it was.
class Utf8Sink : public TextSink
{
public:
    explicit Utf8Sink(EightBitCodePage fallback)
        : m_fallback(fallback)
    {}

    // Any invalid byte rejects the whole text, which then comes back through eightBit as TextSink
    // requires.
    bool tryUtf8(std::string_view text) override
    {
        if (!utf8::isValid(text))
            return false;
        m_text += text;
        return true;
    }

    // Each byte is mapped on its own through the fallback page and appended as one to three UTF-8
    // bytes.
    void eightBit(std::string_view bytes) override
    {
        for (const char byte : bytes)
            utf8::append(m_text, eightBitCharacter(m_fallback, static_cast<unsigned char>(byte)));
    }

    void codePoint(char32_t character) override { utf8::append(m_text, character); }

    void lineBreak(LineBreak kind) override
    {
        // Each kind is written back as the bytes it stood for, so the line ends of the input
        // survive unchanged.
        m_text += kind == LineBreak::CrLf ? "\r\n" : kind == LineBreak::Cr ? "\r" : "\n";
    }

    // Nothing is held back, so an open last line needs no handling.
    void finish(bool) override {}

    std::string take() { return std::move(m_text); }

private:
    EightBitCodePage m_fallback;
    std::string m_text;
};

#ifndef _WIN32
// The locale the C library would pick for LC_CTYPE, or "" for none.
std::string_view systemLocaleName()
{
    // The same precedence as setlocale(LC_CTYPE, ""): an empty variable counts as unset.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        // The first variable that is set and non-empty wins: with LC_ALL empty and LANG set,
        // LANG's value is returned.
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return {};
}
#endif

} // namespace

EightBitCodePage fallbackCodePage()
{
#ifdef _WIN32
    // Only the ISO-8859-1 and ISO-8859-15 code pages get their own result; any other page, UTF-8
    // included, falls back to Windows-1252.
    switch (GetACP()) {
    case 28591:
        return EightBitCodePage::Iso8859_1;
    case 28605:
        return EightBitCodePage::Iso8859_15;
    default:
        return EightBitCodePage::Windows1252;
    }
#else
    return codePageOfLocale(systemLocaleName());
#endif
}

bool systemUsesUtf8()
{
#ifdef _WIN32
    return GetACP() == CP_UTF8;
#else
    return localeUsesUtf8(systemLocaleName());
#endif
}

std::string decodeToUtf8(std::string_view bytes, EightBitCodePage fallback)
{
    MemorySource source(bytes);
    Utf8Sink sink(fallback);
    decodeLines(source, sink);
    return sink.take();
}

} // namespace transformer
