/*
 * Exercises FolderScan, which builds breadth-first folder lists with GetSubDirectories2016 and
 * appends the files matching a pattern from a folder tree with AddFolderTreeFiles.
 * StagedFolderSystem wraps the real disk: it can substitute attribute values, throw chosen
 * AppError numbers for attributes or listings, treat extra folders as roots, and record each
 * folder whose subfolders were requested. Each test builds a tree in a fresh temporary folder made
 * in init, with ScriptedUiServices standing in for message boxes. Expected lists are compared
 * whole, so order is checked as well as content.
 */
#include "batch/FolderScan.h"

#include "batch/DiskFolderSystem.h"
#include "common/AppError.h"
#include "tests/support/ScriptedUiServices.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using batch::FolderScan;
using batch::FolderSystem;

namespace {

// cleanPath collapses doubled separators and drops a trailing one, so lookups match whether the
// scan passes "x/", "x//" or "x".
QString clean(const QString& path)
{
    return QDir::cleanPath(path);
}

// The real disk, with attribute values and failures that a POSIX disk cannot produce, keyed by
// path without trailing separators; it also records the folders whose subfolders were listed.
class StagedFolderSystem : public batch::DiskFolderSystem
{
public:
    // A staged error wins over a staged value, which wins over the disk. The disk is read even for
    // a staged path, because the read is the default argument of value(), so a staged path must
    // still exist.
    qint32 attributes(const QString& path) const override
    {
        if (m_attributeErrors.contains(clean(path)))
            throw common::AppError(m_attributeErrors.value(clean(path)), QStringLiteral("staged"));
        return m_attributes.value(clean(path), DiskFolderSystem::attributes(path));
    }

    // Staged values do not follow the names, so every test reads them.
    bool hasAttributes(const QString& path, qint32 value) const override
    {
        // Comparing through attributes() lets a staged failure surface here too, as an AppError.
        return attributes(path) == value;
    }

    bool isRootFolder(const QString& folder) const override
    {
        // Staged roots are added to the disk's own root, so "/" still counts.
        return m_roots.contains(clean(folder)) || DiskFolderSystem::isRootFolder(folder);
    }

    QStringList subFolderNames(const QString& folder) const override
    {
        // The folder is recorded as given, before any staged failure, so listed() shows failed
        // folders and their exact spelling, trailing separator included.
        m_listed.append(folder);
        if (m_listingErrors.contains(clean(folder)))
            throw common::AppError(m_listingErrors.value(clean(folder)), QStringLiteral("staged"));
        return DiskFolderSystem::subFolderNames(folder);
    }

    // Keys are stored as given while lookups clean them first, so tests must pass paths without
    // trailing or doubled separators, as path() gives.
    void setAttributes(const QString& path, qint32 value) { m_attributes.insert(path, value); }

    void failAttributes(const QString& path, int number) { m_attributeErrors.insert(path, number); }

    void failListing(const QString& folder, int number) { m_listingErrors.insert(folder, number); }

    void treatAsRoot(const QString& folder) { m_roots.insert(folder); }

