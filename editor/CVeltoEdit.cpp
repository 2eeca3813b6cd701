#include "editor/CVeltoEdit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "editor/CompositionView.h"
#include "editor/WorkingTextIndex.h"
#include "platform/Modal.h"
#include "platform/Settings.h"
#include "res/Menus.h"
#include "platform/SjisBridge.h"
#include "platform/TimeStamp.h"
#include "res/CommandIds.h"

namespace velto {
namespace {

// Scintilla's SCI_SETSEL: anchor and caret in one step (wx's SetSelection sets
// them one after the other and may select the wrong way round).
constexpr int kSciSetSel = 2160;

// Pieces of the index: whole texts are cut every kPieceWork working bytes, edited
// regions every kPieceUtf8 bytes of UTF-8, so no conversion walks more than a few
// kilobytes.
constexpr std::size_t kPieceWork = 1024;
constexpr std::size_t kPieceUtf8 = 2048;
// SetText converts and appends this many working bytes at a time.
constexpr std::size_t kSetTextChunk = 1 << 20;

constexpr std::ptrdiff_t kControlDefaultLimit = 65536;
constexpr int kDefaultFontHeight = -16;
constexpr std::size_t kMaxFaceNameBytes = 31;
constexpr char kDefaultTimeStyle[] = "%H:%M %Y/%m/%d";

wxColour colourOf(unsigned int value) {
    wxColour colour;
    colour.SetRGB(value & 0x00FFFFFF);
    return colour;
}

unsigned int systemColour(wxSystemColour which) { return wxSystemSettings::GetColour(which).GetRGB() & 0x00FFFFFF; }

// The longest prefix of utf8 whose working text is at most `room` bytes.
std::size_t utf8PrefixWithin(std::string_view utf8, std::size_t room) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    std::size_t i = 0, work = 0;
    while (i < utf8.size()) {
        const Utf8Unit unit = ReadUtf8Unit(p + i, utf8.size() - i);
        if (work + unit.work > room)
            break;
        work += unit.work;
        i += unit.utf8;
    }
    return i;
}

// A face name of at most 31 bytes, cut before a character that would not fit.
std::string faceNameBytes(const wxString& faceName) {
    std::string utf8 = faceName.utf8_string();
    if (utf8.size() <= kMaxFaceNameBytes)
        return utf8;
    std::size_t cut = kMaxFaceNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80)
        --cut;
    return utf8.substr(0, cut);
}

wxFont makeFont(const LogFont& lf) {
    // A negative height is the characters' own height in pixels; the toolkit's pixel
    // size would be the whole cell, so it goes in as points at the screen's resolution.
    // A positive height is the cell's.
    const int height = lf.lfHeight != 0 ? lf.lfHeight : kDefaultFontHeight;
    const double dpi = std::max(1, wxGetDisplayPPI().GetHeight());
    wxFontInfo info = height < 0 ? wxFontInfo(-height * 72.0 / dpi) : wxFontInfo(wxSize(0, height));
    info.Family(wxFONTFAMILY_TELETYPE)
        .Italic(lf.lfItalic != 0)
        .Underlined(lf.lfUnderline != 0)
        .Strikethrough(lf.lfStrikeOut != 0);
    if (lf.lfFaceName[0] != '\0')
        info.FaceName(wxString::FromUTF8(lf.lfFaceName));
    wxFont font(info);
    if (lf.lfWeight > 0)
        font.SetNumericWeight(std::clamp(lf.lfWeight, 1, 1000));
    return font;
}

} // namespace

CVeltoEdit::CVeltoEdit() : m_index(std::make_unique<WorkingTextIndex>()) {
    Bind(wxEVT_RIGHT_UP, &CVeltoEdit::OnRButtonUp, this);
    Bind(wxEVT_CONTEXT_MENU, &CVeltoEdit::OnContextMenu, this);
    Bind(wxEVT_STC_MODIFIED, &CVeltoEdit::OnModified, this);
}

