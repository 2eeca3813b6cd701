/*
 * Connects the text control to wxWidgets' document/view framework: menu commands and their enabled
 * states arrive through the event table and are passed on to the control, the appearance object,
 * the dialogs or the print classes. OnCreate has to succeed first, since the handlers use the
 * control and the appearance object without testing them. Settings are read once at creation, and
 * each later choice is applied to the control and written to the store in the same handler. The
 * word wrap flag is shared state: it decides the status text, whether a line can be gone to, and
 * how printouts are laid out.
 */
#include "editor/CVeltoView.h"

#include <memory>

#include <wx/app.h>
#include <wx/busyinfo.h>
#include <wx/clipbrd.h>
#include <wx/colordlg.h>
#include <wx/frame.h>
#include <wx/print.h>
#include <wx/utils.h>

#include "editor/CFindDlg.h"
#include "editor/CFontDlg.h"
#include "editor/CGotoLineDlg.h"
#include "editor/CVeltoEdit.h"
#include "editor/CVeltoPrintPreview.h"
#include "editor/CVeltoPrintout.h"
#include "editor/EditAppearance.h"
#include "editor/EditDropTarget.h"
#include "editor/FontBounds.h"
#include "editor/TextSearch.h"
#include "platform/Modal.h"
#include "platform/PrintJob.h"
#include "platform/Settings.h"
#include "platform/SystemFacts.h"
#include "res/CommandIds.h"
#include "res/Strings.h"

