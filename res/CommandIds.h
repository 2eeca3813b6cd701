#pragma once
// Command and string ids. Standard commands use wx's ids; the rest are ours. One id
// names a command, its menu item and its prompt in the string table, so command ids
// and string ids share one space and must not meet. wx takes menu ids only below
// 0x7FFF, so our commands live at 30000 and up. ID_TIME_STYLE_1..3 and the five
// conversions from ID_CONVERT_KANA to ID_CONVERT_TAG_LOWER stay consecutive: the
// view handles each group as one range.
#include <wx/defs.h>

namespace velto {

enum CommandId : int {
    ID_FIND_NEXT = 30005,
    ID_WORD_WRAP = 30007,
    ID_GOTO_LINE = 30008,
    ID_CONVERT_KANA = 30009,
    ID_CONVERT_NARROW_ALNUM = 30010,
    ID_CONVERT_WIDEN_ALNUM = 30011,
    ID_CONVERT_TAG_UPPER = 30012,
    ID_CONVERT_TAG_LOWER = 30013,
    ID_TOPMOST = 30014,
    ID_START_CALCULATOR = 30015,
    ID_VIEW_IN_BROWSER = 30016,
    ID_BACK_COLOR = 30029,
    ID_FONT = 30032,
    ID_RESET_APPEARANCE = 30033,
    ID_TIME_STYLE_1 = 30035,
    ID_TIME_STYLE_2 = 30036,
    ID_TIME_STYLE_3 = 30037,
    ID_DATE_TIME = 30038,
    ID_SHOW_HELP = 30039, // the help page (a standard help id would pull in wx's help system)
    ID_PRINT_DIRECT = 30040,
    ID_TOGGLE_STATUS_BAR = 30100,
    ID_NEXT_PANE = 30101, // bound to F6 and Shift+F6; nothing handles them
    ID_PREV_PANE = 30102,
    ID_RECENT_FILES = 30103, // the grayed place-holder of the recent-file list in the File menu
    // Menu items of standard commands that must not carry the toolkit's stock keys
    // (res/Menus.h): Cut, Copy and Paste in the context menu.
    ID_MENU_CUT = 30106,
    ID_MENU_COPY = 30107,
    ID_MENU_PASTE = 30108,
    ID_EDIT_CONTROL = 1,
};

// String ids of messages and status texts.
enum StringId : int {
    IDS_BAD_LINE_BREAK = 10003, // kBadLineBreakText (codec/TextFormat.h)
    IDS_CALC_FAILED = 10006, // the calculator did not start (the text names the platform's)
    IDS_EDIT_READ_FAILED = 10007, // "エディットコントロールからの読み込みに失敗しました(Windowsバグ)。"
    IDS_NUL_FOUND = 10009, // kNulFoundText (codec/TextFormat.h)
    IDS_SAVE_BEFORE_BROWSER = 10101, // "ファイルが更新されています。..."
    IDS_SAME_COLOR = 10102, // "文字と背景が同じ色です。"
    IDS_PREVIEW_NO_PRINTER = 10104, // print preview refused: no printer to lay the pages out on
    IDS_TEXT_LIMIT = 10103, // an insertion refused because the text would pass its limit
    IDS_SETTINGS_NOT_SAVED = 10110, // "設定を保存できませんでした。..."
    // A settings file not used at all: the run starts with the defaults.
    IDS_SETTINGS_FOREIGN = 10111, // another user's, or others may write it or its folder
    IDS_SETTINGS_NOT_REGULAR = 10112, // a FIFO, a device or a socket in its place
    IDS_SETTINGS_TOO_LARGE = 10113, // over the size a settings file may have
    // What a read or a save of a file met, before the file's name and the system's reason.
    IDS_CANNOT_OPEN_FILE = 10300, // "ファイルを開けません"
    IDS_CANNOT_READ_FILE = 10301, // "ファイルを読み込めません"
    IDS_UNEXPECTED_END = 10302, // the file ended before its size was read
    IDS_CANNOT_SAVE_FILE = 10303, // "ファイルを保存できません"
    IDS_NOT_REGULAR_FILE = 10304, // a save refused for a FIFO, device or socket
    IDS_BACKUP_KEPT = 10305, // where a failed save left the old contents
    IDS_LINK_NOT_FOLLOWED = 10306, // a symbolic link planted by another user in a shared folder
    IDS_FILE_LEFT_BEHIND = 10307, // a backup or temporary file that could not be removed
    IDS_SAVED_BUT_LEFT_BEHIND = 10308, // the file is saved, but its backup could not be removed
    IDS_FILE_TOO_LARGE = 0xF105, // a file, or a text after an edit, too large for the control
    IDS_LOADING_FILE = 10321, // the progress dialog's text while a large file loads ("%s": its name)
    IDS_SAVING_FILE = 10323, // the same while a large file is saved
    IDS_CHANGED_DURING_LOAD = 10322, // another program shortened or changed the file while it loaded
    IDS_FILE_SIZE_AND_LIMIT = 10320, // the detail of a refused file: its size and the limit, in bytes
    IDS_ASK_TO_SAVE = 0xF103, // the question before a modified document is closed or replaced
    IDS_OUT_OF_MEMORY = 0xF10C, // an allocation that failed
    IDS_PARSE_INT_RANGE = 0xF112, // a number field's entry outside its range
    IDS_PARSE_UINT = 0xF117, // a number field's entry that is no number
    IDS_APP_TITLE = 57344, // "Velto"
    IDS_READY = 57345, // "レディ"
    IDS_LINE_COLUMN = 59144, // "%05d行、%05d列　　　"
    IDS_KANJI_MODE = 59145, // "**KANJI MODE**"
    IDS_FORMAT_UNIX = 59146,
    IDS_FORMAT_WINDOWS = 59147,
    IDS_FORMAT_MAC = 59151,
    IDS_FORMAT_NETWORK = 59152,
    IDS_FORMAT_UTF8 = 59160, // "UTF-8%s(%s)": " BOM" or nothing, then "CRLF" or "LF"
    IDS_INDICATOR_KANA = 59142,
    IDS_INDICATOR_CAPS = 59137,
    IDS_INDICATOR_NUM = 59138,
    IDS_INDICATOR_SCRL = 59139,

