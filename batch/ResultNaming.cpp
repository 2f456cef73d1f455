#include "batch/ResultNaming.h"

#include "common/PathHelpers.h"

#include <QDir>
#include <QFileInfo>

namespace batch {

namespace {

// A file collected from a folder keeps its path from that folder on, the folder's own name first,
// as a recursive copy would; any other file is known by its name.
QString nameBelowRoot(const QString& input, const QString& root)
{
    const QString name = common::FileNameOf(input);
    if (root.isEmpty())
        return name;
    const QString parent = QFileInfo(QDir::cleanPath(root)).path();
    const QString relative = QDir(parent).relativeFilePath(input);
    if (relative.isEmpty() || relative == QStringLiteral("..") ||
        relative.startsWith(QStringLiteral("../")) || QDir::isAbsolutePath(relative))
        return name;
    return QDir::toNativeSeparators(relative);
}

} // namespace

ResultNaming ResultNaming::intoFolder(const QString& folder)
{
    ResultNaming naming;
    naming.m_place = Place::ChosenFolder;
    naming.m_folder = folder;
    return naming;
}

ResultNaming ResultNaming::besideOriginals()
{
    ResultNaming naming;
    naming.m_place = Place::BesideOriginal;
    return naming;
}

QString ResultNaming::resultOf(const QString& input, const QString& root) const
{
    const QChar separator = common::nativeSeparator();
    switch (m_place) {
    case Place::ChosenFolder:
        return common::CollapseBackslashes(m_folder + separator + nameBelowRoot(input, root));
    case Place::BesideOriginal:
        return common::CollapseBackslashes(common::FolderOf(input) + separator +
                                           common::FileNameOf(input));
    case Place::None:
        break;
    }
    return {};
}

} // namespace batch