namespace velto {

wxIMPLEMENT_DYNAMIC_CLASS(CVeltoView, wxView);

namespace {

// The three date formats the Format menu offers, by command; the first is the
// setting's default.
struct TimeStyleCommand {
    // Must lie between ID_TIME_STYLE_1 and ID_TIME_STYLE_3, because the event table binds the
    // handlers to that range of ids.
    int id;
    const char* style;
};
constexpr TimeStyleCommand kTimeStyles[] = {
    {ID_TIME_STYLE_1, kTimeStyle.defaultValue},
    {ID_TIME_STYLE_2, "%Y/%m/%d %H:%M"},
    {ID_TIME_STYLE_3, "%Y/%m/%d"},
};

// Gives nullptr for an id that has no entry in the table, and both callers test for it. The
// pointer refers to constant data and needs no freeing.
const char* timeStyleOf(int id) {
    for (const auto& entry : kTimeStyles)
        if (entry.id == id)
            return entry.style;
    return nullptr;
}

// Keys whose commands go through the menus (plain-text clipboard, the update
// rules): the control must not take them first.
struct ControlKey {
    int key;
    int modifiers;
};
// The last four entries are the older key pairs for cut, copy, paste and undo. They need clearing
// as much as the Ctrl+letter keys: left bound in the control, Shift+Insert could paste without
// passing through OnPaste and PastePlain.
constexpr ControlKey kKeysOwnedByCommands[] = {
    {'Z', wxSTC_KEYMOD_CTRL},
    {'Y', wxSTC_KEYMOD_CTRL},
    {'X', wxSTC_KEYMOD_CTRL},
    {'C', wxSTC_KEYMOD_CTRL},
    {'V', wxSTC_KEYMOD_CTRL},
    {wxSTC_KEY_DELETE, wxSTC_KEYMOD_SHIFT},
    {wxSTC_KEY_INSERT, wxSTC_KEYMOD_CTRL},
    {wxSTC_KEY_INSERT, wxSTC_KEYMOD_SHIFT},
    {wxSTC_KEY_BACK, wxSTC_KEYMOD_ALT},
};

} // namespace

wxBEGIN_EVENT_TABLE(CVeltoView, wxView)
    EVT_MENU(wxID_UNDO, CVeltoView::OnUndo)
    EVT_MENU(wxID_REDO, CVeltoView::OnRedo)
    EVT_MENU(wxID_CUT, CVeltoView::OnCut)
    EVT_MENU(wxID_COPY, CVeltoView::OnCopy)
    EVT_MENU(wxID_PASTE, CVeltoView::OnPaste)
    EVT_MENU(wxID_DELETE, CVeltoView::OnClear)
    EVT_MENU(wxID_SELECTALL, CVeltoView::OnSelectAll)
    EVT_MENU(ID_DATE_TIME, CVeltoView::OnDateTime)
    EVT_MENU(ID_WORD_WRAP, CVeltoView::OnWordWrap)
    EVT_MENU(ID_FONT, CVeltoView::OnChooseFont)
    EVT_MENU(ID_BACK_COLOR, CVeltoView::OnChooseBackColor)
    EVT_MENU(ID_RESET_APPEARANCE, CVeltoView::OnResetAppearance)
    EVT_MENU_RANGE(ID_TIME_STYLE_1, ID_TIME_STYLE_3, CVeltoView::OnTimeStyle)
    EVT_MENU(wxID_FIND, CVeltoView::OnEditFind)
    EVT_MENU(wxID_REPLACE, CVeltoView::OnEditReplace)
    EVT_MENU(ID_GOTO_LINE, CVeltoView::OnGotoLine)
    EVT_MENU(wxID_PRINT, CVeltoView::OnFilePrint)
    EVT_MENU(ID_PRINT_DIRECT, CVeltoView::OnFilePrint)
    EVT_MENU(wxID_PREVIEW, CVeltoView::OnFilePrintPreview)
    // Printer setup is here, not with the application: the document manager,
    // which keeps the print data, would take the command on its way there.
    EVT_MENU(wxID_PRINT_SETUP, CVeltoView::OnFilePrintSetup)
    EVT_UPDATE_UI(wxID_UNDO, CVeltoView::OnUpdateUndo)
    EVT_UPDATE_UI(wxID_REDO, CVeltoView::OnUpdateRedo)
    EVT_UPDATE_UI(wxID_CUT, CVeltoView::OnUpdateNeedSelection)
    EVT_UPDATE_UI(wxID_COPY, CVeltoView::OnUpdateNeedSelection)
    EVT_UPDATE_UI(wxID_DELETE, CVeltoView::OnUpdateNeedSelection)
    EVT_UPDATE_UI(wxID_PASTE, CVeltoView::OnUpdatePaste)
    EVT_UPDATE_UI(wxID_SELECTALL, CVeltoView::OnUpdateNeedText)
    EVT_UPDATE_UI(ID_WORD_WRAP, CVeltoView::OnUpdateWordWrap)
    EVT_UPDATE_UI_RANGE(ID_TIME_STYLE_1, ID_TIME_STYLE_3, CVeltoView::OnUpdateTimeStyle)
    EVT_UPDATE_UI_RANGE(ID_CONVERT_KANA, ID_CONVERT_TAG_LOWER, CVeltoView::OnUpdateNeedSelection)
    EVT_UPDATE_UI(wxID_FIND, CVeltoView::OnUpdateNeedText)
    EVT_UPDATE_UI(wxID_REPLACE, CVeltoView::OnUpdateNeedText)
    EVT_UPDATE_UI(ID_GOTO_LINE, CVeltoView::OnUpdateGotoLine)
wxEND_EVENT_TABLE()

CVeltoView::~CVeltoView() {
    // A closing frame destroys its child windows itself, so a control already being deleted must
    // not be destroyed a second time. In the other case the view takes the control down with it,
    // because the control's drop target calls back into this object.
    if (m_edit && !m_edit->GetWindow().IsBeingDeleted())
        m_edit->GetWindow().Destroy();
}

// Builds the view in a fixed order: the frame is needed as the control's parent, the control by
// the appearance object, and both of these by ApplyStoredSettings. It fails if the base class
// refuses or if the application's top window is not a wxFrame.
bool CVeltoView::OnCreate(wxDocument* doc, long flags) {
    if (!wxView::OnCreate(doc, flags))
        return false;
    auto* frame = wxDynamicCast(wxTheApp->GetTopWindow(), wxFrame);
    if (!frame)
        return false;
    // Later calls to GetFrame, for titles and as the parent of dialogs, depend on this.
    SetFrame(frame);

    m_edit = new CVeltoEdit;
    m_edit->Create(frame, ID_EDIT_CONTROL);
    m_appearance = std::make_unique<EditAppearance>(*m_edit);
    for (const auto& key : kKeysOwnedByCommands)
        m_edit->CmdKeyClear(key.key, key.modifiers);
    ApplyStoredSettings();
    // The window takes ownership of the drop target. The callback captures this, so the control
    // must not outlive the view.
    m_edit->GetWindow().SetDropTarget(
        new EditDropTarget(m_edit, [this](const wxArrayString& files) { OnDropFiles(files); }));
    // The control was added to a frame that already exists, so the frame is told to size it now
    // and not at the next resize.
    frame->Layout();
    m_edit->GetWindow().SetFocus();
    // Makes this the document manager's current view, which is how menu commands sent to the frame
    // find their way to this event table.
    Activate(true);
    return true;
}

void CVeltoView::OnDraw(wxDC*) {
    // The control paints itself.
}

void CVeltoView::OnChangeFilename() {
    if (auto* frame = wxDynamicCast(GetFrame(), wxFrame))
        frame->SetTitle(GetDocumentManager()->MakeFrameTitle(GetDocument()));
}

bool CVeltoView::HasSelection() const {
    TextPos start = 0, end = 0;
    m_edit->GetSel(start, end);
    return start != end;
}

// The format string must take two int values, the line first and then the column; the casts make
// the arguments fit it.
wxString CVeltoView::GetLineColumnText() const {
    if (m_bWordWrap)
        return LoadString(IDS_WORD_WRAP_MODE);
    TextPos column = 1;
    TextLine line = 1;
    m_edit->GetLineColumn(column, line);
    return wxString::Format(LoadString(IDS_LINE_COLUMN), static_cast<int>(line), static_cast<int>(column));
}

// Exactly one file is accepted; any other count shows a message and opens nothing. With no open
// callback set, a single dropped file is ignored.
void CVeltoView::OnDropFiles(const wxArrayString& files) {
    if (files.size() != 1) {
        ShowMessage(IDS_DROP_ONE_FILE);
        return;
    }
    if (m_openFile)
        m_openFile(files[0]);
}

// Changes the control and the flag together, so that menu, status text and printouts agree with
// what is shown. It doesn't write the setting: OnWordWrap does that, while ApplyStoredSettings has
// just read it.
void CVeltoView::ApplyWordWrap(bool on) {
    m_edit->SetWrapMode(on ? CVeltoEdit::kWrapAtEdge : wxSTC_WRAP_NONE);
    m_bWordWrap = on;
}

void CVeltoView::OnUndo(wxCommandEvent&) { m_edit->Undo(); }
void CVeltoView::OnRedo(wxCommandEvent&) { m_edit->Redo(); }
void CVeltoView::OnCut(wxCommandEvent&) { m_edit->CutPlain(); }
void CVeltoView::OnCopy(wxCommandEvent&) { m_edit->CopyPlain(); }
void CVeltoView::OnPaste(wxCommandEvent&) { m_edit->PastePlain(); }
void CVeltoView::OnClear(wxCommandEvent&) { m_edit->Clear(); }
void CVeltoView::OnSelectAll(wxCommandEvent&) { m_edit->SetSel(0, kTextEnd); }
void CVeltoView::OnDateTime(wxCommandEvent&) { m_edit->InsertDateTime(); }

void CVeltoView::OnWordWrap(wxCommandEvent&) {
    wxBusyCursor wait;
    const bool on = !m_bWordWrap;
    ApplyWordWrap(on);
    WriteSettingInt(kWordWrap, on ? 1 : 0);
}

void CVeltoView::OnChooseFont(wxCommandEvent&) {
    CFontDlg dialog(GetFrame(), m_appearance->GetLogFont(), m_appearance->GetTextColor());
    if (ShowModalDialog(dialog) != wxID_OK)
        return;
    ApplyFontChoice(dialog.GetLogFont(), dialog.GetColor());
}

void CVeltoView::OnChooseBackColor(wxCommandEvent&) {
    wxColourData data;
    wxColour initial;
    // wxColour packs its bytes as 0x00BBGGRR, so 0x000000FF is pure red. The mask keeps the three
    // colour bytes and drops the top one.
    initial.SetRGB(m_appearance->GetBackColor() & 0x00FFFFFF);
    data.SetColour(initial);
    data.SetChooseFull(true);
    wxColourDialog dialog(GetFrame(), &data);
    if (ShowModalDialog(dialog) != wxID_OK)
        return;
    ApplyBackColorChoice(dialog.GetColourData().GetColour().GetRGB() & 0x00FFFFFF);
}

void CVeltoView::OnResetAppearance(wxCommandEvent&) { ResetAppearance(); }

void CVeltoView::OnTimeStyle(wxCommandEvent& event) {
    if (const char* style = timeStyleOf(event.GetId()))
        ApplyTimeStyleChoice(style);
}

// --- the settings -----------------------------------------------------------

void CVeltoView::ApplyStoredSettings() {
    // A limit of 0 means none has been chosen: one is worked out from the machine's memory and
    // stored, so later starts read that number and don't compute it again.
    int limit = GetSettingInt(kLimitText);
    if (limit == 0) {
        limit = static_cast<int>(CVeltoEdit::DefaultLimit(PhysicalMemoryBytes()));
        WriteSettingInt(kLimitText, limit);
    }
    // Read as unsigned: a stored 0x80000000 and above is a limit beyond the bound.
    const auto stored = static_cast<std::uint32_t>(limit);
    // For example, a stored -1 reads as 4294967295 and ends up as kMaxLimit, where a signed
    // comparison would have let a negative limit through.
    m_edit->LimitText(stored > static_cast<std::uint32_t>(CVeltoEdit::kMaxLimit) ? CVeltoEdit::kMaxLimit
                                                                                 : static_cast<TextPos>(stored));

    // A stored size or weight outside what can be drawn is drawn at the bound, and
    // the store keeps what it holds until the user chooses a font.
    const int size = GetSettingInt(kFontSize);
    const int weight = GetSettingInt(kFontWeight);
    m_appearance->ApplyFont(
        EditAppearance::FontDescription(size, weight, GetSettingInt(kFontStyle), GetSettingString(kFontName)));
    // The font is written back only if neither number had to be bounded. Otherwise StoreFont would
    // overwrite the stored values with the bounded ones.
    if (BoundFontHeight(size) == size && BoundFontWeight(weight) == weight)
        StoreFont();

    // 0 stands for the system's colour.
    const auto backStored = static_cast<unsigned int>(GetSettingInt(kBackColor));
    const auto textStored = static_cast<unsigned int>(GetSettingInt(kFontColor));
    m_appearance->ApplyColors(backStored == 0 ? EditAppearance::SystemBackColor() : DecodeColor(backStored),
                              textStored == 0 ? EditAppearance::SystemTextColor() : DecodeColor(textStored));
    // This replaces a stored 0 with the encoded system colour in use, so a 0 lasts only until the
    // next start reads it.
    StoreColors();

    m_edit->SetTimeStyle(GetSettingString(kTimeStyle));
    ApplyWordWrap(GetSettingInt(kWordWrap) != 0);
}

void CVeltoView::StoreFont() {
    const LogFont& font = m_appearance->GetLogFont();
    WriteSettingInt(kFontSize, font.lfHeight);
    WriteSettingInt(kFontWeight, font.lfWeight);
    WriteSettingInt(kFontStyle, EditAppearance::StyleBits(font));
    WriteSettingString(kFontName, wxString::FromUTF8(font.lfFaceName));
}

void CVeltoView::StoreColors() {
    WriteSettingInt(kBackColor, static_cast<int>(EncodeColor(m_appearance->GetBackColor())));
    WriteSettingInt(kFontColor, static_cast<int>(EncodeColor(m_appearance->GetTextColor())));
}

// The font is always stored, the colour only when SetTextColor returns true. Otherwise the stored
// colour stays as it was, including a 0 left by ResetAppearance.
void CVeltoView::ApplyFontChoice(const LogFont& logFont, unsigned int textColor) {
    m_appearance->ApplyFont(logFont);
    StoreFont();
    if (m_appearance->SetTextColor(textColor))
        WriteSettingInt(kFontColor, static_cast<int>(EncodeColor(m_appearance->GetTextColor())));
}

void CVeltoView::ApplyBackColorChoice(unsigned int color) {
    if (m_appearance->SetBackColor(color))
        WriteSettingInt(kBackColor, static_cast<int>(EncodeColor(m_appearance->GetBackColor())));
}

// Writes the zeros directly and doesn't call StoreColors, which would store the present colours as
// fixed values.
void CVeltoView::ResetAppearance() {
    m_appearance->Reset();
    // 0: the system's colours, whatever they are at the next start.
    WriteSettingInt(kBackColor, 0);
    StoreFont();
    WriteSettingInt(kFontColor, 0);
}

void CVeltoView::ApplyTimeStyleChoice(const wxString& style) {
    WriteSettingString(kTimeStyle, style);
    m_edit->SetTimeStyle(style);
}

void CVeltoView::OnEditFind(wxCommandEvent&) { OpenFindDialog(true); }
void CVeltoView::OnEditReplace(wxCommandEvent&) { OpenFindDialog(false); }

// The dialog belongs to the frame, not to the view, so the frame must implement FindDialogHost; if
// it doesn't, or has no dialog, the command does nothing. Find and Replace share this path and
// differ only in findOnly.
void CVeltoView::OpenFindDialog(bool findOnly) {
    auto* host = dynamic_cast<FindDialogHost*>(GetFrame());
    if (!host || !host->GetFindDlg())
        return;
    host->GetFindDlg()->SetLending(&m_edit->GetLending());
    host->GetFindDlg()->CreateOnce(findOnly, m_edit->GetSelText(), std::string_view(), wxFR_DOWN, nullptr);
}

void CVeltoView::SearchAndSelect(bool matchCase, std::string_view find, bool down,
                                 std::optional<std::string_view> replace) {
    // The velto:: prefix is required: inside the class the member of the same name hides the free
    // function.
    velto::SearchAndSelect(*m_edit, matchCase, find, down, replace);
}

void CVeltoView::ReplaceAllMatches(bool matchCase, std::string_view find, std::string_view replace) {
    velto::ReplaceAllMatches(*m_edit, matchCase, find, replace);
}

void CVeltoView::OnGotoLine(wxCommandEvent&) {
    CGotoLineDlg dialog(GetFrame());
    TextPos column = 1;
    TextLine line = 1;
    m_edit->GetLineColumn(column, line);
    // The dialog opens on the caret's line, counted from 1. LineIndex below counts from 0, so an
    // entered 5 is looked up as 4.
    dialog.m_nLine = static_cast<unsigned int>(line);
    if (ShowModalDialog(dialog) != wxID_OK)
        return;
    // A line past the last one gives -1, which puts the caret at the end of the text.
    const TextPos index = m_edit->LineIndex(static_cast<TextLine>(dialog.m_nLine) - 1);
    m_edit->SetSel(index, index);
    m_edit->ScrollCaret();
    m_edit->GetWindow().SetFocus();
}

// Going to a line is offered only with word wrap off and some text present, the same condition
// under which the status text can show a line number.
void CVeltoView::OnUpdateGotoLine(wxUpdateUIEvent& event) {
    event.Enable(!m_bWordWrap && m_edit->GetTextLength() >= 1);
}

// Print and preview lay the text out alike: the view's word wrap decides whether
// lines wrap at the paper's width.
CVeltoPrintout* CVeltoView::CreatePrintout() const {
    // The caller owns the result. It holds a reference to the control, which must outlive it, and
    // a fixed copy of the wrap flag, so switching word wrap later doesn't affect a printout
    // already made.
    auto* printout = new CVeltoPrintout(*m_edit, m_bWordWrap, GetDocument()->GetUserReadableName());
    printout->SetCountPagesFirst(PrinterCountsPagesFirst());
    return printout;
}

void CVeltoView::OnFilePrint(wxCommandEvent& event) {
    // The document manager keeps the printer and paper for the whole run.
    wxPageSetupDialogData& setup = GetDocumentManager()->GetPageSetupDialogData();
    // The job works on a copy. The output name set below, and whatever the job changes, reach the
    // document manager's data only if RunPrintJob returns true.
    wxPrintDialogData data(setup.GetPrintData());
    std::unique_ptr<CVeltoPrintout> printout(CreatePrintout());
    NameOutputAfter(data.GetPrintData(), GetDocument()->GetUserReadableName());
    // Both print commands arrive here; the last argument is true for wxID_PRINT and false for
    // ID_PRINT_DIRECT.
    if (RunPrintJob(GetFrame(), *printout, data, event.GetId() == wxID_PRINT))
        setup.SetPrintData(data.GetPrintData());
}

void CVeltoView::OnFilePrintPreview(wxCommandEvent&) {
    wxBusyCursor wait;
    wxPrintDialogData data(GetDocumentManager()->GetPageSetupDialogData().GetPrintData());
    // The preview owns both printouts, so deleting it on failure frees them too. Each keeps its
    // own table of page starts.
    auto* preview = new CVeltoPrintPreview(CreatePrintout(), CreatePrintout(), &data);
    if (!preview->IsOk()) {
        // Windows lays the preview out on a printer's page: without one there is none.
        delete preview;
        ShowMessage(IDS_PREVIEW_NO_PRINTER);
        return;
    }
    // The command's string holds two parts separated by a newline, and the second serves as the
    // title. Without a newline the title would be empty.
    const wxString title = LoadString(wxID_PREVIEW).AfterFirst('\n');
    // Over the editor's window, in its place while it is open.
    auto* frame = new wxPreviewFrame(preview, GetFrame(), title, GetFrame()->GetPosition(), GetFrame()->GetSize());
    // Creates the canvas and the control bar, so it comes before Show. By default it also disables
    // the application's other windows, which keeps the user from editing text whose page starts
    // the printouts remember. The frame owns the preview from here on.
    frame->Initialize();
    frame->Show();
}

void CVeltoView::OnFilePrintSetup(wxCommandEvent&) {
    RunPageSetupDialog(GetFrame(), GetDocumentManager()->GetPageSetupDialogData());
}

void CVeltoView::OnUpdateUndo(wxUpdateUIEvent& event) { event.Enable(m_edit->CanUndo()); }
void CVeltoView::OnUpdateRedo(wxUpdateUIEvent& event) { event.Enable(m_edit->CanRedo()); }
void CVeltoView::OnUpdateNeedSelection(wxUpdateUIEvent& event) { event.Enable(HasSelection()); }
void CVeltoView::OnUpdateNeedText(wxUpdateUIEvent& event) { event.Enable(m_edit->GetTextLength() > 0); }
void CVeltoView::OnUpdateWordWrap(wxUpdateUIEvent& event) { event.Check(m_bWordWrap); }

// The clipboard can be asked about formats only while it is open, and is closed at once because
// other programs can't use it meanwhile. If it can't be opened, Paste is disabled until a later
// update succeeds.
void CVeltoView::OnUpdatePaste(wxUpdateUIEvent& event) {
    bool hasText = false;
    if (wxTheClipboard->Open()) {
        hasText = wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT);
        wxTheClipboard->Close();
    }
    event.Enable(hasText);
}

void CVeltoView::OnUpdateTimeStyle(wxUpdateUIEvent& event) {
    const char* style = timeStyleOf(event.GetId());
    // A stored style that equals none of the three formats leaves all three menu items unchecked.
    event.Check(style && m_edit->GetTimeStyle() == wxString::FromUTF8(style));
}

} // namespace velto