    const QStringList& listed() const { return m_listed; }

private:
    QHash<QString, qint32> m_attributes;
    QHash<QString, int> m_attributeErrors;
    QHash<QString, int> m_listingErrors;
    QSet<QString> m_roots;
    // mutable because the const subFolderNames override appends to it.
    mutable QStringList m_listed;
};

class FolderScanTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listsFoldersBreadthFirst_data();
    void listsFoldersBreadthFirst();
    void collectsFilesInScanOrder();
    void skipsTildeAndArchiveHiddenFiles();
    void skipsHiddenSystemFoldersWithSubtree_data();
    void skipsHiddenSystemFoldersWithSubtree();
    void walksRootFolderWhateverItsAttributes();
    void keepsStartingHiddenSystemFolderUnwalked();
    void skipsFoldersWithUnusableNames();
    void refusesFileNamesThatCannotBeReadAndKeepsLineBreaks();
    void controlsQuestionMarksAndUndecodableCharactersAreUnusable_data();
    void controlsQuestionMarksAndUndecodableCharactersAreUnusable();
    void dropsFoldersThatCannotBeListed_data();
    void dropsFoldersThatCannotBeListed();
    void collectsNothingFromUnlistableChosenFolder();
    void reportsAttributeFailureOfFirstFolderAndWalksIt();
    void dropsLaterFolderWhoseAttributesFailWithoutReport();
    void finishesOnLinkLoopsVisitingEachFolderOnce();
    void keepsSingleSeparatorsForFolderEndingWithOne();
    void collapsesDoubledSeparatorsOfChosenFolder_data();
    void collapsesDoubledSeparatorsOfChosenFolder();
    void collectsFromFileSystemRootWithSingleSeparators();
    void listsButDoesNotWalkLongPaths();
    void matchesFilesByPattern();

private:
    QString path(const QString& relative = {}) const;
    void makeFolders(const QStringList& relatives) const;
    void makeFiles(const QStringList& relatives) const;
    QStringList folderList(const QStringList& relatives) const;
    QStringList collect(const QString& pattern = QStringLiteral("*.*"));

    // All three are rebuilt in init, so every test function and data row starts with an empty
    // tree, no scripted answers and no staged values.
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<testsupport::ScriptedUiServices> m_ui;
    std::unique_ptr<StagedFolderSystem> m_disk;
};

void FolderScanTest::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    m_ui = std::make_unique<testsupport::ScriptedUiServices>();
    m_disk = std::make_unique<StagedFolderSystem>();
}

void FolderScanTest::cleanup()
{
    // An answer left over means a message box the test scripted was never shown.
    QCOMPARE(m_ui->remainingAnswers(), 0);
}

QString FolderScanTest::path(const QString& relative) const
{
    return relative.isEmpty() ? m_root->path() : m_root->path() + u'/' + relative;
}

void FolderScanTest::makeFolders(const QStringList& relatives) const
{
    for (const QString& relative : relatives)
        QVERIFY(QDir().mkpath(path(relative)));
}

void FolderScanTest::makeFiles(const QStringList& relatives) const
{
    for (const QString& relative : relatives) {
        QFile file(path(relative));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("text\n");
    }
}

// Folder-list entries: the path followed by a separator; "" stands for the root.
QStringList FolderScanTest::folderList(const QStringList& relatives) const
{
    QStringList entries;
    for (const QString& relative : relatives)
        entries.append(path(relative) + u'/');
    return entries;
}

// Always scans from the test root spelled without a trailing separator, and returns entries in the
// order the callback received them.
QStringList FolderScanTest::collect(const QString& pattern)
{
    QStringList appended;
    FolderScan(*m_ui, *m_disk).AddFolderTreeFiles(path(), pattern, [&](const QString& entry) {
        appended.append(entry);
    });
    return appended;
}

void FolderScanTest::listsFoldersBreadthFirst_data()
{
    QTest::addColumn<QStringList>("start");
    QTest::addColumn<bool>("includeNested");
    QTest::addColumn<QStringList>("expected");

    // Names sort case-insensitively ("a" before "B"), and a whole level comes before the next:
    // "a/c" and "B/d" come before "a/c/e".
    QTest::addRow("whole tree, level by level, names in order")
        << QStringList{""} << true << QStringList{"", "a", "B", "a/c", "B/d", "a/c/e"};
    QTest::addRow("first level only") << QStringList{""} << false << QStringList{"", "a", "B"};
    // Starting folders keep their given order, and each level follows the order of its parents:
    // "B/d" comes before "a/c".
    QTest::addRow("two starting folders, subfolders of the first one first")
        << QStringList{"B", "a"} << true << QStringList{"B", "a", "B/d", "a/c", "a/c/e"};
}

