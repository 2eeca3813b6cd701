// The velto executable.
#include "app/CVeltoApp.h"

#ifdef __WINDOWS__
wxIMPLEMENT_APP(velto::CVeltoApp);
#else
#include <clocale>
#include <string>
#include <vector>

#include "platform/FileSystemPath.h"

wxIMPLEMENT_APP_NO_MAIN(velto::CVeltoApp);

int main(int argc, char** argv) {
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
