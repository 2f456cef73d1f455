#include "transformer/Program.h"

#ifdef _WIN32

#include "transformer/io/WideText.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <vector>

// The UTF-16 arguments, so that file names outside the ANSI code page arrive intact.
int wmain(int argc, wchar_t** argv)
{
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.push_back(transformer::wide::toUtf8(argv[i]));
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments)
        pointers.push_back(argument.c_str());
    // The report on standard output is read by programs: its lines end in LF on every system.
    _setmode(_fileno(stdout), _O_BINARY);
    return transformer::runProgram(argc, pointers.data());
}

#else

#include <csignal>

int main(int argc, char** argv)
{
    // An output pipe whose reader has gone fails the write like any other write error, so the
    // program says so instead of vanishing without a word.
    std::signal(SIGPIPE, SIG_IGN);
    return transformer::runProgram(argc, argv);
}

#endif
