// The menus and keys against the program's own list of items, in order.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <dlfcn.h>

#include <gtest/gtest.h>
#include <wx/accel.h>
#include <wx/event.h>
#include <wx/menu.h>

#include "res/CommandIds.h"
#include "res/Menus.h"
#include "res/Strings.h"

namespace velto {
namespace {

// A SubMenu row and its EndSubMenu row enclose the rows of a nested menu. A Menu row has no
// closing partner: its rows run to the next Menu row or the end of the list.
enum class Kind { Menu, Item, Check, Separator, SubMenu, EndSubMenu };

// One line of a menu tree written out as a flat list, so that order and nesting can be compared
// row by row.
struct Row {
    Kind kind;
    int id; // 0 where the row has no command
    std::string label;
    std::string prompt;
    // Compares all four fields, so a test that ignores the texts has to blank label and prompt in
    // the actual rows and leave them blank in the expected ones.
    bool operator==(const Row&) const = default;
};

// Lets a failed comparison print a readable row. The kind appears as its number in the enum, so 0
// is a Menu and 3 a Separator.
std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << "{kind " << static_cast<int>(row.kind) << ", id " << row.id << ", \"" << row.label << "\", \""
               << row.prompt << "\"}";
}

const Row sep{Kind::Separator, 0, "", ""};
const Row end{Kind::EndSubMenu, 0, "", ""};

Row menu(const char* label) { return {Kind::Menu, 0, label, ""}; }
Row sub(const char* label) { return {Kind::SubMenu, 0, label, ""}; }
Row item(int id, const char* label, const char* prompt = "") { return {Kind::Item, id, label, prompt}; }
Row check(int id, const char* label, const char* prompt) { return {Kind::Check, id, label, prompt}; }

// Walks the menu depth first and appends to rows without clearing it, which is what lets the
// recursion and the menu bar overload build one list.
void flatten(const wxMenu& menu, std::vector<Row>& rows) {
    for (const wxMenuItem* entry : menu.GetMenuItems()) {
        // Separators and submenus are sorted out first; whatever remains is recorded as a command
        // with its id.
        if (entry->IsSeparator()) {
            rows.push_back(sep);
        } else if (entry->IsSubMenu()) {
            // The temporary UTF-8 buffer lives until the end of this statement, by which time the
            // row holds its own copy of the label.
            rows.push_back(sub(entry->GetItemLabel().utf8_str()));
            flatten(*entry->GetSubMenu(), rows);
            rows.push_back(end);
        } else {
            // wxWidgets calls radio items checkable too, so Check covers both tick and radio
            // items.
            rows.push_back({entry->IsCheckable() ? Kind::Check : Kind::Item, entry->GetId(),
                            entry->GetItemLabel().utf8_string(), entry->GetHelp().utf8_string()});
        }
    }
}

std::vector<Row> flatten(const wxMenuBar& bar) {
    std::vector<Row> rows;
    for (size_t i = 0; i < bar.GetMenuCount(); ++i) {
        rows.push_back(menu(bar.GetMenuLabel(i).utf8_str()));
        flatten(*bar.GetMenu(i), rows);
    }
    return rows;
}

// The size check guards the indexing below. A failed ASSERT leaves only this helper, so the
// calling test still runs its remaining checks.
void expectRows(const std::vector<Row>& actual, const std::vector<Row>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(actual[i], expected[i]) << "row " << i;
}

// The menus' commands in their order, each with its kind. The texts are left to the
// menu code and the string table, which say them once.
TEST(MainMenu, HoldsEveryCommandInOrder) {
    // The bar is never attached to a frame, so the test has to delete it itself.
    const std::unique_ptr<wxMenuBar> bar(BuildMainMenuBar());
    std::vector<Row> rows = flatten(*bar);
    for (Row& row : rows)
        row.label = row.prompt = "";
    const Row title{Kind::Menu, 0, "", ""};
    const Row submenu{Kind::SubMenu, 0, "", ""};
    const auto command = [](int id) { return item(id, ""); };
    const auto ticked = [](int id) { return check(id, "", ""); };
    // One line of rows for each group of the menu as it is shown.
    // clang-format off
    expectRows(rows, {
        title, command(wxID_NEW), command(wxID_OPEN), command(wxID_SAVE), command(wxID_SAVEAS), sep,
        command(wxID_PRINT_SETUP), command(wxID_PRINT), command(wxID_PREVIEW), sep,
        command(ID_RECENT_FILES), sep,
        command(wxID_EXIT),
        title, command(wxID_UNDO), command(wxID_REDO), sep,
        command(wxID_CUT), command(wxID_COPY), command(wxID_PASTE), command(wxID_DELETE), sep,
        command(wxID_SELECTALL), command(ID_DATE_TIME),
        title, command(wxID_FIND), command(ID_FIND_NEXT), command(wxID_REPLACE), sep,
        submenu, command(ID_CONVERT_KANA), command(ID_CONVERT_NARROW_ALNUM), command(ID_CONVERT_WIDEN_ALNUM), sep,
        command(ID_CONVERT_TAG_UPPER), command(ID_CONVERT_TAG_LOWER), end, sep,
        command(ID_GOTO_LINE),
        title, ticked(ID_WORD_WRAP), sep,
        command(ID_FONT), command(ID_BACK_COLOR), command(ID_RESET_APPEARANCE), sep,
        submenu, ticked(ID_TIME_STYLE_1), ticked(ID_TIME_STYLE_2), ticked(ID_TIME_STYLE_3), end,
        title, command(ID_SHOW_HELP), sep,
        ticked(ID_TOGGLE_STATUS_BAR), ticked(ID_TOPMOST), sep,
        command(ID_START_CALCULATOR), command(ID_VIEW_IN_BROWSER), sep,
        command(wxID_ABOUT),
    });
    // clang-format on
    EXPECT_FALSE(bar->IsEnabled(ID_RECENT_FILES));
    // The lookup has to give the very menu object at position 0, the one whose rows begin with
    // wxID_NEW.
    EXPECT_EQ(FileMenu(bar.get()), bar->GetMenu(0));
}

TEST(ContextMenu, RepeatsTheEditMenuWithoutShortcutsOrDateStamp) {
    const std::unique_ptr<wxMenu> popup(BuildContextMenu());
    std::vector<Row> rows;
    flatten(*popup, rows);
    // The tab that separates a label from its shortcut must be looked for before the label is
    // blanked for the comparison.
    for (Row& row : rows) {
        EXPECT_EQ(row.label.find('\t'), std::string::npos) << row.label << ": a shortcut shown in the context menu";
        row.label = row.prompt = "";
    }
    const auto command = [](int id) { return item(id, ""); };
    expectRows(rows, {command(wxID_UNDO), sep, command(ID_MENU_CUT), command(ID_MENU_COPY), command(ID_MENU_PASTE),
                      command(wxID_DELETE), sep, command(wxID_SELECTALL)});
    // Its items show the prompts of the commands they stand for.
    for (const int own : {ID_MENU_CUT, ID_MENU_COPY, ID_MENU_PASTE})
        EXPECT_EQ(popup->GetHelpString(own), LoadPrompt(CommandOfItem(own))) << own;
    // The context menu's own cut, copy and paste ids translate to the standard commands, while an
    // id that needs no translation, such as wxID_UNDO, comes back unchanged.
    EXPECT_EQ(CommandOfItem(ID_MENU_CUT), wxID_CUT);
    EXPECT_EQ(CommandOfItem(ID_MENU_COPY), wxID_COPY);
    EXPECT_EQ(CommandOfItem(ID_MENU_PASTE), wxID_PASTE);
    EXPECT_EQ(CommandOfItem(wxID_UNDO), wxID_UNDO);
}

// A key press as the accelerator table sees it: wxACCEL_ bits combined in flags, and a key code
// that is the capital for a letter.
struct Key {
    int flags;
    int code;
};

// Builds the event by hand so the table can be asked without a window or real input. Each modifier
// is set from its own bit: wxACCEL_CTRL | wxACCEL_SHIFT with 'S' gives Ctrl+Shift+S, and
// wxACCEL_NORMAL leaves all three up.
wxKeyEvent keyDown(Key key) {
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = key.code;
    event.SetControlDown((key.flags & wxACCEL_CTRL) != 0);
    event.SetShiftDown((key.flags & wxACCEL_SHIFT) != 0);
    event.SetAltDown((key.flags & wxACCEL_ALT) != 0);
    return event;
}

TEST(Accelerators, EachKeyReachesItsCommandAndNoOtherKeyIsTaken) {
    const wxAcceleratorTable table = BuildAccelerators();
    ASSERT_TRUE(table.IsOk());
    // Several commands have two keys, such as Ctrl+C and Ctrl+Insert for copy. Modifiers must
    // match exactly: Ctrl+S saves, while Ctrl+Shift+S is save as.
    const struct {
        Key key;
        int command;
    } bound[] = {
        {{wxACCEL_CTRL, 'C'}, wxID_COPY},         {{wxACCEL_CTRL, WXK_INSERT}, wxID_COPY},
        {{wxACCEL_SHIFT, WXK_DELETE}, wxID_CUT},  {{wxACCEL_CTRL, 'X'}, wxID_CUT},
        {{wxACCEL_NORMAL, WXK_F3}, ID_FIND_NEXT}, {{wxACCEL_CTRL, 'G'}, ID_GOTO_LINE},
        {{wxACCEL_CTRL, 'V'}, wxID_PASTE},        {{wxACCEL_SHIFT, WXK_INSERT}, wxID_PASTE},
        {{wxACCEL_NORMAL, WXK_F5}, ID_DATE_TIME}, {{wxACCEL_ALT, WXK_BACK}, wxID_UNDO},
        {{wxACCEL_CTRL, 'Z'}, wxID_UNDO},         {{wxACCEL_CTRL, 'O'}, wxID_OPEN},
        {{wxACCEL_CTRL, 'P'}, wxID_PRINT},        {{wxACCEL_CTRL, 'S'}, wxID_SAVE},
        {{wxACCEL_NORMAL, WXK_F6}, ID_NEXT_PANE}, {{wxACCEL_SHIFT, WXK_F6}, ID_PREV_PANE},
        {{wxACCEL_CTRL, 'F'}, wxID_FIND},         {{wxACCEL_CTRL, 'H'}, wxID_REPLACE},
        {{wxACCEL_CTRL, 'N'}, wxID_NEW},          {{wxACCEL_CTRL | wxACCEL_SHIFT, 'S'}, wxID_SAVEAS},
        {{wxACCEL_CTRL, 'Q'}, wxID_EXIT},         {{wxACCEL_NORMAL, WXK_F1}, ID_SHOW_HELP},
        {{wxACCEL_CTRL, 'Y'}, wxID_REDO},
    };
    for (const auto& entry : bound)
        EXPECT_EQ(table.GetCommand(keyDown(entry.key)), entry.command)
            << "key " << entry.key.code << " flags " << entry.key.flags;

    // Keys the editor must keep for itself: plain typing and editing keys, and the
    // bound keys with other modifiers.
    const Key free[] = {
        {wxACCEL_NORMAL, 'C'},        {wxACCEL_CTRL | wxACCEL_SHIFT, 'C'},
        {wxACCEL_NORMAL, WXK_DELETE}, {wxACCEL_NORMAL, WXK_INSERT},
        {wxACCEL_NORMAL, WXK_BACK},   {wxACCEL_CTRL, 'A'},
        {wxACCEL_SHIFT, WXK_F3},      {wxACCEL_CTRL, WXK_F6},
        {wxACCEL_ALT, 'Z'},           {wxACCEL_SHIFT, WXK_F1},
    };
    // GetCommand answers -1 when no entry matches, which means the key is left alone.
    for (const Key& key : free)
        EXPECT_EQ(table.GetCommand(keyDown(key)), -1) << "key " << key.code << " flags " << key.flags;
}

// The shortcut texts in the labels must not promise a key that does something else.
TEST(Accelerators, ShortcutTextsAgreeWithTheTable) {
    const std::unique_ptr<wxMenuBar> bar(BuildMainMenuBar());
    const wxAcceleratorTable table = BuildAccelerators();
    std::set<std::string> labelledButUnbound;
    std::vector<const wxMenuItem*> items;
    // A lambda cannot name itself, so it receives itself as the second argument in order to
    // recurse. Submenu entries and separators are collected as well; without a tab in their label
    // they are skipped later.
    const auto collect = [&items](const wxMenu& menu, const auto& self) -> void {
        for (const wxMenuItem* entry : menu.GetMenuItems()) {
            items.push_back(entry);
            if (entry->IsSubMenu())
                self(*entry->GetSubMenu(), self);
        }
    };
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        collect(*bar->GetMenu(i), collect);
    for (const wxMenuItem* entry : items) {
        const wxString label = entry->GetItemLabel();
        if (!label.Contains('\t'))
            continue;
        // Create parses the part after the tab and hands over a new entry, or null if it cannot
        // read the text. "Ctrl+G" becomes wxACCEL_CTRL with 'G', which the table must map to the
        // id of the item showing it.
        std::unique_ptr<wxAcceleratorEntry> accel(wxAcceleratorEntry::Create(label));
        ASSERT_TRUE(accel) << label.utf8_string();
        // An unbound shortcut is noted instead of failing at once; the whole set is judged after
        // the loop.
        const int command = table.GetCommand(keyDown({accel->GetFlags(), accel->GetKeyCode()}));
        if (command == -1)
            labelledButUnbound.insert(label.AfterFirst('\t').utf8_string());
        else
            EXPECT_EQ(command, entry->GetId()) << label.utf8_string();
    }
    // These two are shown but deliberately absent from the table, in line with the free keys of
    // the test above. Any other label with an unbound shortcut fails here, and so does binding
    // either of these.
    EXPECT_EQ(labelledButUnbound, (std::set<std::string>{"Ctrl+A", "Del"}));
}

#ifdef __WXGTK__
// How many keys GTK has put on a menu item: it shows them beside the label and
// obeys them. Looked up in the toolkit the program already runs on.
unsigned gtkKeysOn(const wxMenuItem& entry) {
    using ListClosures = void* (*)(void*);
    using ListLength = unsigned (*)(void*);
    using ListFree = void (*)(void*);
    // RTLD_DEFAULT searches the libraries already loaded, so the test needs neither GTK headers
    // nor a link to GTK. The pointer types above must therefore match the C functions by hand.
    const auto list = reinterpret_cast<ListClosures>(dlsym(RTLD_DEFAULT, "gtk_widget_list_accel_closures"));
    const auto length = reinterpret_cast<ListLength>(dlsym(RTLD_DEFAULT, "g_list_length"));
    const auto release = reinterpret_cast<ListFree>(dlsym(RTLD_DEFAULT, "g_list_free"));
    // A failed lookup or an item without a widget gives a count that equals neither 0 nor 1, so
    // the test fails instead of passing by accident.
    if (!list || !length || !release || !entry.GetMenuItem())
        return ~0u;
    // The caller owns the list but not the closures in it, so only the list is freed. An empty
    // list is a null pointer, which both GLib calls accept.
    void* closures = list(entry.GetMenuItem());
    const unsigned n = length(closures);
    release(closures);
    return n;
}

TEST(Accelerators, TheToolkitAddsNoKeysOfItsOwn) {
    const std::unique_ptr<wxMenuBar> bar(BuildMainMenuBar());
    const std::unique_ptr<wxMenu> popup(BuildContextMenu());
    std::vector<const wxMenuItem*> items;
    // Unlike the collector in the test above, this one keeps only real commands, since each
    // collected item is asked for its widget's keys.
    const auto collect = [&items](const wxMenu& menu, const auto& self) -> void {
        for (const wxMenuItem* entry : menu.GetMenuItems()) {
            if (entry->IsSubMenu())
                self(*entry->GetSubMenu(), self);
            else if (!entry->IsSeparator())
                items.push_back(entry);
        }
    };
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        collect(*bar->GetMenu(i), collect);
    // Both menus feed one vector of plain pointers, valid only while bar and popup are alive.
    collect(*popup, collect);
    // Exactly the keys the labels name: none for the context menu.
    for (const wxMenuItem* entry : items)
        EXPECT_EQ(gtkKeysOn(*entry), entry->GetItemLabel().Contains('\t') ? 1u : 0u)
            << entry->GetItemLabel().utf8_string();
}
#endif

} // namespace
} // namespace velto