CVeltoEdit::~CVeltoEdit() = default;

bool CVeltoEdit::Create(wxWindow* parent, wxWindowID id) {
    if (!wxStyledTextCtrl::Create(parent, id, wxDefaultPosition, wxDefaultSize, 0))
        return false;

    // A plain-text surface: no margins, CR LF typed and pasted, no popup of its own.
    SetCodePage(wxSTC_CP_UTF8);
    SetEOLMode(wxSTC_EOL_CRLF);
    SetPasteConvertEndings(true);
    UsePopUp(wxSTC_POPUP_NEVER);
    for (int margin = 0; margin < 5; ++margin)
        SetMarginWidth(margin, 0);
    SetScrollWidth(1);
    SetScrollWidthTracking(true);
    SetModEventMask(wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT | wxSTC_MOD_INSERTCHECK);
    for (const PrivateRepresentation& rep : PrivateRepresentations())
        SetRepresentation(wxString::FromUTF8(rep.utf8), wxString::FromUTF8(rep.shown));

    int limit = GetSettingInt("LimitText", 0);
    if (limit == 0) {
        WriteSettingInt("LimitText", static_cast<int>(kDefaultLimit));
        limit = static_cast<int>(kDefaultLimit);
    }
    // Read as unsigned: a stored 0x80000000 and above is a limit beyond the bound.
    const auto stored = static_cast<std::uint32_t>(limit);
    LimitText(stored > static_cast<std::uint32_t>(kMaxLimit) ? kMaxLimit : static_cast<std::ptrdiff_t>(stored));

    ApplyFontSettings(GetSettingInt("FontSize", 0), GetSettingInt("FontWeight", 0), GetSettingInt("FontStyle", 0),
                      GetSettingString("FontName", wxString()));

    const auto backStored = static_cast<unsigned int>(GetSettingInt("BackColor", 0));
    const unsigned int back = backStored == 0 ? systemColour(wxSYS_COLOUR_WINDOW) : DecodeColor(backStored);
    m_crText = kNoColor;
    SetBackColor(back);

    const auto textStored = static_cast<unsigned int>(GetSettingInt("FontColor", 0));
    const unsigned int text = textStored == 0 ? systemColour(wxSYS_COLOUR_WINDOWTEXT) : DecodeColor(textStored);
    SetFontColor(text);

    m_strTimeStyle = GetSettingString("TimeStyle", wxString::FromUTF8(kDefaultTimeStyle));
    m_composition = std::make_unique<CompositionView>(*this);
    return true;
}

// --- whole text -------------------------------------------------------------

bool CVeltoEdit::SetText(std::string_view text) {
    const int mask = GetModEventMask();
    // Our own conversion builds the index; the control need not tell us (nor copy
    // every inserted byte into an event).
    SetModEventMask(0);
    m_internalEdit = true;
    SetUndoCollection(false);
    ClearAll();
    m_index->Clear();

    const std::size_t total = Utf8LengthOfSjis(text);
    if (total > static_cast<std::size_t>(INT32_MAX - 1)) {
        SetUndoCollection(true);
        m_internalEdit = false;
        SetModEventMask(mask);
        return false;
    }
    Allocate(static_cast<int>(total) + 1);

    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::vector<char> buffer(3 * (kSetTextChunk + kPieceWork + 2));
    std::size_t pos = 0;
    while (pos < n) {
        const std::size_t chunkStart = pos;
        std::size_t out = 0;
        while (pos < n && pos - chunkStart < kSetTextChunk) {
            std::size_t length = 0;
            const std::size_t used = ConvertSjisToUtf8(in + pos, n - pos, kPieceWork, buffer.data() + out, &length);
            m_index->Append({static_cast<std::uint32_t>(length), static_cast<std::uint32_t>(used)});
            pos += used;
            out += length;
        }
        AppendTextRaw(buffer.data(), static_cast<int>(out));
    }

    EmptyUndoBuffer();
    SetUndoCollection(true);
    SetSavePoint();
    m_forcedModified = false;
    m_internalEdit = false;
    SetModEventMask(mask);
    GotoPos(0);
    return true;
}

