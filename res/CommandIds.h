#pragma once
// Command and string ids. Standard commands use wx's ids; the rest are ours, kept
// at the numbers the string table is keyed by so one id names a command, its
// prompt and its menu item.
#include <wx/defs.h>

namespace velto {

enum CommandId : int {
    ID_FIND_NEXT = 32773,
    ID_WORD_WRAP = 32775,
    ID_GOTO_LINE = 32776,
    ID_CONVERT_KANA = 32777,
    ID_CONVERT_NARROW_ALNUM = 32778,
    ID_CONVERT_WIDEN_ALNUM = 32779,
    ID_CONVERT_TAG_UPPER = 32780,
    ID_CONVERT_TAG_LOWER = 32781,
    ID_TOPMOST = 32782,
    ID_START_CALCULATOR = 32783,
    ID_VIEW_IN_BROWSER = 32784,
    ID_BACK_COLOR = 32797,
    ID_FONT = 32800,
    ID_RESET_APPEARANCE = 32801,
    ID_TIME_STYLE_1 = 32803,
    ID_TIME_STYLE_2 = 32804,
    ID_TIME_STYLE_3 = 32805,
    ID_DATE_TIME = 32806,
    ID_SHOW_HELP = 32807,     // the help page (a standard help id would pull in wx's help system)
    ID_PRINT_DIRECT = 32808,
    ID_TOGGLE_STATUS_BAR = 59393,
    ID_NEXT_PANE = 57680,     // bound to F6 and Shift+F6; nothing handles them
    ID_PREV_PANE = 57681,
    ID_EDIT_CONTROL = 1,
};

// String ids of messages and status texts.
enum StringId : int {
    IDS_BAD_LINE_BREAK = 10003,     // "不正な改行コードを自動変換します。"
    IDS_CALC_FAILED = 10006,        // "電卓(calc.exe)の起動に失敗しました。"
    IDS_EDIT_READ_FAILED = 10007,   // "エディットコントロールからの読み込みに失敗しました(Windowsバグ)。"
    IDS_NUL_FOUND = 10009,          // "テキスト中にNULL文字が含まれています！..."
    IDS_SAVE_BEFORE_BROWSER = 10101,// "ファイルが更新されています。..."
    IDS_SAME_COLOR = 10102,         // "文字と背景が同じ色です。"
    IDS_FILE_TOO_LARGE = 0xF105,    // the framework's prompt for a file that is too large
    IDS_APP_TITLE = 57344,          // "Velto"
    IDS_READY = 57345,              // "レディ"
    IDS_LINE_COLUMN = 59144,        // "%05d行、%05d列　　　"
    IDS_KANJI_MODE = 59145,         // "**KANJI MODE**"
    IDS_FORMAT_UNIX = 59146,
    IDS_FORMAT_WINDOWS = 59147,
    IDS_FORMAT_MAC = 59151,
    IDS_FORMAT_NETWORK = 59152,
    IDS_INDICATOR_KANA = 59142,
    IDS_INDICATOR_CAPS = 59137,
    IDS_INDICATOR_NUM = 59138,
    IDS_INDICATOR_SCRL = 59139,
};

} // namespace velto
