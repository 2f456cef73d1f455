/*
 * Hands the whole command line to runFoldFilter and exits with its result.
 */
#include "fold/FoldFilter.h"

int main(int argc, char** argv)
{
    return fold::runFoldFilter(argc, argv);
}