void FolderScanTest::listsFoldersBreadthFirst()
{
    QFETCH(QStringList, start);
    QFETCH(bool, includeNested);
    QFETCH(QStringList, expected);
    makeFolders({"a/c/e", "B/d"});

    QStringList folders = folderList(start);
    // The list is extended in place: found folders are appended after the starting entries.
    FolderScan(*m_ui, *m_disk).GetSubDirectories2016(folders, includeNested);

    QCOMPARE(folders, folderList(expected));
}

void FolderScanTest::collectsFilesInScanOrder()
{
    makeFolders({"a/c/e", "B/d"});
    makeFiles({"z.txt", "a/y.txt", "a/c/e/x.txt", "B/w.txt", "B/noextension"});

    // Files come folder by folder in scan order: root, "a", "B", then "a/c/e". Within a folder,
    // names sort case-insensitively, so "noextension" comes before "w.txt".
    QCOMPARE(collect(),
             (QStringList{path("z.txt"),
                          path("a/y.txt"),
                          path("B/noextension"),
                          path("B/w.txt"),
                          path("a/c/e/x.txt")}));
}

void FolderScanTest::skipsTildeAndArchiveHiddenFiles()
{
    makeFiles({"plain.txt",
               "~lock.txt",
               ".dotfile.txt",
               ".readonly.txt",
               "marked34.txt",
               "marked38.txt"});
    // A dot name is hidden; writable, it is exactly archive + hidden. Read-only adds a bit.
    QVERIFY(QFile::setPermissions(path(".readonly.txt"), QFile::ReadOwner));
    // Only the exact value Archive + Hidden is skipped. "~lock.txt" goes for its tilde and
    // ".dotfile.txt" for its real attributes, while ".readonly.txt" and "marked38.txt" carry an
    // extra bit and are kept.
    m_disk->setAttributes(path("marked34.txt"), FolderSystem::Archive | FolderSystem::Hidden);
    m_disk->setAttributes(path("marked38.txt"),
                          FolderSystem::Archive | FolderSystem::Hidden | FolderSystem::System);

    QCOMPARE(collect(),
             (QStringList{path(".readonly.txt"), path("marked38.txt"), path("plain.txt")}));
}

void FolderScanTest::skipsHiddenSystemFoldersWithSubtree_data()
{
    QTest::addColumn<qint32>("attributes");
    QTest::addColumn<bool>("walked");

    // Directory + Hidden + System, with or without ReparsePoint, drops the folder and everything
    // under it. Adding ReadOnly or Archive makes it walked.
    constexpr qint32 hiddenSystem =
        FolderSystem::Directory | FolderSystem::Hidden | FolderSystem::System;
    QTest::addRow("hidden + system") << hiddenSystem << false;
    QTest::addRow("hidden + system + reparse point")
        << (hiddenSystem | FolderSystem::ReparsePoint) << false;
    QTest::addRow("hidden + system + read-only") << (hiddenSystem | FolderSystem::ReadOnly) << true;
    QTest::addRow("hidden + system + archive") << (hiddenSystem | FolderSystem::Archive) << true;
}

void FolderScanTest::skipsHiddenSystemFoldersWithSubtree()
{
    QFETCH(qint32, attributes);
    QFETCH(bool, walked);
    makeFolders({"sys/inner", "open"});
    makeFiles({"sys/a.txt", "sys/inner/b.txt", "open/c.txt"});
    // Only "sys" is staged, so "sys/inner" keeps its real attributes; when "sys" is skipped,
    // "inner" is never reached at all.
    m_disk->setAttributes(path("sys"), attributes);

    const QStringList expected =
        walked ? QStringList{path("open/c.txt"), path("sys/a.txt"), path("sys/inner/b.txt")}
               : QStringList{path("open/c.txt")};
    QCOMPARE(collect(), expected);
}

