/*
 * Tests the check that decides whether a file is text. looksLikeText is given the opening bytes of
 * a file: any NUL byte or a known binary signature makes it binary, while wide text with an
 * opening mark stays text. isTextFile reads only the first block of a file and treats anything it
 * cannot read as text.
 */
#include "common/TextFileCheck.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::string_view_literals;

namespace {

// Built from pointer and length so embedded NUL bytes are kept; building from the bare char
// pointer would stop at the first NUL.
QByteArray bytes(std::string_view text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

} // namespace

TEST(TextFileCheck, NulOrABinarySignatureMakeAFileBinaryWideTextWithAMarkIsText)
{
    const struct
    {
        std::string_view start;
        bool text;
    } cases[] = {
        {""sv, true},
        {"plain ASCII\r\n"sv, true},
        {"caf\xc3\xa9"sv, true},
        {"Gar\xe7on"sv, true},
        {"\xef\xbb\xbftext"sv, true},
        {"\xef\xbb\xbf\0text"sv, false},
        {"text\0more"sv, false},
        {"\xff\xfet\0e\0x\0t\0"sv, true},
        {"\xfe\xff\0t\0e\0x\0t"sv, true},
        {"\xff\xfe\0\0t\0\0\0"sv, true},
        {"\0\0\xfe\xff\0\0\0t"sv, true},
        {"t\0e\0x\0t\0"sv, false}, // UTF-16 without a mark: not recognised as text
        {"\x89PNG\r\n\x1a\n"sv, false},
        {"\x1f\x8b\x08\x08"sv, false},
        {"PK\x03\x04"sv, false},
        {"%PDF-1.7\n"sv, false},
        {"\xff\xd8\xff\xe0"sv, false},
        {"GIF89a"sv, false},
        {"\x7f"
         "ELF\x02\x01\x01"sv,
         false},
        {"BZh91AY&SY"sv, false},
        {"PNG is a picture format"sv, true},
        {"% percent first"sv, true},
    };

    for (const auto& c : cases) {
        // The trace shows the bytes in hex because many cases cannot be printed.
        SCOPED_TRACE(bytes(c.start).toHex().toStdString());
        EXPECT_EQ(common::looksLikeText(bytes(c.start)), c.text);
    }
}

TEST(TextFileCheck, OnlyTheFirstBlockIsReadAndWhatCannotBeReadCountsAsText)
{
    QTemporaryDir folder;
    const QString lateNul = folder.filePath("late.txt");
    QFile file(lateNul);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 20000 letters and then a NUL: the NUL lies past the first block, so the file still counts as
    // text.
    file.write(QByteArray(20000, 'a') + QByteArray(1, '\0'));
    file.close();
    EXPECT_TRUE(common::isTextFile(lateNul));
    // A missing file and a folder cannot be read as files, and both count as text.
    EXPECT_TRUE(common::isTextFile(folder.filePath("missing.txt")));
    EXPECT_TRUE(common::isTextFile(folder.path()));
}
