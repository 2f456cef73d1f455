#pragma once

#include <string_view>

namespace transformer {

enum class LineBreak
{
    CrLf,
    Cr,
    Lf,
};

// Receives decoded text line by line. No call ever carries a CR or LF: line ends come only
// through lineBreak(), so a sink can rewrite them.
class TextSink
{
public:
    virtual ~TextSink() = default;

    // Bytes 00 to 7F only.
    virtual void ascii(std::string_view text) = 0;
    // Well-formed UTF-8.
    virtual void utf8(std::string_view text) = 0;
    // Bytes of a line that is not valid UTF-8, to be read in the 8-bit fallback code page.
    virtual void eightBit(std::string_view bytes) = 0;
    // One character of a UTF-16 or UTF-32 text (U+FFFD for a malformed unit).
    virtual void codePoint(char32_t character) = 0;
    virtual void lineBreak(LineBreak kind) = 0;
    // The end of the text; lastLineOpen tells that the last line had no line break.
    virtual void finish(bool lastLineOpen) = 0;
};

} // namespace transformer
