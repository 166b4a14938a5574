#pragma once
// rzhost commands. Each takes its own name as argv[0] and returns the exit code.

int RunExport(int argc, char** argv);
int RunCameras(int argc, char** argv);