    IDS_DOC_STRINGS = 128, // the document template's strings, "\n"-separated
    IDS_FILE_TYPES = 1001, // description and pattern of each file type, one a line
    IDS_SEARCH_END = 10004, // "最後まで検索しました。"
    IDS_DROP_ONE_FILE = 10005, // "ドロップできるファイルは1つだけです。"
    IDS_HOME_PAGE = 11001, // the about box's home-page link
    IDS_MAIL_LINK = 11002, // the about box's e-mail link ("mailto:...")
    IDS_HELP_TITLE = 57346, // "ヘルプ (Velto)"
    IDS_MEMORY_FORMAT = 59148, // "%.3f MB"
    IDS_EDIT_SIZE_FORMAT = 59150, // "%6d KB）"
    IDS_OPEN_TITLE = 61440, // "開く", the title of the Open dialog
    IDS_SAVE_AS_TITLE = 61441, // "名前を付けて保存", the title of the save dialog
    IDS_ALL_FILES = 61442, // the all-files type of the file dialogs

    // Prompts of the window's system commands and of leaving print preview.
    IDS_WINDOW_SIZE = 61184,
    IDS_WINDOW_MOVE = 61185,
    IDS_WINDOW_MINIMIZE = 61186,
    IDS_WINDOW_MAXIMIZE = 61187,
    IDS_WINDOW_CLOSE = 61190,
    IDS_WINDOW_RESTORE = 61202,
    IDS_WINDOW_TASK_LIST = 61203,
    IDS_PREVIEW_CLOSE = 61445,

