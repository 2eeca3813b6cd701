#include "res/Strings.h"

#include <iterator>
#include <unordered_map>
#include <utility>

#include <wx/defs.h>

#include "codec/TextFormat.h"
#include "res/BuildInfo.h"
#include "res/CommandIds.h"

namespace velto {
namespace {

// PLACEHOLDERS: the project has no public home page or address yet. These two
// reserved example domains stand in for them until it has; the about box shows and
// opens whatever is written here.
constexpr const char kHomePageUrl[] = "https://velto.example.org/";
constexpr const char kMailUrl[] = "mailto:velto@example.org";

// The about box names the system whose memory it reports.
#ifdef __WINDOWS__
constexpr const char kMemoryLabel[] = "Windowsが使用できる物理メモリ:";
#else
constexpr const char kMemoryLabel[] = "システムが使用できる物理メモリ:";
#endif

// A command's string is its status-bar prompt, then "\n" and a short name. The
// standard commands are keyed by the wx ids the menus use, so that LoadPrompt takes
// the same id as the menu item.
constexpr std::pair<int, const char*> kStrings[] = {
    // File menu
    {wxID_NEW, "新規にファイルを作成\n新規ファイル"},
    {wxID_OPEN, "既存のファイルを開く\n開く"},
    {wxID_SAVE, "作業中のファイルを保存\n保存"},
    {wxID_SAVEAS, "作業中のファイルに名前を付けて保存\n名前をつけて保存"},
    {wxID_PRINT_SETUP, "プリンタ/印刷設定の変更\nプリンタの設定"},
    {wxID_PRINT, "作業中のファイルを印刷\n印刷"},
    {wxID_PREVIEW, "印刷イメージを表示\n印刷プレビュー"},
    {ID_RECENT_FILES, "指定のファイルを開く"},
    {wxID_FILE1, "指定のファイルを開く"},
    {wxID_FILE2, "指定のファイルを開く"},
    {wxID_FILE3, "指定のファイルを開く"},
    {wxID_FILE4, "指定のファイルを開く"},
    {wxID_FILE5, "指定のファイルを開く"},
    {wxID_FILE6, "指定のファイルを開く"},
    {wxID_FILE7, "指定のファイルを開く"},
    {wxID_FILE8, "指定のファイルを開く"},
    {wxID_FILE9, "指定のファイルを開く"},
    {wxID_EXIT, "アプリケーションを終了し、ファイルの保存を指示\n終了"},

    // Edit menu (the date-and-time command has no prompt)
    {wxID_UNDO, "直前に行った動作を元に戻す\n元に戻す"},
    {wxID_REDO, "元に戻した動作をやり直す\nやり直し"},
    {wxID_CUT, "選択範囲を切り取ってクリップボードに保存\n切り取り"},
    {wxID_COPY, "選択範囲をコピーしてクリップボードに保存\nコピ-"},
    {wxID_PASTE, "クリップボードの内容を貼り付け\n貼り付け"},
    {wxID_DELETE, "選択範囲を消去\n消去"},
    {wxID_SELECTALL, "ファイル全体を選択\nすべて選択"},

    // Search menu and its conversions (narrowing letters and digits has no prompt)
    {wxID_FIND, "指定した文字列の検索\n検索"},
    {ID_FIND_NEXT, "検索を続ける\n次を検索"},
    {wxID_REPLACE, "指定した文字列を他の文字列で置換\n置換"},
    {ID_CONVERT_KANA, "編集中のﾃｷｽﾄ内の半角ｶﾅを全角カナに変換する\n半角ｶﾅを全角に"},
    {ID_CONVERT_WIDEN_ALNUM, "半角英数文字を全角英数文字に変換\n半角英数文字を全角に"},
    {ID_CONVERT_TAG_UPPER, "<>で囲まれた文字列を大文字に統一する\n<>内を大文字に統一"},
    {ID_CONVERT_TAG_LOWER, "<>で囲まれた文字列を小文字に統一する\n<>内を小文字に統一"},
    {ID_GOTO_LINE, "指定した行にジャンプ\nジャンプ"},

    // Format menu
    {ID_WORD_WRAP, "右端で折り返す\n右端で折り返す"},
    {ID_FONT, "フォントを選択する\nフォント選択"},
    {ID_BACK_COLOR, "背景の色を変更する\n背景色変更"},
    {ID_RESET_APPEARANCE, "フォントと背景をシステムのデフォルトに戻す\nフォントと背景をリセット"},
    {ID_TIME_STYLE_1, "時刻挿入フォーマットを“時:分 年/月/日”にする\n\"時:分 年/月/日\"形式に設定"},
    {ID_TIME_STYLE_2, "時刻挿入フォーマットを“年/月/日 時:分”にする\n\"年/月/日 時:分\"形式に設定"},
    {ID_TIME_STYLE_3, "時刻挿入フォーマットを“年/月/日”にする\n\"年/月/日\"形式に設定"},

    // Help menu
    {ID_SHOW_HELP, "ヘルプを表示\nヘルプ"},
    {ID_TOGGLE_STATUS_BAR, "ステータス バーの表示/非表示\nステータス バーの表示/非表示"},
    {ID_TOPMOST, "常に一番手前に位置させる\n前面表示"},
    {ID_START_CALCULATOR, "電卓を起動する"},
    {ID_VIEW_IN_BROWSER, "編集しているファイルをブラウザで表示"},
    {wxID_ABOUT, "プログラムの情報を表示\nバージョン情報"},

    // The window's system commands and leaving print preview
    {IDS_WINDOW_SIZE, "ウィンドウのサイズを変更"},
    {IDS_WINDOW_MOVE, "ウィンドウの位置を変更"},
    {IDS_WINDOW_MINIMIZE, "ウィンドウをアイコン化する"},
    {IDS_WINDOW_MAXIMIZE, "ウィンドウを最大表示にする"},
    {IDS_WINDOW_CLOSE, "作業中のウィンドウを閉じ、変更したファイルの保存を指示"},
    {IDS_WINDOW_RESTORE, "ウィンドウを通常のサイズに戻す"},
    {IDS_WINDOW_TASK_LIST, "アプリケーションの切り替え"},
    {IDS_PREVIEW_CLOSE, "印刷プレビュー モードを閉じる\nプレビューのキャンセル"},

    // Messages
    {IDS_BAD_LINE_BREAK, kBadLineBreakText},
    {IDS_SEARCH_END, "最後まで検索しました。"},
    {IDS_DROP_ONE_FILE, "ドロップできるファイルは1つだけです。"},
#ifdef __WINDOWS__
    {IDS_CALC_FAILED, "電卓(calc.exe)の起動に失敗しました。"},
#else
    // The desktops' calculators that the program looks for (platform/Shell.cpp).
    {IDS_CALC_FAILED, "電卓(gnome-calculator など)の起動に失敗しました。"},
#endif
    {IDS_EDIT_READ_FAILED, "エディットコントロールからの読み込みに失敗しました(Windowsバグ)。"},
    {IDS_NUL_FOUND, kNulFoundText},
    {IDS_SAVE_BEFORE_BROWSER, "ファイルが更新されています。\nブラウザで表示する前に上書き保存してよろしいですか？"},
    {IDS_SAME_COLOR, "文字と背景が同じ色です。"},
    {IDS_PREVIEW_NO_PRINTER,
     "プリンタが見つからないため、印刷プレビューを表示できません。\nプリンタを追加してから、もう一度実行してください"
     "。"},
    {IDS_TEXT_LIMIT, "テキストの長さが上限を超えるため、挿入できません。"},
    {IDS_CANNOT_OPEN_FILE, "ファイルを開けません"},
    {IDS_CANNOT_READ_FILE, "ファイルを読み込めません"},
    {IDS_UNEXPECTED_END, "ファイルの終わりに予期せず達しました: %s"},
    {IDS_CANNOT_SAVE_FILE, "ファイルを保存できません"},
    {IDS_NOT_REGULAR_FILE, "%s: %s\n通常のファイルではありません(FIFO、デバイスまたはソケット)。"},
    {IDS_BACKUP_KEPT, "\n元の内容は %s に残っています。"},
    {IDS_LINK_NOT_FOLLOWED,
     "シンボリックリンク %s はたどりません。だれでも書き込めるフォルダーにあり、フォルダーの所有者で"
     "も自分でもないユーザーが作ったリンクです。"},
    {IDS_FILE_LEFT_BEHIND, "\n%s を削除できませんでした。"},
    {IDS_SAVED_BUT_LEFT_BEHIND, "ファイルは保存しましたが、%s を削除できませんでした。\n%s"},
    {IDS_SETTINGS_NOT_SAVED,
     "設定ファイルに書き込めないため、設定を保存できませんでした。\nこの実行中に変えた設定は、次に起動したときには元に"
     "戻ります。"},
    {IDS_SETTINGS_FOREIGN,
     "設定ファイルまたはそのフォルダーがほかのユーザーのものか、ほかのユーザーも書き込めるため、使いません。\n既定の設"
     "定で"
     "起動します。この実行中に変えた設定は保存されません。"},
    {IDS_SETTINGS_NOT_REGULAR,
     "設定ファイルが通常のファイルではない(FIFO、デバイスまたはソケット)"
     "ため、読み込みません。\n既定の設定で起動します。"
     "この実行中に変えた設定は保存されません。"},
    {IDS_SETTINGS_TOO_LARGE,
     "設定ファイルが大きすぎる(1 MiB を超える)ため、読み込まずにそのまま残します。\n既定の設定で"
     "起動します。この実行中に変えた設定は保存されません。"},
    {IDS_FILE_TOO_LARGE, "ファイルが大きすぎて開けません。"},
    {IDS_LOADING_FILE, "%s を読み込んでいます..."},
    {IDS_SAVING_FILE, "%s を保存しています..."},
    {IDS_CHANGED_DURING_LOAD, "読み込み中にファイルが変更されました。読み込みを中止します: %s"},
    {IDS_FILE_SIZE_AND_LIMIT, "ファイルのサイズ: %s バイト、編集できるサイズの上限: %s バイト"},
    {IDS_ASK_TO_SAVE, "%s への変更を保存しますか?"},
    {IDS_OUT_OF_MEMORY, "メモリが不足しています。"},
    {IDS_PARSE_INT_RANGE, "%u から %u までの整数を入力してください。"},
    {IDS_PARSE_UINT, "正の整数を入力してください。"},

    // Application, document and file types
    {IDS_APP_TITLE, "Velto"},
    {IDS_DOC_STRINGS, "Velto\n\nText Document\nテキスト文書(*.txt)\n.txt\nVelto.Document\nVelto Document"},
    {IDS_FILE_TYPES, "テキスト文書(*.txt)\n.txt\nHTML文書(*.htm/html)\n.htm*\nCGIプログラム(*.cgi)\n.cgi\n"},
    {IDS_ALL_FILES, "すべてのファイル (*.*)"},
    {IDS_OPEN_TITLE, "開く"},
    {IDS_SAVE_AS_TITLE, "名前を付けて保存"},

    // Status bar: the idle text, the pane texts and the texts that size the panes
    {IDS_READY, "レディ"},
    {IDS_HELP_TITLE, "ヘルプ (Velto)"},
    {IDS_LINE_COLUMN, "%05d行、%05d列\u3000\u3000\u3000"},
    {IDS_KANJI_MODE, "**KANJI MODE**"},
    {IDS_FORMAT_UNIX, "UNIX(EUC/LF)"},
    {IDS_FORMAT_WINDOWS, "WIN(SJIS/CRLF)"},
    {IDS_FORMAT_MAC, "MAC(SJIS/CR)"},
    {IDS_FORMAT_NETWORK, "NET(JIS/CRLF)"},
    {IDS_FORMAT_UTF8, "UTF-8%s(%s)"},
    {IDS_INDICATOR_KANA, "ｶﾅ"},
    {IDS_INDICATOR_CAPS, "CAP"},
    {IDS_INDICATOR_NUM, "NUM"},
    {IDS_INDICATOR_SCRL, "SCRL"},
    {IDS_WORD_WRAP_MODE, "WordWrap Mode"},

    // About box: formats, links and labels
    {IDS_MEMORY_FORMAT, "%.3f MB"},
    {IDS_EDIT_SIZE_FORMAT, "%6d KB）"},
    {IDS_HOME_PAGE, kHomePageUrl},
    {IDS_MAIL_LINK, kMailUrl},
    {IDS_ABOUT_TITLE, "Veltoのバージョン情報"},
    {IDS_ABOUT_NAME, "Velto (Velto)"},
    {IDS_ABOUT_VERSION, "Version " VELTO_VERSION},
    // The holder follows the label: the author's name, which is the e-mail link.
    {IDS_ABOUT_COPYRIGHT, "Copyright (C) 2026"},
    {IDS_ABOUT_AUTHOR, "Orvik"},
    {IDS_ABOUT_URL, "URL"},
    {IDS_ABOUT_MEMORY_LABEL, kMemoryLabel},
    {IDS_ABOUT_MEMORY, "XX.XXX MB"},
    {IDS_ABOUT_EDIT_SIZE_LABEL, "（編集可能なサイズ"},
    {IDS_ABOUT_EDIT_SIZE, "XXXXXX KB）"},

    // Dialog labels
    {IDS_OK, "OK"},
    {IDS_CANCEL, "キャンセル(&C)"},
    {IDS_FIND_NEXT_BUTTON, "次を検索(&F)"},
    {IDS_REPLACE_BUTTON, "置換(&R)"},
    {IDS_REPLACE_ALL_BUTTON, "すべて置換(&A)"},
    {IDS_FILEDLG_CODE_GROUP, "漢字コード"},
    {IDS_FILEDLG_WINDOWS, "Windows(SJIS/CR+LF)"},
    {IDS_FILEDLG_UNIX, "Unix(EUC/LF)"},
    {IDS_FILEDLG_NETWORK, "Network(JIS/CR+LF)"},
    {IDS_FILEDLG_MAC, "Mac(SJIS/CR)"},
    {IDS_FILEDLG_UTF8, "UTF-8"},
    {IDS_FILEDLG_DETECT, "自動判別"},
    {IDS_FILEDLG_ALLOW_MAC, "MAC形式の保存をサポートする"},
    {IDS_FILEDLG_OVERWRITE, "%s は既に存在します。\n上書きしますか?"},
    {IDS_GOTO_TITLE, "指定行に移動"},
    {IDS_GOTO_LABEL, "行番号"},
    {IDS_ACCESSIBLE_TEXT, "本文"},

    // Characters that a load or a save cannot carry over, and UTF-8 files
    {IDS_GETA_ON_LOAD,
     "このファイルには Velto で扱えない文字が %lld 文字あり、〓 に置き換えて読み込みました（最初は %lld 行目）。\n"
     "上書き保存すると、元の文字は失われます。"},
    {IDS_GETA_ON_SAVE,
     "%s 形式では保存できない文字が %lld 文字あります（最初は %lld 行目、文字: %s）。\n"
     "このまま保存すると、これらの文字は 〓 などに置き換わり、元に戻せません。\n保存しますか？"},
    {IDS_LOOKS_LIKE_UTF8,
     "このファイルは UTF-8 のようです。\n%s として読み込んだため、文字化けして表示されています。\n"
     "元のバイト（改行を除く）を保てるのは、%s 形式のまま保存したときだけです。"},

    // Notices in the status bar
    {IDS_REPLACED_COUNT, "%lld 個の文字列を置換しました。"},
    {IDS_GETA_ON_INPUT, "表せない文字 %lld 個を 〓 にしました。"},
    {IDS_LONG_LINE_SHOWN_IN_PART, "とても長い行は、カーソルの前後だけを表示しています（行の内容はそのままです）。"},

    // The file on disk
    {IDS_READ_ONLY_SAVE,
     "%s は読み取り専用のため、上書き保存できません。\n"
     "[名前を付けて保存] で別の名前を付けて保存してください。"},
    {IDS_READ_ONLY_TITLE, "[読み取り専用]"},
    {IDS_CHANGED_BEFORE_SAVE, "%s は他のプログラムによって変更されています。上書きしますか?"},
    {IDS_CHANGED_RELOAD,
     "%s は他のプログラムによって変更されています。\n"
     "読み込み直しますか?"},
    {IDS_RELOAD_LOSES_EDITS, "読み込み直すと、保存していない変更は失われます。"},
    {IDS_DELETED_ON_DISK,
     "%s は他のプログラムによって削除されています。\n"
     "編集中のテキストは保存するまでファイルに書き込まれません。"},
};

// Command and string ids share one space; two texts under one id would hide one of them.
constexpr bool idsAreUnique() {
    for (auto a = std::begin(kStrings); a != std::end(kStrings); ++a)
        for (auto b = a + 1; b != std::end(kStrings); ++b)
            if (a->first == b->first)
                return false;
    return true;
}
static_assert(idsAreUnique(), "two strings share an id");

const std::unordered_map<int, const char*>& table() {
    static const std::unordered_map<int, const char*> strings(std::begin(kStrings), std::end(kStrings));
    return strings;
}

} // namespace

wxString LoadString(int id) {
    const auto found = table().find(id);
    return found == table().end() ? wxString() : wxString::FromUTF8(found->second);
}

wxString LoadPrompt(int id) { return LoadString(id).BeforeFirst('\n'); }

} // namespace velto
