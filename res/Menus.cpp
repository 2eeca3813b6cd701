/*
 * Builds the menu bar, the editor's context menu and the accelerator tables from labels and keys
 * written here. Each main menu has a builder that returns a new wxMenu, and BuildMainMenuBar hands
 * these to the bar, which then owns them. Help strings come from the string table by command id,
 * so an alias id has to be turned into its command first. The ids tie labels, prompts and keys
 * together: a shortcut text in a label and the key table must name the same command.
 */
#include "res/Menus.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "res/CommandIds.h"
#include "res/Strings.h"

namespace velto {
namespace {

// Each entry pairs an item's own id with the standard command it stands for; appendEditItems uses
// the same pairs and must agree with this table.
constexpr MenuAlias kMenuAliases[] = {
    {ID_MENU_CUT, wxID_CUT},
    {ID_MENU_COPY, wxID_COPY},
    {ID_MENU_PASTE, wxID_PASTE},
};

// Labels are UTF-8 literals, so they are decoded explicitly instead of by the user's locale. The
// prompt is looked up under the command, because alias ids have no text in the string table.
void append(wxMenu* menu, int id, const char* label) {
    menu->Append(id, wxString::FromUTF8(label), LoadPrompt(CommandOfItem(id)));
}

// Takes the prompt by the item's own id, which suffices because no check item here is an alias.
void appendCheck(wxMenu* menu, int id, const char* label) {
    menu->AppendCheckItem(id, wxString::FromUTF8(label), LoadPrompt(id));
}

wxMenu* buildFileMenu() {
    auto* menu = new wxMenu;
    append(menu, wxID_NEW, "新規作成(&N)\tCtrl+N");
    append(menu, wxID_OPEN, "開く(&O)...\tCtrl+O");
    append(menu, wxID_SAVE, "上書き保存(&S)\tCtrl+S");
    append(menu, wxID_SAVEAS, "名前を付けて保存(&A)...\tCtrl+Shift+S");
    menu->AppendSeparator();
    append(menu, wxID_PRINT_SETUP, "プリンタの設定(&R)...");
    append(menu, wxID_PRINT, "印刷(&P)...\tCtrl+P");
    append(menu, wxID_PREVIEW, "印刷プレビュー(&V)");
    menu->AppendSeparator();
    // Stands where the recent files go; it is never chosen, only shown while the list is empty.
    append(menu, ID_RECENT_FILES, "最新のファイル");
    // Enable finds the item by its id, so it must come after the append.
    menu->Enable(ID_RECENT_FILES, false);
    menu->AppendSeparator();
    append(menu, wxID_EXIT, "アプリケーションの終了(&X)\tCtrl+Q");
    return menu;
}

// The Edit menu and the context menu share their items; only the shortcut texts
// and the date stamp differ.
void appendEditItems(wxMenu* menu, bool withShortcuts) {
    // Joins text and keys with a tab, the separator wx expects before a shortcut: "Ctrl+Z" follows
    // the undo text in the Edit menu and is left out of the context menu.
    const auto label = [withShortcuts](const char* text, const char* keys) {
        wxString result = wxString::FromUTF8(text);
        if (withShortcuts)
            result << '\t' << keys;
        return result;
    };
    // Without shortcut texts the standard ids would get the toolkit's keys.
    const auto id = [withShortcuts](int standard, int alias) { return withShortcuts ? standard : alias; };
    menu->Append(wxID_UNDO, label("元に戻す(&U)", "Ctrl+Z"), LoadPrompt(wxID_UNDO));
    menu->AppendSeparator();
    // Only the item id changes between the two menus. The prompt is asked for under the standard
    // id in both, since LoadPrompt returns an empty string for ID_MENU_CUT.
    menu->Append(id(wxID_CUT, ID_MENU_CUT), label("切り取り(&T)", "Ctrl+X"), LoadPrompt(wxID_CUT));
    menu->Append(id(wxID_COPY, ID_MENU_COPY), label("コピー(&C)", "Ctrl+C"), LoadPrompt(wxID_COPY));
    menu->Append(id(wxID_PASTE, ID_MENU_PASTE), label("貼り付け(&P)", "Ctrl+V"), LoadPrompt(wxID_PASTE));
    menu->Append(wxID_DELETE, label("削除(&L)", "Del"), LoadPrompt(wxID_DELETE));
    menu->AppendSeparator();
    menu->Append(wxID_SELECTALL, label("すべて選択(&A)", "Ctrl+A"), LoadPrompt(wxID_SELECTALL));
}

wxMenu* buildEditMenu() {
    auto* menu = new wxMenu;
    appendEditItems(menu, true);
    // Redo has no place in the context menu, whose items are the fixed set above.
    menu->Insert(1, wxID_REDO, wxString::FromUTF8("やり直し(&R)\tCtrl+Y"), LoadPrompt(wxID_REDO));
    append(menu, ID_DATE_TIME, "日付と時刻(&D)\tF5");
    return menu;
}

wxMenu* buildSearchMenu() {
    auto* menu = new wxMenu;
    append(menu, wxID_FIND, "検索(&F)...\tCtrl+F");
    append(menu, ID_FIND_NEXT, "次を検索(&N)\tF3");
    append(menu, wxID_REPLACE, "置換(&E)...\tCtrl+H");
    menu->AppendSeparator();
    auto* convert = new wxMenu;
    append(convert, ID_CONVERT_KANA, "半角ｶﾅ→全角カナ(&K)");
    // This command has no entry in the string table, so its help string is empty.
    append(convert, ID_CONVERT_NARROW_ALNUM, "全角英数→半角英数(&B)");
    append(convert, ID_CONVERT_WIDEN_ALNUM, "半角英数→全角英数(&W)");
    convert->AppendSeparator();
    append(convert, ID_CONVERT_TAG_UPPER, "<>内の文字を大文字に統一(&C)");
    append(convert, ID_CONVERT_TAG_LOWER, "<>内の文字を小文字に統一(&S)");
    // From here on the parent menu owns the submenu and deletes it with itself.
    menu->AppendSubMenu(convert, wxString::FromUTF8("変換(&X)"));
    menu->AppendSeparator();
    append(menu, ID_GOTO_LINE, "指定した行にジャンプ(&G)\tCtrl+G");
    return menu;
}

wxMenu* buildFormatMenu() {
    auto* menu = new wxMenu;
    appendCheck(menu, ID_WORD_WRAP, "右端で折り返す(&W)");
    menu->AppendSeparator();
    append(menu, ID_FONT, "フォント(&F)...");
    append(menu, ID_BACK_COLOR, "背景の色(&B)...");
    append(menu, ID_RESET_APPEARANCE, "フォントと背景をリセット(&R)");
    menu->AppendSeparator();
    // Check items, not radio items: each mark is set by comparing the stored format,
    // and a format set outside the program marks none of them.
    auto* dateFormat = new wxMenu;
    appendCheck(dateFormat, ID_TIME_STYLE_1, "\"時:分 年/月/日\"(&1)");
    appendCheck(dateFormat, ID_TIME_STYLE_2, "\"年/月/日 時:分\"(&2)");
    appendCheck(dateFormat, ID_TIME_STYLE_3, "\"年/月/日\"(&3)");
    menu->AppendSubMenu(dateFormat, wxString::FromUTF8("日時のフォーマット(&D)"));
    return menu;
}

wxMenu* buildHelpMenu() {
    auto* menu = new wxMenu;
    append(menu, ID_SHOW_HELP, "ヘルプを表示(&H)\tF1");
    menu->AppendSeparator();
    appendCheck(menu, ID_TOGGLE_STATUS_BAR, "ステータスバーを表示(&S)");
    appendCheck(menu, ID_TOPMOST, "常に前面に表示(&T)");
    menu->AppendSeparator();
    append(menu, ID_START_CALCULATOR, "電卓を起動(&C)");
    append(menu, ID_VIEW_IN_BROWSER, "ブラウザで見る(&B)");
    menu->AppendSeparator();
    append(menu, wxID_ABOUT, "バージョン情報 (&A)...");
    return menu;
}

} // namespace

// The span points at a constant with static lifetime, so callers may keep it.
std::span<const MenuAlias> MenuAliases() { return kMenuAliases; }

// Resolves a single step: ID_MENU_CUT gives wxID_CUT, while wxID_CUT and ids that are not in the
// table come back unchanged.
int CommandOfItem(int itemId) {
    for (const MenuAlias& alias : kMenuAliases)
        if (alias.item == itemId)
            return alias.command;
    return itemId;
}

wxMenuBar* BuildMainMenuBar() {
    auto* bar = new wxMenuBar;
    // Has to stay the first menu, because FileMenu finds it by position 0.
    bar->Append(buildFileMenu(), wxString::FromUTF8("ファイル(&F)"));
    bar->Append(buildEditMenu(), wxString::FromUTF8("編集(&E)"));
    bar->Append(buildSearchMenu(), wxString::FromUTF8("検索(&S)"));
    bar->Append(buildFormatMenu(), wxString::FromUTF8("書式(&O)"));
    bar->Append(buildHelpMenu(), wxString::FromUTF8("ヘルプ(&H)"));
    return bar;
}

wxMenu* FileMenu(wxMenuBar* bar) { return bar->GetMenu(0); }

wxMenu* BuildContextMenu() {
    auto* menu = new wxMenu;
    appendEditItems(menu, false);
    return menu;
}

namespace {

// One command may have several keys, as copy has Ctrl+C and Ctrl+Insert. Both BuildAccelerators
// overloads read this table, so a key added here reaches the full table and any selection that
// names its command.
const wxAcceleratorEntry kAccelerators[] = {
    {wxACCEL_CTRL, 'C', wxID_COPY},
    {wxACCEL_CTRL, WXK_INSERT, wxID_COPY},
    {wxACCEL_SHIFT, WXK_DELETE, wxID_CUT},
    {wxACCEL_CTRL, 'X', wxID_CUT},
    {wxACCEL_NORMAL, WXK_F3, ID_FIND_NEXT},
    {wxACCEL_CTRL, 'G', ID_GOTO_LINE},
    {wxACCEL_CTRL, 'V', wxID_PASTE},
    {wxACCEL_SHIFT, WXK_INSERT, wxID_PASTE},
    {wxACCEL_NORMAL, WXK_F5, ID_DATE_TIME},
    {wxACCEL_ALT, WXK_BACK, wxID_UNDO},
    {wxACCEL_CTRL, 'Z', wxID_UNDO},
    {wxACCEL_CTRL, 'O', wxID_OPEN},
    {wxACCEL_CTRL, 'P', wxID_PRINT},
    {wxACCEL_CTRL, 'S', wxID_SAVE},
    {wxACCEL_NORMAL, WXK_F6, ID_NEXT_PANE},
    {wxACCEL_SHIFT, WXK_F6, ID_PREV_PANE},
    {wxACCEL_CTRL, 'F', wxID_FIND},
    {wxACCEL_CTRL, 'H', wxID_REPLACE},
    // The keys GTK editors bind where the table above binds none.
    {wxACCEL_CTRL, 'N', wxID_NEW},
    {wxACCEL_CTRL | wxACCEL_SHIFT, 'S', wxID_SAVEAS},
    {wxACCEL_CTRL, 'Q', wxID_EXIT},
    {wxACCEL_NORMAL, WXK_F1, ID_SHOW_HELP},
    {wxACCEL_CTRL, 'Y', wxID_REDO},
};

} // namespace

wxAcceleratorTable BuildAccelerators() {
    return wxAcceleratorTable(static_cast<int>(std::size(kAccelerators)), kAccelerators);
}

// Walks the key table and not the given commands, which keeps the table's order and takes every
// key of a command: wxID_COPY alone yields Ctrl+C and Ctrl+Insert. A command without a key adds
// nothing, and one listed twice adds its keys once.
wxAcceleratorTable BuildAccelerators(std::span<const int> commands) {
    std::vector<wxAcceleratorEntry> chosen;
    for (const wxAcceleratorEntry& entry : kAccelerators)
        if (std::find(commands.begin(), commands.end(), entry.GetCommand()) != commands.end())
            chosen.push_back(entry);
    return wxAcceleratorTable(static_cast<int>(chosen.size()), chosen.data());
}

} // namespace velto
