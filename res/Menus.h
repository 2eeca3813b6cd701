#pragma once
// The main menu, the editor's context menu and the accelerator table.
//
// Keys are bound in one place, the accelerator table. The shortcut texts after "\t"
// in the menu labels are for the reader; on GTK wx also registers them with the menu,
// but a key is first looked up in the window's accelerator table (before the focused
// control sees it, and before the menu), so a key that both name reaches its command
// once, through the table. The two labels whose keys the table does not hold, "Del"
// and "Ctrl+A", leave those keys to the focused editor, which deletes and selects
// by itself.
#include <span>

#include <wx/accel.h>
#include <wx/menu.h>

namespace velto {

// On GTK an item with a standard id and no shortcut text gets the toolkit's stock
// key, shown and obeyed (Ctrl+X/C/V in the context menu). Those items carry ids of
// their own; the main window passes their commands and update rules on to the
// standard command.
struct MenuAlias {
    int item;
    int command;
};
std::span<const MenuAlias> MenuAliases();
// The command an item stands for: its alias's, else its own id.
int CommandOfItem(int itemId);

// The menu bar of the main window. Each item's help string is its status-bar prompt.
wxMenuBar* BuildMainMenuBar();

// The File menu of a bar made by BuildMainMenuBar, for the recent-file list.
wxMenu* FileMenu(wxMenuBar* bar);

// The editor's right-click menu: the Edit menu without the date stamp and without
// shortcut texts. The caller owns it.
wxMenu* BuildContextMenu();

// The keys of the main window, in the table's order.
wxAcceleratorTable BuildAccelerators();
// Those of them that give the given commands: the keys a window in front of the
// main one passes on to it.
wxAcceleratorTable BuildAccelerators(std::span<const int> commands);

} // namespace velto
