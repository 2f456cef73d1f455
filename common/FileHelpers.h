#pragma once

#include "transformer/SourceEncoding.h"

#include <QByteArray>
#include <QString>

// File helpers shared by both windows and the engine. The three tests never raise; the reads and
// writes raise common::AppError to the caller; the deletions are silent.
namespace common {

// True for an existing file or folder (anything whose date can be read).
bool FileExists(const QString& path);

// True for an existing path that is not a folder.
bool IsExistingFile(const QString& path);

// True for an existing folder.
bool IsFolder(const QString& path);

// The whole file as text, decoded by the program's one reading rule (byte-order mark, else valid
// UTF-8, else the 8-bit code page that `encoding` chooses: the system's unless told otherwise);
// line breaks and NULs come back as stored.
// A missing path gives "", a 0-byte file the text "empty file". Raises AppError on failure.
QString ReadTextFile(const QString& path, const transformer::SourceEncoding& encoding = {});

// ReadTextFile's text, with the name of the code page its 8-bit lines were read by when `encoding`
// had that page guessed; empty otherwise.
struct TextFileContents
{
    QString text;
    QString guessedPage;
};

TextFileContents ReadTextFileAndPage(const QString& path,
                                     const transformer::SourceEncoding& encoding);

// Creates or truncates the file and writes the text in the system's code page, without a
// byte-order mark, followed by `lineEnd`. Raises AppError on failure.
void WriteTextFile(const QString& text,
                   const QString& path,
                   const QString& lineEnd = QStringLiteral("\r\n"));

// Writes the bytes to a new file; an existing file is never overwritten. Handles pending events
// first. Raises AppError on failure.
void WriteByteFile(const QByteArray& bytes, const QString& path);

// Deletes the file, read-only or not; every failure is ignored. Handles pending events first.
void RemoveFile(const QString& path);

// Makes the file writable and deletes it. Raises AppError on failure.
void ForceDeleteFile(const QString& path);

} // namespace common