    // Texts that have no number of their own elsewhere: the word-wrap pane text and
    // the labels of the dialogs, kept here so that every visible text is in one table.
    IDS_WORD_WRAP_MODE = 20000, // "WordWrap Mode"
    IDS_OK = 20001, // "OK"
    IDS_CANCEL = 20002, // "キャンセル(&C)"
    // The buttons of the find and replace dialog (the toolkit's catalogue has no
    // Japanese for its find button, and writes its two replace buttons differently).
    IDS_FIND_NEXT_BUTTON = 20003,
    IDS_REPLACE_BUTTON = 20004,
    IDS_REPLACE_ALL_BUTTON = 20005,

    // The format choice below the file dialog.
    IDS_FILEDLG_CODE_GROUP = 20100, // "漢字コード"
    IDS_FILEDLG_WINDOWS = 20101,
    IDS_FILEDLG_UNIX = 20102,
    IDS_FILEDLG_NETWORK = 20103,
    IDS_FILEDLG_MAC = 20104,
    IDS_FILEDLG_ALLOW_MAC = 20105, // "MAC形式の保存をサポートする"
    IDS_FILEDLG_OVERWRITE = 20106, // asked when the default extension names a file that exists
    IDS_FILEDLG_UTF8 = 20107,
    IDS_FILEDLG_DETECT = 20108, // "自動判別", the Open dialog's first choice

    // The go-to-line dialog.
    IDS_GOTO_TITLE = 20200, // "指定行に移動"
    IDS_GOTO_LABEL = 20201, // "行番号"

    // The about box.
    IDS_ABOUT_TITLE = 20300, // "Veltoのバージョン情報"
    IDS_ABOUT_NAME = 20301, // "Velto (Velto)"
    IDS_ABOUT_VERSION = 20302,
    IDS_ABOUT_COPYRIGHT = 20303,
    IDS_ABOUT_AUTHOR = 20304, // the text of the e-mail link
    IDS_ABOUT_URL = 20305, // "URL", replaced by the home page when the box opens
    IDS_ABOUT_MEMORY_LABEL = 20306, // "Windowsが使用できる物理メモリ:"
    IDS_ABOUT_MEMORY = 20307, // "XX.XXX MB"
    IDS_ABOUT_EDIT_SIZE_LABEL = 20308, // "（編集可能なサイズ"
    IDS_ABOUT_EDIT_SIZE = 20309, // "XXXXXX KB）"

    // Characters that a load or a save cannot carry over, and UTF-8 files.
    IDS_GETA_ON_LOAD = 10200, // count and first line of the characters read as 〓
    IDS_GETA_ON_SAVE = 10201, // the question before a save writes characters as 〓
    IDS_LOOKS_LIKE_UTF8 = 10202, // "このファイルは UTF-8 のようです。..."

    // Notices in the status bar.
    IDS_REPLACED_COUNT = 10310, // how many matches a replace all replaced
    IDS_GETA_ON_INPUT = 10311, // typed, pasted or dropped characters that became 〓
    IDS_LONG_LINE_SHOWN_IN_PART = 10318, // a very long line is drawn only around the caret

    // The file on disk: its write permission and changes made to it by others.
    IDS_READ_ONLY_SAVE = 10312, // a save over a file its user may not write, refused
    IDS_READ_ONLY_TITLE = 10313, // "[読み取り専用]" after the title's name
    IDS_CHANGED_BEFORE_SAVE = 10314, // "…は他のプログラムによって変更されています。上書きしますか?"
    IDS_CHANGED_RELOAD = 10315, // the offer to read a file changed on disk again
    IDS_DELETED_ON_DISK = 10316, // the file was deleted by another program
    IDS_RELOAD_LOSES_EDITS = 10317, // added to the offer when the text has unsaved changes

    // What assistive technologies call the editing area.
    IDS_ACCESSIBLE_TEXT = 20400, // "本文"
};

} // namespace velto
