#pragma once
// The one road by which the program shows anything modal. Tests install handlers
// that answer instead of a person, so no test ever blocks on a dialog.
#include <functional>
#include <vector>

#include <wx/string.h>

class wxDialog;

namespace velto {

// Shows the string resource `stringId` in a message box with `style` (wxOK,
// wxOK | wxCANCEL, ...) and returns wxOK, wxCANCEL, wxYES or wxNO.
int ShowMessage(int stringId, long style = 0);

// The string resource followed by a line of detail that only the moment knows (a
// file's name and the system's reason); handlers see the string id and the whole text.
int ShowMessageWithDetail(int stringId, const wxString& detail, long style = 0);

// The same for a text that has no string id (a file-system error, for example).
int ShowMessageText(const wxString& text, long style = 0);

// A string resource that is a format: text is that format filled in by the caller;
// handlers see the string id and the finished text.
int ShowFormattedMessage(int stringId, const wxString& text, long style = 0);

// Shows a dialog modally and returns its result (wxID_OK, wxID_CANCEL, ...).
int ShowModalDialog(wxDialog& dialog);

// stringId is 0 for ShowMessageText. Returns the button pressed.
using MessageHandler = std::function<int(int stringId, const wxString& text, long style)>;
// Fills the dialog's data as a person would and returns the button pressed.
using DialogHandler = std::function<int(wxDialog& dialog)>;

// While one exists, messages with only an OK button are kept back (answered OK at
// once) and shown, in their order, when it goes: start-up loads the named file
// before the main window is shown, and its messages belong over that window.
class DeferredMessages {
public:
    DeferredMessages();
    ~DeferredMessages(); // shows what was kept back
    DeferredMessages(const DeferredMessages&) = delete;
    DeferredMessages& operator=(const DeferredMessages&) = delete;

    struct Kept {
        int stringId;
        wxString text;
        long style;
    };

private:
    std::vector<Kept> m_kept;
};

// Replace the handlers (an empty function restores the real boxes); each returns the previous one.
MessageHandler SetMessageHandler(MessageHandler handler);
DialogHandler SetDialogHandler(DialogHandler handler);

} // namespace velto
