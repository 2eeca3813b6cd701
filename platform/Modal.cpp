/*
 * Message functions meet in show(), which keeps a message back, hands it to the installed handler
 * or opens a real box, in that order of choice. Dialogs take a shorter way: handler or ShowModal.
 * The handlers and the pointer to the list in force are shared by the whole program and not
 * locked.
 */
#include "platform/Modal.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>

#include "res/Strings.h"

namespace velto {
namespace {

MessageHandler& messageHandler() {
    static MessageHandler handler;
    return handler;
}

DialogHandler& dialogHandler() {
    static DialogHandler handler;
    return handler;
}

int showRealMessage(const wxString& text, long style) {
    // A style without buttons, such as the default 0, gets OK.
    if ((style & (wxOK | wxCANCEL | wxYES_NO)) == 0)
        style |= wxOK;
    // Over the window that has the keyboard (the find dialog, say), which gets it back
    // when the box goes; else over the main window.
    wxWindow* parent = wxWindow::FindFocus() ? wxGetTopLevelParent(wxWindow::FindFocus()) : nullptr;
    if (!parent || !parent->IsShown())
        parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    wxMessageDialog dialog(parent, text, LoadString(IDS_APP_TITLE), style);
    switch (dialog.ShowModal()) {
    case wxID_OK: return wxOK;
    case wxID_CANCEL: return wxCANCEL;
    case wxID_YES: return wxYES;
    case wxID_NO: return wxNO;
    default: return wxCANCEL;
    }
}

// The messages kept back by the DeferredMessages in force; null when none is.
std::vector<DeferredMessages::Kept>*& keptMessages() {
    // Points into the outermost DeferredMessages, which therefore has to outlive the nested ones.
    static std::vector<DeferredMessages::Kept>* kept = nullptr;
    return kept;
}

int show(int stringId, const wxString& text, long style) {
    // Style 0 and plain wxOK pass this test; any other bit, such as wxCANCEL, sends the message on
    // at once, since its answer may matter. It comes before the handler, so a handler too hears a
    // kept message only when it is released.
    if (keptMessages() && (style & ~wxOK) == 0) {
        keptMessages()->push_back({stringId, text, style});
        return wxOK;
    }
    if (messageHandler())
        return messageHandler()(stringId, text, style);
    return showRealMessage(text, style);
}

} // namespace

int ShowMessage(int stringId, long style) { return show(stringId, LoadString(stringId), style); }

int ShowMessageWithDetail(int stringId, const wxString& detail, long style) {
    return show(stringId, LoadString(stringId) + "\n\n" + detail, style);
}

int ShowMessageText(const wxString& text, long style) { return show(0, text, style); }

DeferredMessages::DeferredMessages() {
    // An outer one in force keeps them until it goes.
    if (!keptMessages())
        keptMessages() = &m_kept;
}

DeferredMessages::~DeferredMessages() {
    // A nested object never became the list in force, so it has nothing to show.
    if (keptMessages() != &m_kept)
        return;
    // Cleared before the loop: otherwise show() would append each message to m_kept again while
    // the loop walks it.
    keptMessages() = nullptr;
    for (const Kept& message : m_kept)
        show(message.stringId, message.text, message.style);
}

int ShowFormattedMessage(int stringId, const wxString& text, long style) { return show(stringId, text, style); }

int ShowModalDialog(wxDialog& dialog) {
    if (dialogHandler())
        return dialogHandler()(dialog);
    return dialog.ShowModal();
}

MessageHandler SetMessageHandler(MessageHandler handler) {
    // After the swap the parameter holds the previous handler.
    std::swap(handler, messageHandler());
    return handler;
}

DialogHandler SetDialogHandler(DialogHandler handler) {
    std::swap(handler, dialogHandler());
    return handler;
}

} // namespace velto
