/*
 * Tests the sample-list helpers. scrambleText and UnscrambleText shift each character's eight-bit
 * code by the matching letter of a repeating key, and sampleListOfFolder joins a folder's file
 * paths. Texts pass through the fallback code page, so each test can state inputs and outputs as
 * byte codes.
 */
#include "batch/SampleList.h"

#include "common/AppError.h"
#include "common/CodePage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using batch::SampleListKey;
using batch::scrambleText;
using batch::UnscrambleText;

namespace {

// Turns byte codes into text, and codesOf below turns text back, both through the same fallback
// page so that codes round-trip.
QString fromCodes(const QByteArray& codes)
{
    return common::decodeEightBit(codes, transformer::fallbackCodePage());
}

QByteArray codesOf(const QString& text)
{
    return common::encodeEightBit(text, transformer::fallbackCodePage());
}

// Every code from 1 to 255, each eight times in a row so that it meets every letter of the key.
QString everyCodeWithEveryKeyLetter()
{
    QByteArray codes;
    for (int code = 1; code <= 255; ++code)
        codes.append(QByteArray(8, static_cast<char>(code)));
    return fromCodes(codes);
}

// Scrambled text keeps its length and never holds code 0, and unscrambling restores every code
// from 1 to 255.
TEST(SampleList, UnscrambleUndoesScrambleForEveryCode)
{
    const QString plain = everyCodeWithEveryKeyLetter();
    const QString scrambled = scrambleText(plain, SampleListKey);

    EXPECT_EQ(scrambled.size(), plain.size());
    EXPECT_FALSE(codesOf(scrambled).contains('\0'));
    EXPECT_EQ(UnscrambleText(scrambled, SampleListKey), plain);
}

TEST(SampleList, ScrambleAddsTheKeyAndWrapsAbove255)
{
    // 'a' (97) + 't' (116) = 213; 255 + 'o' (111) = 366, less 255 = 111; the ninth character meets
    // 't' again.
    const QString plain = fromCodes(QByteArray("a\xff") + QByteArray(6, 'a') + "a");
    const QByteArray scrambled = codesOf(scrambleText(plain, SampleListKey));

    EXPECT_EQ(static_cast<unsigned char>(scrambled[0]), 213);
    EXPECT_EQ(static_cast<unsigned char>(scrambled[1]), 111);
    EXPECT_EQ(static_cast<unsigned char>(scrambled[8]), 213);
}

// 32767 characters are accepted, and one more raises InvalidArgument.
TEST(SampleList, UnscrambleRefusesTextsLongerThan32767Characters)
{
    EXPECT_EQ(UnscrambleText(QString(32767, u'x'), SampleListKey).size(), 32767);
    try {
        UnscrambleText(QString(32768, u'x'), SampleListKey);
        FAIL() << "no error raised";
    } catch (const common::AppError& error) {
        EXPECT_EQ(error.number(), common::AppError::InvalidArgument);
    }
}

// Files are sorted by name whatever order they were created in. Subfolders are left out, and paths
// are joined by '|' with native separators.
TEST(SampleList, SampleListOfFolderJoinsItsFilesByName)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    for (const char* name : {"b.txt", "a.txt"}) {
        QFile file(root.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("folder")));

    EXPECT_EQ(batch::sampleListOfFolder(root.path()),
              QDir::toNativeSeparators(root.filePath(QStringLiteral("a.txt")) + u'|' +
                                       root.filePath(QStringLiteral("b.txt"))));
}

} // namespace