std::ptrdiff_t CVeltoEdit::GetText(char* buffer, std::ptrdiff_t size) const {
    if (!buffer || size <= 0)
        return 0;
    const auto length = static_cast<std::size_t>(m_index->TotalUtf8());
    std::size_t written = 0;
    if (length > 0) {
        const char* utf8 = GetCharacterPointer();
        written = Utf8ToSjis(std::string_view(utf8, length), buffer, static_cast<std::size_t>(size - 1));
    }
    buffer[written] = '\0';
    return static_cast<std::ptrdiff_t>(written);
}

std::string CVeltoEdit::GetText() const {
    std::string text(static_cast<std::size_t>(m_index->TotalWork()), '\0');
    const std::ptrdiff_t got = GetText(text.data(), static_cast<std::ptrdiff_t>(text.size()) + 1);
    text.resize(static_cast<std::size_t>(got));
    return text;
}

std::ptrdiff_t CVeltoEdit::GetTextLength() const { return m_index->TotalWork(); }

bool CVeltoEdit::ClearText() {
    SetText(std::string_view());
    SetModify(false);
    return true;
}

// --- positions --------------------------------------------------------------

std::ptrdiff_t CVeltoEdit::WorkingFromControl(int pos) const {
    const std::int64_t p = std::clamp<std::int64_t>(pos, 0, m_index->TotalUtf8());
    const WorkingTextIndex::Location at = m_index->FindByUtf8(p);
    if (p <= at.utf8Start)
        return at.workStart;
    if (p >= at.utf8Start + at.piece.utf8)
        return at.workStart + at.piece.work;
    const int length = static_cast<int>(p - at.utf8Start);
    const char* utf8 = GetRangePointer(static_cast<int>(at.utf8Start), length);
    return at.workStart + static_cast<std::ptrdiff_t>(WorkingLength(std::string_view(utf8, length)));
}

int CVeltoEdit::ControlFromWorking(std::ptrdiff_t pos) const {
    const std::int64_t w = std::clamp<std::int64_t>(pos, 0, m_index->TotalWork());
    const WorkingTextIndex::Location at = m_index->FindByWork(w);
    if (w <= at.workStart)
        return static_cast<int>(at.utf8Start);
    if (w >= at.workStart + at.piece.work)
        return static_cast<int>(at.utf8Start + at.piece.utf8);
    const auto* p = reinterpret_cast<const unsigned char*>(
        GetRangePointer(static_cast<int>(at.utf8Start), static_cast<int>(at.piece.utf8)));
    std::size_t i = 0;
    std::int64_t work = at.workStart;
    while (i < at.piece.utf8) {
        const Utf8Unit unit = ReadUtf8Unit(p + i, at.piece.utf8 - i);
        if (work + unit.work > w)
            break;
        work += unit.work;
        i += unit.utf8;
    }
    return static_cast<int>(at.utf8Start + static_cast<std::int64_t>(i));
}

// --- the index, kept from the control's modification events -----------------

void CVeltoEdit::OnModified(wxStyledTextEvent& event) {
    const int type = event.GetModificationType();
    if (type & wxSTC_MOD_INSERTCHECK) {
        if (!m_internalEdit)
            FilterInsertion(event);
        return;
    }
    if (type & wxSTC_MOD_INSERTTEXT)
        IndexInserted(event.GetPosition(), event.GetLength());
    else if (type & wxSTC_MOD_DELETETEXT)
        IndexDeleted(event.GetPosition(), event.GetLength());
    event.Skip();
}

