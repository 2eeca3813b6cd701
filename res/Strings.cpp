#include "res/Strings.h"

#include <unordered_map>

#include "res/CommandIds.h"

namespace velto {
namespace {

const std::unordered_map<int, const char*>& table() {
    static const std::unordered_map<int, const char*> strings = {
        {IDS_BAD_LINE_BREAK, "不正な改行コードを自動変換します。"},
        {IDS_NUL_FOUND, "テキスト中にNULL文字が含まれています！\nこの文字はVeltoで強制的に削除されます。"},
        {IDS_APP_TITLE, "Velto"},
    };
    return strings;
}

} // namespace

wxString LoadString(int id) {
    const auto found = table().find(id);
    return found == table().end() ? wxString() : wxString::FromUTF8(found->second);
}

wxString LoadPrompt(int id) { return LoadString(id).BeforeFirst('\n'); }

} // namespace velto
