#include "transformer/Program.h"

#include <csignal>

int main(int argc, char** argv)
{
#ifdef SIGPIPE
    // An output pipe whose reader has gone fails the write like any other write error, so the
    // program says so instead of vanishing without a word.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    return transformer::runProgram(argc, argv);
}