void CVeltoEdit::FilterInsertion(wxStyledTextEvent& event) {
    const std::string inserted = event.GetString().utf8_string();
    std::string holdable;
    bool changed = MakeHoldable(inserted, holdable);
    if (!changed)
        holdable = inserted;
    const std::int64_t room = std::max<std::int64_t>(0, m_limit - m_index->TotalWork());
    const std::size_t keep = utf8PrefixWithin(holdable, static_cast<std::size_t>(room));
    if (keep < holdable.size()) {
        holdable.resize(keep);
        changed = true;
    }
    if (changed)
        ChangeInsertion(static_cast<int>(holdable.size()), wxString::FromUTF8(holdable.data(), holdable.size()));
}

void CVeltoEdit::RescanInto(std::int64_t from, std::int64_t oldTo, std::int64_t newLength) {
    std::vector<WorkingTextIndex::Piece> pieces;
    if (newLength > 0) {
        const auto* p = reinterpret_cast<const unsigned char*>(
            GetRangePointer(static_cast<int>(from), static_cast<int>(newLength)));
        const auto n = static_cast<std::size_t>(newLength);
        WorkingTextIndex::Piece piece;
        for (std::size_t i = 0; i < n;) {
            const Utf8Unit unit = ReadUtf8Unit(p + i, n - i);
            piece.utf8 += unit.utf8;
            piece.work += unit.work;
            i += unit.utf8;
            if (piece.utf8 >= kPieceUtf8) {
                pieces.push_back(piece);
                piece = {};
            }
        }
        if (piece.utf8 > 0)
            pieces.push_back(piece);
    }
    m_index->Replace(from, oldTo, pieces);
}

void CVeltoEdit::IndexInserted(int pos, int length) {
    if (length <= 0)
        return;
    // The inserted bytes and the rest of the piece they went into.
    const WorkingTextIndex::Location at = m_index->FindByUtf8(pos);
    const std::int64_t oldTo = at.utf8Start + at.piece.utf8;
    RescanInto(at.utf8Start, oldTo, oldTo - at.utf8Start + length);
}

void CVeltoEdit::IndexDeleted(int pos, int length) {
    if (length <= 0)
        return;
    // What is left of the pieces the deleted range touched.
    const WorkingTextIndex::Location first = m_index->FindByUtf8(pos);
    const WorkingTextIndex::Location last = m_index->FindByUtf8(static_cast<std::int64_t>(pos) + length - 1);
    const std::int64_t oldTo = last.utf8Start + last.piece.utf8;
    RescanInto(first.utf8Start, oldTo, oldTo - first.utf8Start - length);
}

// --- selection and editing --------------------------------------------------

void CVeltoEdit::GetSel(std::ptrdiff_t& start, std::ptrdiff_t& end) const {
    start = WorkingFromControl(GetSelectionStart());
    end = WorkingFromControl(GetSelectionEnd());
}

void CVeltoEdit::SetSel(std::ptrdiff_t start, std::ptrdiff_t end) {
    const std::ptrdiff_t total = GetTextLength();
    if (end < 0 || end > total)
        end = total;
    if (start < 0)
        start = end;
    start = std::min(start, total);
    SendMsg(kSciSetSel, static_cast<wxUIntPtr>(ControlFromWorking(start)), ControlFromWorking(end));
}

std::string CVeltoEdit::GetSelText() const {
    const int from = GetSelectionStart();
    const int to = GetSelectionEnd();
    if (to <= from)
        return std::string();
    const char* utf8 = GetRangePointer(from, to - from);
    return Utf8ToSjis(std::string_view(utf8, static_cast<std::size_t>(to - from)));
}