void FolderScanTest::walksRootFolderWhateverItsAttributes()
{
    makeFolders({"a"});
    makeFiles({"a/x.txt"});
    // The scan asks isRootFolder, and a root is walked even when staged as hidden and system.
    m_disk->treatAsRoot(path());
    m_disk->setAttributes(path(),
                          FolderSystem::Directory | FolderSystem::Hidden | FolderSystem::System);

    QCOMPARE(collect(), QStringList{path("a/x.txt")});
}

void FolderScanTest::keepsStartingHiddenSystemFolderUnwalked()
{
    makeFolders({"a"});
    m_disk->setAttributes(path(),
                          FolderSystem::Directory | FolderSystem::Hidden | FolderSystem::System);

    // The starting entry stays in the list even though it is hidden and system, but no subfolder
    // of it is added.
    QStringList folders = folderList({""});
    FolderScan(*m_ui, *m_disk).GetSubDirectories2016(folders, true);

    QCOMPARE(folders, folderList({""}));
}

// Windows refuses such names itself.
void FolderScanTest::skipsFoldersWithUnusableNames()
{
#ifndef Q_OS_UNIX
    QSKIP("only POSIX file systems hold these names");
#else
    // The names cover a C0 control, DEL, a C1 control and a question mark. Each folder holds a
    // file that must not be collected.
    const QStringList unusable{QStringLiteral("control\x01"),
                               QStringLiteral("delete\x7f"),
                               QStringLiteral("c1\u0085"),
                               QStringLiteral("what?")};
    for (const QString& name : unusable) {
        makeFolders({name});
        makeFiles({name + QStringLiteral("/skipped.txt")});
    }
    // Bytes that are not valid in the file-name encoding.
    const QByteArray undecodable = QFile::encodeName(path()) + "/bad\xff";
    const QByteArray undecodableFile = undecodable + "/skipped.txt";
    // The undecodable name has no QString spelling that encodes back to these bytes, so the folder
    // and file are made with raw POSIX calls.
    QCOMPARE(::mkdir(undecodable.constData(), 0755), 0);
    // QTemporaryDir cannot name these to remove them.
    const auto removeUndecodable = qScopeGuard([&] {
        ::unlink(undecodableFile.constData());
        ::rmdir(undecodable.constData());
    });
    const int fd = ::creat(undecodableFile.constData(), 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::close(fd), 0);
    // Non-ASCII letters are usable, so this is the only folder whose file is collected.
    makeFolders({QStringLiteral("Données")});
    makeFiles({QStringLiteral("Données/kept.txt")});

    QCOMPARE(collect(), QStringList{path(QStringLiteral("Données/kept.txt"))});
#endif
}

// A name with byte 0xFF would be listed as "bad\uFFFD.txt", which names no file.
void FolderScanTest::refusesFileNamesThatCannotBeReadAndKeepsLineBreaks()
{
#ifndef Q_OS_UNIX
    QSKIP("only POSIX file systems hold these names");
#else
    makeFolders({"sub"});
    makeFiles({"good.txt", QStringLiteral("sub/line\nbreak.txt")});
    const QByteArray undecodable = QFile::encodeName(path("sub")) + "/bad\xff.txt";
    const int fd = ::creat(undecodable.constData(), 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::close(fd), 0);
    const auto removeUndecodable = qScopeGuard([&] { ::unlink(undecodable.constData()); });

    // AddFolderTreeFiles returns the names it refuses while appending the usable ones through the
    // callback.
    QStringList appended;
    const QStringList refused =
        FolderScan(*m_ui, *m_disk)
            .AddFolderTreeFiles(path(), QStringLiteral("*.*"), [&](const QString& entry) {
                appended.append(entry);
            });
    // A line break in a name does not make it unusable.
    QCOMPARE(appended,
             (QStringList{path("good.txt"), path(QStringLiteral("sub/line\nbreak.txt"))}));
    // The refused byte is spelled as the text "\xFF", not as a replacement character, so the entry
    // shows which byte failed.
    QCOMPARE(refused, QStringList{path("sub") + QStringLiteral("/bad\\xFF.txt")});
#endif
}

