#pragma once
// The commands of rzhost. Each takes its own name in argv[0] and its options
// after it, and returns the process exit code.

// texts [--check] [--file PATH]: a view's language catalogue as the host
// gets it, or the keys each language of the file lacks.
int RunTexts(int argc, char** argv);
