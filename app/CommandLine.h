#pragma once

#include <QByteArray>
#include <QList>

// quillstrip [OPTION]... [FILE|FOLDER]...
namespace app {

// True when the arguments ask for --help or --version. These print and end the program before
// any window exists, so they are read under a QCoreApplication and need no display.
bool asksOnlyForInformation(int argc, char** argv);

// Reads the command line of the running application, whose constructor has taken Qt's own options
// out of argc and argv. Prints and ends the program for --help, --version or an unknown option;
// otherwise returns the files and folders given, as the bytes the system passed, in order.
QList<QByteArray> readCommandLine(int argc, char** argv);

} // namespace app
