#pragma once
// rzhost commands. Each takes its own name as argv[0] and returns the exit code.

int RunExport(int argc, char** argv);
int RunCameras(int argc, char** argv);
// A view's language catalogue as a host gets it; --check lists missing texts.
int RunTexts(int argc, char** argv);
// A live view in a host window fed by a synthetic camera, photographed.
int RunDemo(int argc, char** argv);
// The camera setup dialog over the data folder, photographed, then saved
// with OK, or worked by a script of hand actions or by hand in the real
// window; prints what cameras and export read back.
int RunSetup(int argc, char** argv);
