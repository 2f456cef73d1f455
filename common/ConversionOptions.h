#pragma once

#include "common/SettingsStore.h"
#include "transformer/SourceEncoding.h"

#include <QString>
#include <QStringList>

#include <span>

namespace common {

// How every conversion of both windows runs: one set, kept in the settings, handed to the
// transformer as arguments after its input and output paths. The first value of each enum is
// the default, which the arguments leave out, so the defaults give exactly today's command line.
struct ConversionOptions
{
    enum class Language
    {
        None,
        German,
        Danish,
        Swedish,
        Finnish,
        Icelandic,
        Dutch,
        Turkish,
    };

    // Letters of scripts other than Latin.
    enum class Scripts
    {
        Question,
        Latin,
        Keep,
    };

    enum class LineEnds
    {
        CrLf,
        Lf,
        Keep,
    };

    // How 8-bit text without a byte-order mark that is not UTF-8 is read.
    enum class EightBitText
    {
        System,
        Detect,
        Windows1250,
        Windows1251,
        Windows1257,
        Iso8859_2,
        Iso8859_9,
        Iso8859_13,
        Iso8859_15,
        Koi8R,
    };

    Language language = Language::None;
    Scripts scripts = Scripts::Question;
    LineEnds lineEnds = LineEnds::CrLf;
    EightBitText eightBitText = EightBitText::System;

    bool operator==(const ConversionOptions&) const = default;

    // The transformer's arguments for the options that differ from the default
    // ("--lang=de", "--scripts=latin", "--eol=lf", "--from=auto"), in that order.
    QStringList transformerArguments() const;
    // The same without "--from": for text that a window wrote itself, in the system's code page,
    // which is how the transformer reads 8-bit text when told nothing.
    QStringList foldingArguments() const;

    // How the windows themselves read 8-bit text, as the transformer reads it by "--from".
    transformer::SourceEncoding sourceEncoding() const;

    // The stored options; a missing or unknown stored value gives that option's default.
    static ConversionOptions read(const SettingsStore& settings);
    void write(SettingsStore& settings) const;
};

// One choice of an option: its value, its spelling in arguments and settings, and its caption.
template <typename Value> struct OptionChoice
{
    Value value;
    const char* spelling;
    const char* caption;
};

// Every choice of each option, the default first, in the order the options dialog lists them.
std::span<const OptionChoice<ConversionOptions::Language>> languageChoices();
std::span<const OptionChoice<ConversionOptions::Scripts>> scriptsChoices();
std::span<const OptionChoice<ConversionOptions::LineEnds>> lineEndsChoices();
std::span<const OptionChoice<ConversionOptions::EightBitText>> eightBitTextChoices();

} // namespace common