void CVeltoEdit::ReplaceSel(std::string_view text, bool canUndo) {
    const int from = GetSelectionStart();
    const int to = GetSelectionEnd();
    const std::ptrdiff_t selected = WorkingFromControl(to) - WorkingFromControl(from);
    const std::ptrdiff_t room = std::max<std::ptrdiff_t>(0, m_limit - (GetTextLength() - selected));

    std::string utf8 = SjisToUtf8(text);
    utf8.resize(utf8PrefixWithin(utf8, static_cast<std::size_t>(room)));

    m_internalEdit = true;
    if (canUndo) {
        BeginUndoAction();
    } else {
        SetUndoCollection(false);
    }
    SetTargetRange(from, to);
    ReplaceTargetRaw(utf8.data(), static_cast<int>(utf8.size()));
    if (canUndo) {
        EndUndoAction();
    } else {
        SetUndoCollection(true);
        EmptyUndoBuffer();
        m_forcedModified = true;
    }
    m_internalEdit = false;
    GotoPos(from + static_cast<int>(utf8.size()));
}

std::ptrdiff_t CVeltoEdit::LineFromChar(std::ptrdiff_t pos) const {
    const int at = pos < 0 ? GetSelectionStart() : ControlFromWorking(pos);
    return LineFromPosition(at);
}

std::ptrdiff_t CVeltoEdit::LineIndex(std::ptrdiff_t line) const {
    if (line == -1)
        line = LineFromPosition(GetCurrentPos());
    if (line < 0 || line >= GetLineCount())
        return -1;
    return WorkingFromControl(PositionFromLine(static_cast<int>(line)));
}

void CVeltoEdit::ScrollCaret() { EnsureCaretVisible(); }

bool CVeltoEdit::GetModify() const { return m_forcedModified || wxStyledTextCtrl::GetModify(); }

void CVeltoEdit::SetModify(bool modified) {
    if (modified) {
        m_forcedModified = true;
    } else {
        m_forcedModified = false;
        SetSavePoint();
    }
}

void CVeltoEdit::LimitText(std::ptrdiff_t limit) {
    if (limit <= 0)
        limit = kControlDefaultLimit;
    m_limit = std::min(limit, kMaxLimit);
}

std::ptrdiff_t CVeltoEdit::FindText(bool matchCase, std::ptrdiff_t minPos, std::ptrdiff_t maxPos, std::string_view what,
                                    std::ptrdiff_t* matchEnd) {
    const std::ptrdiff_t total = GetTextLength();
    if (maxPos < 0 || maxPos > total)
        maxPos = total;
    minPos = std::clamp<std::ptrdiff_t>(minPos, 0, total);
    const std::string utf8 = SjisToUtf8(what);
    if (utf8.empty() || minPos > maxPos)
        return -1;
    int endUtf8 = 0;
    const int found = wxStyledTextCtrl::FindText(ControlFromWorking(minPos), ControlFromWorking(maxPos),
                                                 wxString::FromUTF8(utf8.data(), utf8.size()),
                                                 matchCase ? wxSTC_FIND_MATCHCASE : 0, &endUtf8);
    if (found < 0)
        return -1;
    if (matchEnd)
        *matchEnd = WorkingFromControl(endUtf8);
    return WorkingFromControl(found);
}

std::ptrdiff_t CVeltoEdit::FormatRange(bool render, wxDC& dc, const wxRect& pageRect, std::ptrdiff_t start,
                                       std::ptrdiff_t end) {
    return FormatRange(render, dc, pageRect, pageRect, start, end);
}

std::ptrdiff_t CVeltoEdit::FormatRange(bool render, wxDC& dc, const wxRect& renderRect, const wxRect& pageRect,
                                       std::ptrdiff_t start, std::ptrdiff_t end) {
    const std::ptrdiff_t total = GetTextLength();
    if (end < 0 || end > total)
        end = total;
    const int next = wxStyledTextCtrl::FormatRange(render, ControlFromWorking(start), ControlFromWorking(end), &dc, &dc,
                                                   renderRect, pageRect);
    return WorkingFromControl(next);
}

// --- appearance -------------------------------------------------------------

