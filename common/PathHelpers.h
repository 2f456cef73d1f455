#pragma once

#include <QChar>
#include <QDir>
#include <QString>

// String operations on paths, the desktop folder and the application title. The separator is a
// parameter so that Windows-form paths ("C:\a\b.txt") follow the same rules as native ones.
namespace common {

inline QChar nativeSeparator()
{
    return QDir::separator();
}

// Everything after the last separator; the whole path when it has none.
QString FileNameOf(const QString& path, QChar separator = nativeSeparator());

// Everything up to and including the last separator; "" when the path has none.
QString FolderOf(const QString& path, QChar separator = nativeSeparator());

// Turns doubled separators into single ones, pair by pair from the left (a run of three becomes
// two). A path that begins with two or more separators (a network path) keeps exactly two; one
// that begins with a single separator (an absolute POSIX path) keeps its single one.
QString CollapseBackslashes(const QString& path, QChar separator = nativeSeparator());

// The shell's id of the desktop, the one special folder the program asks for.
inline constexpr int SpecialFolderDesktop = 0x00;

// The folder's path as the shell hands it over, ended by a NUL character. "" for another id or a
// folder without a path.
QString GetSpecialFolderPath(int id);

// The desktop folder with a trailing separator. Raises AppError (invalid argument) when the
// desktop has no path.
QString GetDesktopFolder();

// The product's full name, the window caption.
QString productName();

// Cuts the last word off the name, then again while it is longer than 40 characters.
QString shortenedTitle(const QString& productName);

// Sets the application title (the title of every message box shown without one of its own) from
// the product name: "Quillstrip".
void SetApplicationTitle();

// The application title; empty until SetApplicationTitle has run.
QString applicationTitle();

} // namespace common