void FolderScanTest::controlsQuestionMarksAndUndecodableCharactersAreUnusable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("unusable");

    // The limits are codes 31 and 127, and 128 through 159, all unusable. U+00A0 at 160 is usable
    // again. A replacement character or a lone surrogate marks a name that did not decode.
    QTest::addRow("empty") << QString() << false;
    QTest::addRow("accented letters") << QStringLiteral("Données été") << false;
    QTest::addRow("no-break space, first usable after C1") << QStringLiteral("a\u00a0b") << false;
    QTest::addRow("letters outside Latin-1") << QStringLiteral("Łódź 東京") << false;
    QTest::addRow("tab") << QStringLiteral("a\tb") << true;
    QTest::addRow("code 31") << QStringLiteral("\x1f") << true;
    QTest::addRow("code 127") << QStringLiteral("\x7f") << true;
    QTest::addRow("code 128") << QStringLiteral("\u0080") << true;
    QTest::addRow("code 159") << QStringLiteral("\u009f") << true;
    QTest::addRow("question mark") << QStringLiteral("why?") << true;
    QTest::addRow("undecodable bytes") << QStringLiteral("bad\ufffd") << true;
    QTest::addRow("lone surrogate") << QString(QChar(0xD800)) << true;
}

void FolderScanTest::controlsQuestionMarksAndUndecodableCharactersAreUnusable()
{
    QFETCH(QString, name);
    QFETCH(bool, unusable);
    QCOMPARE(batch::HasUnusableCharacter(name), unusable);
}

void FolderScanTest::dropsFoldersThatCannotBeListed_data()
{
    QTest::addColumn<int>("errorNumber");
    QTest::addColumn<bool>("dropped");

    // Errors 70 and 76 drop the folder and its files. Any other error keeps the folder, so its own
    // files are still collected.
    QTest::addRow("permission denied") << 70 << true;
    QTest::addRow("path not found") << 76 << true;
    QTest::addRow("any other error") << 5 << false;
}

void FolderScanTest::dropsFoldersThatCannotBeListed()
{
    QFETCH(int, errorNumber);
    QFETCH(bool, dropped);
    makeFolders({"a/inner", "b"});
    makeFiles({"a/x.txt", "a/inner/y.txt", "b/z.txt"});
    m_disk->failListing(path("a"), errorNumber);

    // The walk of "a" failed, so its subfolders are never found, dropped or not.
    const QStringList expected =
        dropped ? QStringList{path("b/z.txt")} : QStringList{path("a/x.txt"), path("b/z.txt")};
    QCOMPARE(collect(), expected);
    // Neither outcome shows a message box.
    QVERIFY(m_ui->messageTexts().isEmpty());
}

void FolderScanTest::collectsNothingFromUnlistableChosenFolder()
{
    makeFolders({"a"});
    makeFiles({"x.txt", "a/y.txt"});
    // With the start folder's listing failing on 70, the start itself is dropped, so even "x.txt"
    // at the top is not collected.
    m_disk->failListing(path(), 70);

    QCOMPARE(collect(), QStringList());
}

void FolderScanTest::reportsAttributeFailureOfFirstFolderAndWalksIt()
{
    makeFolders({"a"});
    makeFiles({"a/x.txt"});
    m_disk->failAttributes(path(), 53);
    // One answer is scripted, and cleanup checks that it was used, so exactly one report is
    // expected.
    m_ui->answerMessageBox();

    QCOMPARE(collect(), QStringList{path("a/x.txt")});

    const QList<testsupport::UiCall> reports = m_ui->callsTo(QStringLiteral("messageBox"));
    QCOMPARE(reports.size(), 1);
    // The report text starts with the error's own message, followed by where it was raised; the
    // second argument is the box title.
    QVERIFY(reports[0].arguments[0].startsWith(QStringLiteral(
        "staged\r\nin Brenmoor2021/08/31.AddFolder.GetSubDirectories2016 at line ")));
    QCOMPARE(reports[0].arguments[1], QStringLiteral("Application Error"));
}

