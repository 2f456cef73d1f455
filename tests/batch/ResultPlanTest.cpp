/*
 * Tests how ResultPlan and ResultNaming decide where each converted file goes. Entries are added
 * with a position, an input and a root. leaveOutRepeats drops inputs that name the same file.
 * clashes lists results that collide with each other or with a file already in the output folder,
 * and keepBoth or replaceClashes settles them. Real files are written because clashes are found
 * against the disk.
 */
#include "batch/ResultPlan.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using batch::ResultPlan;

namespace {

void writeFile(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("text");
}

// Collects every entry's result in entry order, so a whole plan compares in one check.
QStringList resultsOf(const ResultPlan& plan)
{
    QStringList results;
    for (const batch::PlannedResult& entry : plan.entries())
        results.append(plan.resultOf(entry));
    return results;
}

} // namespace

// The number goes before the last dot only. A leading dot is not an extension, and a dot in a
// folder name is ignored.
TEST(ResultPlan, NumberedNamesGoBeforeTheExtension)
{
    const struct
    {
        const char* path;
        const char* numbered;
    } cases[] = {
        {"/out/notes.txt", "/out/notes (2).txt"},
        {"/out/archive.tar.gz", "/out/archive.tar (2).gz"},
        {"/out/README", "/out/README (2)"},
        {"/out/.profile", "/out/.profile (2)"},
        {"/out.d/README", "/out.d/README (2)"},
    };

    for (const auto& c : cases)
        EXPECT_EQ(batch::numberedName(QString::fromUtf8(c.path), 2), QString::fromUtf8(c.numbered));
}

// Keys are taken once: a file listed twice, however spelt, is planned once.
TEST(ResultPlan, RepeatsAreLeftOutAndClashesNamedOnce)
{
    QTemporaryDir folder;
    const QString out = folder.filePath("out");
    writeFile(folder.filePath("a/notes.txt"));
    writeFile(folder.filePath("b/notes.txt"));
    writeFile(folder.filePath("c/other.txt"));
    writeFile(out + "/other.txt");
    QDir().mkpath(out + "/folder.txt");
    writeFile(folder.filePath("c/folder.txt"));
    ResultPlan plan(batch::ResultNaming::intoFolder(out));
    plan.add(1, folder.filePath("a/notes.txt"), {});
    plan.add(2, folder.filePath("b/notes.txt"), {});
    // Positions 3 and 6 spell a/notes.txt again, once with a doubled slash and once with .., so
    // both are dropped and leaveOutRepeats returns 2.
    plan.add(3, folder.filePath("a//notes.txt"), {});
    plan.add(4, folder.filePath("c/other.txt"), {});
    plan.add(5, folder.filePath("c/folder.txt"), {});
    plan.add(6, folder.filePath("b/../a/notes.txt"), {});
    EXPECT_EQ(plan.leaveOutRepeats(), 2);
    std::vector<int> positions;
    for (const batch::PlannedResult& entry : plan.entries())
        positions.push_back(entry.position);
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 4, 5}));
    // notes.txt clashes between two inputs, and other.txt clashes with the existing file. The
    // existing folder named folder.txt causes no clash.
    EXPECT_EQ(plan.clashes(), (QStringList{out + "/notes.txt", out + "/other.txt"}));
    EXPECT_EQ(plan.originalsReplaced(), 0);

    // Keep both numbers the later claimant from 2. other gets (2) because the existing file holds
    // its plain name.
    ResultPlan keepBoth = plan;
    keepBoth.keepBoth();
    EXPECT_EQ(resultsOf(keepBoth),
              (QStringList{out + "/notes.txt",
                           out + "/notes (2).txt",
                           out + "/other (2).txt",
                           out + "/folder.txt"}));
    EXPECT_TRUE(keepBoth.clashes().isEmpty());
    plan.replaceClashes();
    EXPECT_EQ(
        resultsOf(plan),
        (QStringList{
            out + "/notes.txt", out + "/notes.txt", out + "/other.txt", out + "/folder.txt"}));
}

// A file collected from a folder keeps its path below that folder, the folder's name first.
TEST(ResultPlan, ResultsAreNamedByThePlaceChosenWhenTheRunStarted)
{
    // An empty root puts the file straight into the folder. A root adds its last name and the path
    // below it. An input outside its root keeps only its bare name. A default naming gives an
    // empty result.
    const struct
    {
        batch::ResultNaming naming;
        const char* input;
        const char* root;
        const char* result;
    } cases[] = {
        {batch::ResultNaming::intoFolder("/out"), "/in/a.txt", "", "/out/a.txt"},
        {batch::ResultNaming::intoFolder("/out"), "/in/sub/a.txt", "/in", "/out/in/sub/a.txt"},
        {batch::ResultNaming::intoFolder("/out/"), "/elsewhere/a.txt", "/data/in", "/out/a.txt"},
        {batch::ResultNaming::besideOriginals(), "/in/sub/a.txt", "/in", "/in/sub/a.txt"},
        {batch::ResultNaming(), "/in/a.txt", "", ""},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(c.naming.resultOf(QString::fromUtf8(c.input), QString::fromUtf8(c.root)),
                  QString::fromUtf8(c.result));
    }
}

// The .. is resolved before comparing, so the result equals its input and counts as a replaced
// original, not a clash.
TEST(ResultPlan, AResultThatIsItsInputReplacesTheOriginalWithoutAClash)
{
    QTemporaryDir folder;
    writeFile(folder.filePath("in/a.txt"));
    ResultPlan plan(batch::ResultNaming::besideOriginals());
    plan.add(1, folder.filePath("in/../in/a.txt"), {});
    EXPECT_EQ(plan.originalsReplaced(), 1);
    EXPECT_TRUE(plan.clashes().isEmpty());
}
