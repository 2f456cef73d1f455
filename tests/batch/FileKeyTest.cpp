#include "batch/SameFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using batch::fileKey;

namespace {

// Paths relative to one temporary folder that holds dir/a.txt, dir/b.txt, a symbolic link to
// dir/a.txt, a hard link to it, and a link to the folder dir.
class FileKeyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("dir")));
        for (const char* name : {"dir/a.txt", "dir/b.txt"}) {
            QFile file(path(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(QFile::link(path("dir/a.txt"), path("symlink.txt")));
        ASSERT_EQ(::link(QFile::encodeName(path("dir/a.txt")).constData(),
                         QFile::encodeName(path("hardlink.txt")).constData()),
                  0);
        ASSERT_TRUE(QFile::link(path("dir"), path("dirlink")));
    }

    QString path(const char* relative) const
    {
        return m_root.filePath(QString::fromUtf8(relative));
    }

    QTemporaryDir m_root;
};

TEST_F(FileKeyTest, EverySpellingOfOneFileSharesItsKey)
{
    const struct
    {
        const char* first;
        const char* second;
        bool same;
    } cases[] = {
        {"dir/a.txt", "dir//a.txt", true},
        {"dir/a.txt", "dir/../dir/a.txt", true},
        {"dir/a.txt", "symlink.txt", true},
        {"dir/a.txt", "hardlink.txt", true},
        {"dir/a.txt", "dirlink/a.txt", true},
        {"dir/a.txt", "dir/b.txt", false},
        // Not written yet: the folder's identity and the name decide.
        {"dir/new.txt", "dirlink//new.txt", true},
        {"dir/new.txt", "dir/other.txt", false},
        {"missing/new.txt", "missing//new.txt", true},
        {"dir/new.txt", "dir/a.txt", false},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        EXPECT_EQ(fileKey(path(c.first)) == fileKey(path(c.second)), c.same);
    }
}

} // namespace
