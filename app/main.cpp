// The velto executable.
#include "app/CVeltoApp.h"

#ifdef __WXMSW__
wxIMPLEMENT_APP(velto::CVeltoApp);
#else
#include <cstdio>
#include <cstring>

#include "res/BuildInfo.h"

// --version answers before the toolkit starts, so that it needs no display (a
// package's scripts and a terminal without one ask it too).
int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("velto %s\n", VELTO_VERSION);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    return wxEntry(argc, argv);
}
wxIMPLEMENT_APP_NO_MAIN(velto::CVeltoApp);
#endif
