#pragma once

#include <cstddef>
#include <string_view>

namespace transformer {

enum class LineBreak
{
    CrLf,
    Cr,
    Lf,
};

// Readable bytes that always follow the text a sink is given, so a sink may load whole
// 64-byte blocks at its end (what it loads past the end carries no meaning).
inline constexpr std::size_t kTextPadding = 64;

// Receives decoded text line by line. No call ever carries a CR or LF: line ends come only
// through lineBreak(), so a sink can rewrite them.
class TextSink
{
public:
    virtual ~TextSink() = default;

    // Takes text and returns true when it is well-formed UTF-8; otherwise takes nothing and
    // returns false, and the same text follows through eightBit().
    virtual bool tryUtf8(std::string_view text) = 0;

    // Takes every line that ends in text (by CR LF, a lone CR or LF; a CR that is text's last
    // byte ends its line alone), each as tryUtf8 or else eightBit and then lineBreak would, and
    // returns how many bytes that is. A sink that takes lines one by one returns 0.
    virtual std::size_t wholeLines(std::string_view) { return 0; }

    // Bytes that are not valid UTF-8, to be read in the 8-bit fallback code page.
    virtual void eightBit(std::string_view bytes) = 0;
    // One character of a UTF-16 or UTF-32 text (U+FFFD for a malformed unit).
    virtual void codePoint(char32_t character) = 0;
    virtual void lineBreak(LineBreak kind) = 0;

    // The input has nothing more for the moment: a sink that holds output back writes it now.
    virtual void inputPaused() {}

    // The text ends inside a line that goes on, past this sink, with the bytes next (its next
    // character at least): what waits for that character is decided now.
    virtual void lineGoesOn(std::string_view /*next*/) {}

    // The end of the text; lastLineOpen tells that the last line had no line break.
    virtual void finish(bool lastLineOpen) = 0;
};

} // namespace transformer