void CVeltoEdit::ApplyFontSettings(int height, int weight, int styleBits, const wxString& faceName) {
    LogFont lf;
    lf.lfHeight = height != 0 ? height : kDefaultFontHeight;
    lf.lfWeight = weight;
    lf.lfItalic = (styleBits & 1) ? 1 : 0;
    lf.lfUnderline = (styleBits & 2) ? 1 : 0;
    lf.lfStrikeOut = (styleBits & 4) ? 1 : 0;
    lf.lfCharSet = 128;        // Shift_JIS
    lf.lfPitchAndFamily = 1;   // fixed pitch, any family
    const std::string face = faceNameBytes(faceName);
    std::memcpy(lf.lfFaceName, face.data(), face.size());
    lf.lfFaceName[face.size()] = '\0';
    ApplyFont(lf);
}

void CVeltoEdit::ApplyFont(const LogFont& logFont) {
    wxBusyCursor wait;
    m_logFont = logFont;
    m_logFont.lfFaceName[kMaxFaceNameBytes] = '\0';
    m_font = makeFont(m_logFont);
    // The font belongs to the style; the text, its undo history, the selection and
    // the modified flag are untouched, so nothing needs to be taken out and put back.
    StyleSetFont(wxSTC_STYLE_DEFAULT, m_font);
    ApplyColors();
    ApplyTabWidth();
    m_crText = StyleGetForeground(wxSTC_STYLE_DEFAULT).GetRGB() & 0x00FFFFFF;
    WriteFontSettings();
}

void CVeltoEdit::ApplyTabWidth() {
    // Tabs advance to the next multiple of eight digit widths; the control counts
    // tab width in space widths, which are digit widths in a fixed-pitch font.
    const int digits = TextWidth(wxSTC_STYLE_DEFAULT, "12345678");
    const int space = TextWidth(wxSTC_STYLE_DEFAULT, " ");
    int width = 8;
    if (digits > 0 && space > 0)
        width = std::clamp(static_cast<int>(std::lround(static_cast<double>(digits) / space)), 1, 64);
    SetTabWidth(width);
}

void CVeltoEdit::WriteFontSettings() {
    WriteSettingInt("FontSize", m_logFont.lfHeight);
    WriteSettingInt("FontWeight", m_logFont.lfWeight);
    WriteSettingInt("FontStyle", (m_logFont.lfItalic == 1 ? 1 : 0) + (m_logFont.lfUnderline == 1 ? 2 : 0) +
                                     (m_logFont.lfStrikeOut == 1 ? 4 : 0));
    WriteSettingString("FontName", wxString::FromUTF8(m_logFont.lfFaceName));
}

void CVeltoEdit::GetLogFont(LogFont& logFont) const { logFont = m_logFont; }

// Puts the colours on the default style and gives every style the default's look.
void CVeltoEdit::ApplyColors() {
    if (m_crBack != kNoColor)
        StyleSetBackground(wxSTC_STYLE_DEFAULT, colourOf(m_crBack));
    if (m_crText != kNoColor) {
        StyleSetForeground(wxSTC_STYLE_DEFAULT, colourOf(m_crText));
        SetCaretForeground(colourOf(m_crText));
    }
    StyleClearAll();
}

void CVeltoEdit::SetBackColor(unsigned int color) {
    color &= 0x00FFFFFF;
    if (color == m_crBack)
        return;
    if (color == m_crText)
        ShowMessage(IDS_SAME_COLOR);
    const bool modified = GetModify();
    m_crBack = color;
    ApplyColors();
    WriteSettingInt("BackColor", static_cast<int>(EncodeColor(color)));
    if (GetModify() != modified)
        SetModify(modified);
}

void CVeltoEdit::SetFontColor(unsigned int color) {
    color &= 0x00FFFFFF;
    if (color == m_crText)
        return;
    if (color == m_crBack)
        ShowMessage(IDS_SAME_COLOR);
    const bool modified = GetModify();
    m_crText = color;
    ApplyColors();
    WriteSettingInt("FontColor", static_cast<int>(EncodeColor(color)));
    if (GetModify() != modified)
        SetModify(modified);
}

