// The velto executable.
#include "app/CVeltoApp.h"

#ifdef __WINDOWS__
wxIMPLEMENT_APP(velto::CVeltoApp);
#else
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/FileSystemPath.h"
#include "res/BuildInfo.h"

wxIMPLEMENT_APP_NO_MAIN(velto::CVeltoApp);

int main(int argc, char** argv) {
    // --version answers before the toolkit starts, so that it needs no display (a
    // package's scripts and a terminal without one ask it too).
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("velto %s\n", VELTO_VERSION);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // The locale decides how the toolkit reads the arguments.
    std::setlocale(LC_CTYPE, "");
    std::vector<std::string> arguments(argv, argv + argc);
    std::vector<char*> pointers;
    for (std::string& argument : arguments) {
        argument = velto::ArgumentTheToolkitCanRead(argument.c_str());
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);
    return wxEntry(argc, pointers.data());
}
#endif