void FolderScanTest::dropsLaterFolderWhoseAttributesFailWithoutReport()
{
    makeFolders({"a/inner", "b/inner"});
    // Only a folder after the first one fails, so it is dropped silently together with its
    // subtree.
    m_disk->failAttributes(path("b"), 70);

    QStringList folders = folderList({"a", "b"});
    FolderScan(*m_ui, *m_disk).GetSubDirectories2016(folders, true);

    QCOMPARE(folders, folderList({"a", "a/inner"}));
    QVERIFY(m_ui->messageTexts().isEmpty());
}

void FolderScanTest::finishesOnLinkLoopsVisitingEachFolderOnce()
{
#ifndef Q_OS_UNIX
    QSKIP("QFile::link makes shortcuts, not links, on Windows");
#else
    makeFolders({"a", "b"});
    makeFiles({"a/x.txt", "b/y.txt"});
    // "a/up" loops back to the root and "a/self" to "a", while "link-to-b" is a second way to
    // reach "b". Folders are told apart by identity, so each real folder appears once and no link
    // spelling enters the list.
    QVERIFY(QFile::link(path(), path("a/up")));
    QVERIFY(QFile::link(path("a"), path("a/self")));
    QVERIFY(QFile::link(path("b"), path("link-to-b")));

    QStringList folders = folderList({""});
    FolderScan(*m_ui, *m_disk).GetSubDirectories2016(folders, true);

    QCOMPARE(folders, folderList({"", "a", "b"}));
    QCOMPARE(collect(), (QStringList{path("a/x.txt"), path("b/y.txt")}));
#endif
}

void FolderScanTest::keepsSingleSeparatorsForFolderEndingWithOne()
{
    makeFolders({"a"});
    makeFiles({"x.txt", "a/y.txt"});

    QStringList appended;
    FolderScan(*m_ui, *m_disk)
        .AddFolderTreeFiles(path() + u'/', QStringLiteral("*.*"), [&](const QString& entry) {
            appended.append(entry);
        });

    // The start is recorded as spelled, with its separator, and the subfolder is joined without
    // doubling it.
    QCOMPARE(m_disk->listed(), (QStringList{path() + u'/', path("a/")}));
    QCOMPARE(appended, (QStringList{path("x.txt"), path("a/y.txt")}));
}

// Each pair of separators becomes one, in one pass from the left, in every appended path.
void FolderScanTest::collapsesDoubledSeparatorsOfChosenFolder_data()
{
    // The chosen folder is the test folder spelled with `inside` separators before its name and
    // `end` after it; the appended paths keep `kept` separators before its name.
    QTest::addColumn<int>("inside");
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("kept");

    QTest::addRow("doubled inside") << 2 << QString() << 1;
    // One left-to-right pass turns "///" into "//" after collapsing the first pair; the third
    // separator then pairs with nothing, so 2 are kept.
    QTest::addRow("tripled inside") << 3 << QString() << 2;
    QTest::addRow("doubled at the end") << 1 << QStringLiteral("//") << 1;
}

