// Stelvar: applies a pending program update, empties the temporary folder
// and starts the station manager (launcher::Run).
#include "LauncherRun.h"

int main(int argc, char* argv[]) { return launcher::Run(argc, argv); }
