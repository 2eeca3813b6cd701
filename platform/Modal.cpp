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
    if ((style & (wxOK | wxCANCEL | wxYES_NO)) == 0)
        style |= wxOK;
    wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    wxMessageDialog dialog(parent, text, LoadString(IDS_APP_TITLE), style);
    switch (dialog.ShowModal()) {
    case wxID_OK: return wxOK;
    case wxID_CANCEL: return wxCANCEL;
    case wxID_YES: return wxYES;
    case wxID_NO: return wxNO;
    default: return wxCANCEL;
    }
}

} // namespace

int ShowMessage(int stringId, long style) {
    const wxString text = LoadString(stringId);
    if (messageHandler())
        return messageHandler()(stringId, text, style);
    return showRealMessage(text, style);
}

int ShowMessageWithDetail(int stringId, const wxString& detail, long style) {
    const wxString text = LoadString(stringId) + "\n\n" + detail;
    if (messageHandler())
        return messageHandler()(stringId, text, style);
    return showRealMessage(text, style);
}

int ShowMessageText(const wxString& text, long style) {
    if (messageHandler())
        return messageHandler()(0, text, style);
    return showRealMessage(text, style);
}

int ShowFormattedMessage(int stringId, const wxString& text, long style) {
    if (messageHandler())
        return messageHandler()(stringId, text, style);
    return showRealMessage(text, style);
}

int ShowModalDialog(wxDialog& dialog) {
    if (dialogHandler())
        return dialogHandler()(dialog);
    return dialog.ShowModal();
}

MessageHandler SetMessageHandler(MessageHandler handler) {
    std::swap(handler, messageHandler());
    return handler;
}

DialogHandler SetDialogHandler(DialogHandler handler) {
    std::swap(handler, dialogHandler());
    return handler;
}

} // namespace velto
