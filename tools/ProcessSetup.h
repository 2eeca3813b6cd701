#pragma once
// What velto-conv sets up before it reads its arguments: a half-written output file
// removed when the user interrupts the program, and on Windows standard streams in
// binary mode and the command line in UTF-8 (the form the other calls take), its
// wildcards expanded. The help's last paragraph says what that means on this system.

namespace velto::conv {

// May replace argv with the program's own UTF-8 copy of the command line.
void PrepareProcess(int& argc, char**& argv);

// The help's paragraph on interrupts, the temporary file and special outputs.
const char* SystemHelp();

} // namespace velto::conv