void CVeltoEdit::ResetAppearance() {
    m_crBack = systemColour(wxSYS_COLOUR_WINDOW);
    ApplyColors();
    WriteSettingInt("BackColor", 0);
    ApplyFontSettings(0, 0, 0, wxString());
    m_crText = systemColour(wxSYS_COLOUR_WINDOWTEXT);
    ApplyColors();
    WriteSettingInt("FontColor", 0);
}

// --- editing operations -----------------------------------------------------

void CVeltoEdit::GetLineColumn(std::ptrdiff_t& column, std::ptrdiff_t& line) const {
    const int start = GetSelectionStart();
    const int line0 = LineFromPosition(start);
    column = WorkingFromControl(start) - WorkingFromControl(PositionFromLine(line0)) + 1;
    line = line0 + 1;
}

void CVeltoEdit::SetTimeStyle(const wxString& style) {
    WriteSettingString("TimeStyle", style);
    m_strTimeStyle = style;
}

void CVeltoEdit::InsertDateTime() { ReplaceSel(FormatTimeStamp(m_strTimeStyle, wxDateTime::Now()), true); }

namespace {

// After the control has copied, leaves only its plain text on the clipboard.
void keepPlainTextOnly() {
    wxClipboard* clipboard = wxTheClipboard;
    if (!clipboard || !clipboard->Open())
        return;
    if (clipboard->IsSupported(wxDF_UNICODETEXT) || clipboard->IsSupported(wxDF_TEXT)) {
        wxTextDataObject text;
        if (clipboard->GetData(text)) {
            const wxString plain = text.GetText();
            clipboard->Clear();
            clipboard->SetData(new wxTextDataObject(plain));
        }
    }
    clipboard->Close();
}

} // namespace

void CVeltoEdit::CopyPlain() {
    Copy();
    keepPlainTextOnly();
}

void CVeltoEdit::CutPlain() {
    Cut();
    keepPlainTextOnly();
}

void CVeltoEdit::PastePlain() {
    // The control takes only text from the clipboard; what the working text cannot
    // hold becomes the geta mark and the limit holds (FilterInsertion).
    Paste();
}

// --- the context menu -------------------------------------------------------

std::unique_ptr<wxMenu> CVeltoEdit::CreateContextMenu() { return std::unique_ptr<wxMenu>(BuildContextMenu()); }

void CVeltoEdit::OnRButtonUp(wxMouseEvent& event) {
    // The release opens the menu; the control's own handling of it is not called.
    wxContextMenuEvent menuEvent(wxEVT_CONTEXT_MENU, GetId(), ClientToScreen(event.GetPosition()));
    menuEvent.SetEventObject(this);
    m_ownContextMenu = true;
    GetEventHandler()->ProcessEvent(menuEvent);
    m_ownContextMenu = false;
}

void CVeltoEdit::OnContextMenu(wxContextMenuEvent& event) {
    wxPoint pos = event.GetPosition();
    const bool fromKeyboard = pos == wxDefaultPosition;
    // The toolkit also reports a context menu on the right button's press; the
    // release shows the menu, so that one is dropped.
    if (!m_ownContextMenu && !fromKeyboard)
        return;
    if (fromKeyboard)
        pos = ClientToScreen(PointFromPosition(GetCurrentPos()));
    wxWindow* owner = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (!owner)
        owner = wxGetTopLevelParent(this);
    if (!owner)
        return;
    const std::unique_ptr<wxMenu> menu = CreateContextMenu();
    ShowContextMenu(*owner, *menu, pos);
}

void CVeltoEdit::ShowContextMenu(wxWindow& owner, wxMenu& menu, const wxPoint& screenPos) {
    owner.PopupMenu(&menu, owner.ScreenToClient(screenPos));
}

} // namespace velto