void FolderScanTest::collapsesDoubledSeparatorsOfChosenFolder()
{
    QFETCH(int, inside);
    QFETCH(QString, end);
    QFETCH(int, kept);
    makeFolders({"a"});
    makeFiles({"x.txt", "a/y.txt"});
    const QString root = path();
    const qsizetype last = root.lastIndexOf(u'/');
    // Puts n separators before the temporary folder's last name; with a root of "/t/x" and n = 3
    // it gives "/t///x".
    const auto spelled = [&](int separators) {
        return root.left(last) + QString(separators, u'/') + root.mid(last + 1);
    };

    QStringList appended;
    FolderScan(*m_ui, *m_disk)
        .AddFolderTreeFiles(spelled(inside) + end,
                            QStringLiteral("*.*"),
                            [&](const QString& entry) { appended.append(entry); });

    QCOMPARE(appended,
             (QStringList{spelled(kept) + QStringLiteral("/x.txt"),
                          spelled(kept) + QStringLiteral("/a/y.txt")}));
}

// The root, with one folder, is staged: a test cannot scan the whole disk.
void FolderScanTest::collectsFromFileSystemRootWithSingleSeparators()
{
    // Paths ending in a separator are folders and all others are files. "/" lists one subfolder
    // "tmp". Each folder's files are a single fixed name, and a folder's identity is its own path.
    class StagedRoot : public FolderSystem
    {
    public:
        qint32 attributes(const QString& path) const override
        {
            return path.endsWith(u'/') ? Directory : Archive;
        }

        bool isRootFolder(const QString& folder) const override { return folder == u'/'; }

        QStringList subFolderNames(const QString& folder) const override
        {
            return folder == u'/' ? QStringList{"tmp"} : QStringList();
        }

        QStringList fileNames(const QString& folder, const QString&) const override
        {
            return folder == u'/' ? QStringList{"top.txt"} : QStringList{"inner.txt"};
        }

        QString folderIdentity(const QString& folder) const override { return folder; }
    } root;

    QStringList appended;
    FolderScan(*m_ui, root)
        .AddFolderTreeFiles(QStringLiteral("/"), QStringLiteral("*.*"), [&](const QString& entry) {
            appended.append(entry);
        });

    // Joining onto "/" must not produce "//top.txt" or "//tmp/inner.txt".
    QCOMPARE(appended, (QStringList{"/top.txt", "/tmp/inner.txt"}));
}

void FolderScanTest::listsButDoesNotWalkLongPaths()
{
    // Nest folders until one path reaches 260 characters; its parent is still shorter.
    QString relative = QStringLiteral("d");
    // The loop stops at the first depth where the path plus one separator reaches 260. With a
    // 257-character path, 258 < 260 adds "/d" to make 259, and 260 then stops the loop.
    while (path(relative).size() + 1 < 260)
        relative += QStringLiteral("/d");
    makeFolders({relative + QStringLiteral("/below")});
    makeFiles({relative + QStringLiteral("/x.txt"), relative + QStringLiteral("/below/y.txt")});

    const QStringList appended = collect();

    // Files of the deepest folder are still collected, but "below" is never walked, so "y.txt" is
    // missing.
    QCOMPARE(appended, QStringList{path(relative + QStringLiteral("/x.txt"))});
}

void FolderScanTest::matchesFilesByPattern()
{
    makeFolders({"sub"});
    makeFiles({"a.txt", "B.TXT", "c.doc", "noextension", "d..txt", "sub/e.txt"});

    // The same tree is scanned three times with a new FolderScan each time. "*.*" matches names
    // without a dot, and "*.txt" ignores case.
    QCOMPARE(collect(QStringLiteral("*.*")),
             (QStringList{path("a.txt"),
                          path("B.TXT"),
                          path("c.doc"),
                          path("d..txt"),
                          path("noextension"),
                          path("sub/e.txt")}));
    QCOMPARE(collect(QStringLiteral("*.txt")),
             (QStringList{path("a.txt"), path("B.TXT"), path("d..txt"), path("sub/e.txt")}));
    QCOMPARE(collect(QStringLiteral("*..txt")), QStringList{path("d..txt")});
}

} // namespace

// QTEST_MAIN supplies main(), which runs each private slot and wraps every test function and data
// row in init and cleanup.
QTEST_MAIN(FolderScanTest)
#include "FolderScanTest.moc"
