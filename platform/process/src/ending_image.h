#pragma once

// The image that ends a process whose other threads live (see fatal_exit): the program
// file itself, started with a mark that tells it to end with a status as it starts,
// before its main and anything else it would do.
//
// The mark is a sealed memory file the replaced image makes and leaves open, whose
// number is the new image's one argument and which names the process and the status.
// Nothing a user sets (the environment, the arguments, the files a program is given)
// stands in for it by chance, and a program a marked process happens to start is no
// process the mark names.

namespace platform::ending_image {

// Gets the ending image ready: true when the file the process runs is the program file
// this code was loaded from (not the dynamic loader the program was started through,
// nor a tool that runs the program under its own control, which would start as
// something else) and the mark is made. Allocates nothing and takes no lock.
bool prepare(int status);

// Replaces the process's image with the prepared one; returns only when the system
// refuses. Safe in a signal handler.
void start();

}  // namespace platform::ending_image
