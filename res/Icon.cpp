/*
 * Bundles three XPM images that are compiled into the program, so no icon file is read at run
 * time.
 */
#include "res/Icon.h"

#include <wx/icon.h>

#include "res/VeltoIcon16.xpm"
#include "res/VeltoIcon32.xpm"
#include "res/VeltoIcon48.xpm"

namespace velto {

wxIconBundle ProgramIcons() {
    wxIconBundle icons;
    icons.AddIcon(wxIcon(velto_icon_16));
    icons.AddIcon(wxIcon(velto_icon_32));
    icons.AddIcon(wxIcon(velto_icon_48));
    return icons;
}

} // namespace velto
