// Planted: a POSIX header.
#include <unistd.h>
