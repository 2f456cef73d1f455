#pragma once

#include <QByteArray>
#include <QList>

// quillstrip [OPTION]... [FILE|FOLDER]...
namespace app {

// True when the arguments are answered without a window: they ask for --help or --version, or
// hold an option that neither this program nor Qt knows. They are read before any application
// object exists, so that a missing display cannot end the program first; the answer is then given
// under a QCoreApplication.
bool answersWithoutWindow(int argc, char** argv);

// Reads the command line of the running application, whose constructor has taken Qt's own options
// out of argc and argv. Prints and ends the program for --help, --version or an unknown option
// (status 2, with a hint to --help); otherwise returns the files and folders given, as the bytes
// the system passed, in order.
QList<QByteArray> readCommandLine(int argc, char** argv);

} // namespace app
