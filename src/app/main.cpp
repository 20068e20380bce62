/*
 * Passes the command line to run_main, whose result becomes the exit status.
 */
#include "app/options.h"

int main(int argc, char** argv) { return vesk::run_main(argc, argv); }
