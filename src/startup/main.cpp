/*
 * Passes the arguments to runProgram and returns its exit status.
 */
#include "startup/program.h"

int main(int argc, char** argv) { return duemark::runProgram(argc, argv); }
