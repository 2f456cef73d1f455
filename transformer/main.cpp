#include "transformer/Program.h"

int main(int argc, char** argv)
{
    return transformer::runProgram(argc, argv);
}
