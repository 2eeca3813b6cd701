#include "document/CVeltoDoc.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <wx/cmdproc.h>
#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/numformatter.h>

#include "bridge/FileTextDecoder.h"
#include "bridge/FileTextEncoder.h"
#include "bridge/SjisBridge.h"
#include "codec/Conversion.h"
#include "codec/TextFormat.h"
#include "codec/TextFormatScan.h"
#include "codec/WorkBeside.h"
#include "convert/AlnumWidth.h"
#include "convert/HalfKana.h"
#include "convert/TagCase.h"
#include "convert/TransformCapacity.h"
#include "document/CVeltoFileDlg.h"
#include "document/UserCancel.h"
#include "editor/CVeltoEdit.h"
#include "editor/CVeltoView.h"
#include "platform/FileProgress.h"
#include "platform/Modal.h"
#include "platform/SafeFile.h"
#include "platform/Settings.h"
#include "platform/TimeStamp.h"
#include "res/CommandIds.h"
#include "res/Strings.h"

namespace velto {

wxIMPLEMENT_DYNAMIC_CLASS(CVeltoDoc, wxDocument);

wxBEGIN_EVENT_TABLE(CVeltoDoc, wxDocument)
    EVT_MENU_RANGE(ID_CONVERT_KANA, ID_CONVERT_TAG_LOWER, CVeltoDoc::OnConvert)
wxEND_EVENT_TABLE()

namespace {

// The conversions of the selected text, by command.
struct ConversionCommand {
    int id;
    CVeltoDoc::ConversionCode code;
};
constexpr ConversionCommand kConversionCommands[] = {
    {ID_CONVERT_KANA, CVeltoDoc::kWidenKana},         {ID_CONVERT_NARROW_ALNUM, CVeltoDoc::kNarrowAlnum},
    {ID_CONVERT_WIDEN_ALNUM, CVeltoDoc::kWidenAlnum}, {ID_CONVERT_TAG_UPPER, CVeltoDoc::kTagUpper},
    {ID_CONVERT_TAG_LOWER, CVeltoDoc::kTagLower},
};

constexpr char kCrLf[] = "\r\n";
// A load reads its file in blocks of this many bytes, each decoded and handed to the
// control while it is fresh in the cache, and a save writes the file in blocks of as
// many bytes of working text. Blocks of 4 MiB gained no time in a load that could be
// told from the noise and held 10 MiB more at the peak.
constexpr std::ptrdiff_t kFileBlock = 1 << 20;
std::ptrdiff_t fileBlockSize = kFileBlock;

[[noreturn]] void giveUp(int stringId) {
    ShowMessage(stringId);
    throw UserCancel();
}

// A file too large for the control: the message names its size and the limit.
[[noreturn]] void refuseTooLarge(std::ptrdiff_t fileSize, TextPos limit) {
    const auto bytes = [](long long value) {
        return wxNumberFormatter::ToString(value, wxNumberFormatter::Style_WithThousandsSep);
    };
    ShowMessageWithDetail(IDS_FILE_TOO_LARGE,
                          wxString::Format(LoadString(IDS_FILE_SIZE_AND_LIMIT), bytes(fileSize), bytes(limit)));
    throw UserCancel();
}

[[noreturn]] void giveUp(const FileError& error) {
    ShowMessageText(error.message);
    throw UserCancel();
}

// Told once the text is in the control, after the detection's messages.
void tellAfterLoad(bool utf8, TextFormat format, const GetaLoss& lost) {
    if (utf8) {
        const wxString label = FormatLabel(format);
        ShowFormattedMessage(IDS_LOOKS_LIKE_UTF8, wxString::Format(LoadString(IDS_LOOKS_LIKE_UTF8), label, label));
    }
    if (lost.count > 0)
        ShowFormattedMessage(IDS_GETA_ON_LOAD,
                             wxString::Format(LoadString(IDS_GETA_ON_LOAD), static_cast<long long>(lost.count),
                                              static_cast<long long>(lost.firstLine)));
}

// Asks before a save writes characters that the format cannot hold; true to go on.
bool agreeToLose(TextFormat format, const GetaLoss& lost, const CodeLending& lending) {
    if (lost.count == 0)
        return true;
    const wxString characters = wxString::FromUTF8(LostCharactersText(lost, &lending));
    const wxString question =
        wxString::Format(LoadString(IDS_GETA_ON_SAVE), FormatLabel(format), static_cast<long long>(lost.count),
                         static_cast<long long>(lost.firstLine), characters);
    return ShowFormattedMessage(IDS_GETA_ON_SAVE, question, wxYES_NO | wxNO_DEFAULT | wxICON_WARNING) == wxYES;
}

} // namespace

bool CVeltoDoc::OnNewDocument() {
    // The manager has already asked whether to save. The document is reused, so what
    // the last file left goes before wx names the new one.
    Modify(false);
    m_utf8Form = Utf8Form(); // a new UTF-8 document takes the platform's line break
    if (CVeltoEdit* edit = GetEditCtrl())
        edit->ClearText();
    m_fileOnDisk.reset();
    m_changeTold.reset();
    return wxDocument::OnNewDocument();
}

bool CVeltoDoc::OpenFile(const wxString& path, bool macAllowed, std::optional<TextFormat> chosen) {
    m_macAllowedOnLoad = macAllowed;
    m_chosenOnLoad = chosen;
    const bool opened = OnOpenDocument(path);
    m_macAllowedOnLoad = true;
    m_chosenOnLoad.reset();
    return opened;
}

bool CVeltoDoc::DoOpenDocument(const wxString& path) {
    struct LoadUnderWay {
        bool& flag;
        explicit LoadUnderWay(bool& loading) : flag(loading) { flag = true; }
        ~LoadUnderWay() { flag = false; }
    } underWay(m_loading);
    // Counts as modified while it loads, so that a failed load ends in a new document
    // (the title, which wx remakes at once, is told it is a load).
    wxDocument::Modify(true);
    try {
        // Any value but 0 lets the scan report the Mac format.
        const Classification read =
            ReadText(path, m_macAllowedOnLoad && GetSettingInt(kUseMacSave) != 0, m_chosenOnLoad);
        m_nTextFormat = read.format;
        m_utf8Form = read.utf8;
        if (CVeltoEdit* edit = GetEditCtrl())
            edit->KeepEveryCodePoint(m_nTextFormat == kFormatUtf8);
    } catch (const UserCancel&) {
        return false;
    } catch (const std::bad_alloc&) {
        ShowMessage(IDS_OUT_OF_MEMORY);
        return false;
    }
    RecordFileOnDisk(path);
    // The title of the new document it replaces gives way to the file's name, and the
    // text just read is as the file holds it.
    SetTitle(wxString());
    Modify(false);
    return true;
}

bool CVeltoDoc::OnSaveDocument(const wxString& path) { return SaveFile(path, m_nTextFormat); }

bool CVeltoDoc::SaveFile(const wxString& path, TextFormat format) {
    if (path.empty() || !MayOverwrite(path))
        return false;
    // A UTF-8 file keeps its own form; a document becoming UTF-8 takes the platform's.
    const Utf8Form form = m_nTextFormat == kFormatUtf8 ? m_utf8Form : Utf8Form();
    try {
        WriteText(path, format, form);
    } catch (const UserCancel&) {
        return false;
    } catch (const std::bad_alloc&) {
        ShowMessage(IDS_OUT_OF_MEMORY);
        return false;
    }
    // What wx's own OnSaveDocument does after a write, with the format beside the name.
    m_nTextFormat = format;
    m_utf8Form = form;
    if (CVeltoEdit* edit = GetEditCtrl())
        edit->KeepEveryCodePoint(format == kFormatUtf8);
    if (wxCommandProcessor* commands = GetCommandProcessor())
        commands->MarkAsSaved();
    Modify(false);
    SetFilename(path);
    SetDocumentSaved(true);
    RecordFileOnDisk(path);
    return true;
}

void CVeltoDoc::RecordFileOnDisk(const wxString& path) {
    m_fileOnDisk = ReadFileIdentity(path);
    m_changeTold.reset();
}

bool CVeltoDoc::IsReadOnly() const {
    // The name, not GetFilePath: a load names the document before it counts as saved.
    return !GetFilename().empty() && !MayWriteFile(GetFilename());
}

bool CVeltoDoc::MayOverwrite(const wxString& path) {
    // The rename that replaces a file would pass over the file's own permission.
    if (!MayWriteFile(path)) {
        ShowFormattedMessage(IDS_READ_ONLY_SAVE, wxString::Format(LoadString(IDS_READ_ONLY_SAVE), path),
                             wxOK | wxICON_WARNING);
        return false;
    }
    if (!m_fileOnDisk || path != GetFilePath())
        return true;
    const FileIdentity now = ReadFileIdentity(path);
    if (now == *m_fileOnDisk)
        return true;
    m_changeTold = now; // this question tells the change: the next activation need not
    const wxString question = wxString::Format(LoadString(IDS_CHANGED_BEFORE_SAVE), path);
    return ShowFormattedMessage(IDS_CHANGED_BEFORE_SAVE, question, wxYES_NO | wxNO_DEFAULT | wxICON_WARNING) == wxYES;
}

void CVeltoDoc::CheckFileOnDisk() {
    const wxString path = GetFilePath();
    if (m_checkingDisk || !m_fileOnDisk || path.empty())
        return;
    if (CVeltoView* view = GetView())
        view->OnChangeFilename(); // the title says whether the file is read-only now
    const FileIdentity now = ReadFileIdentity(path);
    if (now == *m_fileOnDisk || now == m_changeTold)
        return;
    // The message's own window takes the activation from the main window and gives it back.
    m_checkingDisk = true;
    m_changeTold = now;
    if (!now.exists) {
        ShowFormattedMessage(IDS_DELETED_ON_DISK, wxString::Format(LoadString(IDS_DELETED_ON_DISK), path),
                             wxOK | wxICON_WARNING);
        Modify(true); // the text is nowhere on disk any more
    } else {
        // Reading again would throw the edits away: then No is what Return answers.
        wxString question = wxString::Format(LoadString(IDS_CHANGED_RELOAD), path);
        long style = wxYES_NO | wxICON_QUESTION;
        if (IsModified()) {
            question << "\n" << LoadString(IDS_RELOAD_LOSES_EDITS);
            style |= wxNO_DEFAULT;
        }
        if (ShowFormattedMessage(IDS_CHANGED_RELOAD, question, style) == wxYES && CanOpen(path))
            OpenFile(path, true);
    }
    m_checkingDisk = false;
}

bool CVeltoDoc::CanOpen(const wxString& path) {
    try {
        OpenableSize(path);
    } catch (const UserCancel&) {
        return false;
    }
    FileError error;
    if (!CheckReadable(path, error)) {
        ShowMessageText(error.message);
        return false;
    }
    return true;
}

std::ptrdiff_t CVeltoDoc::OpenableSize(const wxString& path) {
    CVeltoEdit* edit = GetEditCtrl();
    if (!edit)
        throw UserCancel();
    FileError error;
    const std::ptrdiff_t n = GetFileSize(path, error);
    if (n < 0)
        giveUp(error);
    if (n > edit->GetLimitText())
        refuseTooLarge(n, edit->GetLimitText());
    return n;
}

wxString CVeltoDoc::GetFilePath() const { return GetDocumentSaved() ? GetFilename() : wxString(); }

bool CVeltoDoc::OnSaveModified() {
    if (!IsModified())
        return true;
    const wxString question = wxString::Format(LoadString(IDS_ASK_TO_SAVE), GetUserReadableName());
    switch (ShowMessageText(question, wxYES_NO | wxCANCEL)) {
    case wxYES: return Save();
    case wxNO: Modify(false); return true;
    default: return false;
    }
}

bool CVeltoDoc::Save() {
    // Written even when nothing was edited: a .LOG file's stamp reaches the disk so.
    const wxString path = GetFilePath();
    return path.empty() ? SaveAs() : OnSaveDocument(path);
}

bool CVeltoDoc::SaveAs() {
    wxDocManager* manager = GetDocumentManager();
    auto* dialogs = dynamic_cast<FileDialogHost*>(manager);
    if (!dialogs)
        return false;
    // The dialog proposes the file, or for a document without one its title with
    // the template's extension.
    wxString path = GetFilePath();
    if (path.empty()) {
        path = GetUserReadableName();
        if (wxDocTemplate* docTemplate = GetDocumentTemplate();
            docTemplate && !docTemplate->GetDefaultExtension().empty())
            path << '.' << docTemplate->GetDefaultExtension();
    }
    const std::optional<FileChoice> choice = dialogs->AskForFile(path, IDS_SAVE_AS_TITLE, false, m_nTextFormat);
    if (!choice || !SaveFile(choice->path, choice->format))
        return false;
    SetTitle(wxString());
    SetFilename(choice->path, true);
    manager->AddFileToHistory(choice->path);
    return true;
}

void CVeltoDoc::NameNewFile(const wxString& path) {
    SetTitle(wxString());
    SetFilename(path, true);
    SetDocumentSaved(true);
    RecordFileOnDisk(path); // none yet: a file that appears meanwhile is asked about
}

bool CVeltoDoc::IsModified() const {
    const CVeltoEdit* edit = GetEditCtrl();
    return wxDocument::IsModified() || (edit && edit->GetModify());
}

void CVeltoDoc::Modify(bool modified) {
    wxDocument::Modify(modified);
    if (CVeltoEdit* edit = GetEditCtrl())
        edit->SetModify(modified);
}

CVeltoView* CVeltoDoc::GetView() const { return dynamic_cast<CVeltoView*>(GetFirstView()); }

CVeltoEdit* CVeltoDoc::GetEditCtrl() const {
    CVeltoView* view = GetView();
    return view ? view->GetEditCtrl() : nullptr;
}

Classification CVeltoDoc::DetectTextFormat(const TextFormatScan& scan, bool macAllowed,
                                           std::optional<TextFormat> chosen) {
    Classification result;
    if (chosen) {
        // The user's choice stands: no guess and no line-break warning, but NUL bytes
        // still go and are still told of.
        result.format = *chosen;
        result.utf8 = scan.Form();
        result.warnNul = scan.HasNul();
    } else {
        result = scan.Result(macAllowed);
    }
    if (result.warnNul)
        ShowMessage(IDS_NUL_FOUND);
    if (result.warnLineBreak)
        ShowMessage(IDS_BAD_LINE_BREAK);
    return result;
}

void CVeltoDoc::SetFileBlockSize(std::ptrdiff_t bytes) { fileBlockSize = bytes > 0 ? bytes : kFileBlock; }

Classification CVeltoDoc::ReadText(const wxString& path, bool macAllowed, std::optional<TextFormat> chosen) {
    CVeltoEdit* edit = GetEditCtrl();
    if (!edit)
        throw UserCancel();
    const std::ptrdiff_t n = OpenableSize(path);
    const TextPos limit = edit->GetLimitText();
    const FileIdentity identity = ReadFileIdentity(path);
    const auto changedMeanwhile = [&] {
        ShowFormattedMessage(IDS_CHANGED_DURING_LOAD, wxString::Format(LoadString(IDS_CHANGED_DURING_LOAD), path),
                             wxOK | wxICON_WARNING);
        throw UserCancel();
    };
    FileError error;
    FileBlockReader reader;
    if (!reader.Open(path, error))
        giveUp(error);
    const std::ptrdiff_t block = fileBlockSize;
    // The progress counts the first pass as an eighth of the second.
    FileProgress progress(wxFileName(path).GetFullName(), IDS_LOADING_FILE, &edit->GetWindow());
    const std::ptrdiff_t progressTotal = n + n / 8;

    // Detection needs every byte of the file: a first pass reads it in blocks into one
    // buffer, which is faster than the decoding pass and, unlike a map of the file,
    // cannot fault when another program shortens the file meanwhile. A UTF-8 file's
    // own user-defined characters are noted on the way.
    CodeLending lending;
    FileTextDecoder utf8Decoder(kFormatUtf8, lending);
    TextFormatScan scan;
    std::string head; // the file's first bytes: a .LOG file is stamped
    {
        const auto buffer = std::make_unique_for_overwrite<unsigned char[]>(static_cast<std::size_t>(block) + 1);
        std::ptrdiff_t seen = 0;
        for (;;) {
            const std::ptrdiff_t got = reader.Read(buffer.get(), block, error);
            if (got < 0)
                giveUp(error);
            if (got == 0)
                break;
            buffer[got] = 0;
            if (head.size() < 4)
                head.append(reinterpret_cast<const char*>(buffer.get()),
                            std::min<std::size_t>(4 - head.size(), static_cast<std::size_t>(got)));
            scan.Add(buffer.get(), got);
            if (chosen ? *chosen == kFormatUtf8 : scan.MayBeUtf8() || scan.Form().bom)
                utf8Decoder.NoteOwnCharacters(buffer.get(), got);
            seen += got;
            if (seen > n)
                break;
            if (!progress.Update(seen / 8, progressTotal))
                throw UserCancel();
        }
        if (seen != n)
            changedMeanwhile();
    }
    const Classification read = DetectTextFormat(scan, macAllowed, chosen);
    const TextFormat format = read.format;
    // Detection takes such a file for UTF-8: only a format the user chose reads it as mojibake.
    const bool utf8 = chosen && format != kFormatUtf8 && scan.LooksLikeUtf8();
    const bool isLog = head == ".LOG";

    // The second pass decodes each block as it is read, and the control takes its
    // working text at once: the whole working text is never held beside it.
    std::optional<FileTextDecoder> otherDecoder;
    if (format != kFormatUtf8) {
        lending.Clear();
        otherDecoder.emplace(format, lending);
    }
    FileTextDecoder& decoder = otherDecoder ? *otherDecoder : utf8Decoder;
    if (!reader.Rewind(error))
        giveUp(error);
    // A load that ends early (refused, cancelled, the file changed, memory short)
    // leaves the control empty.
    struct TextInProgress {
        CVeltoEdit& edit;
        bool ended = false;
        ~TextInProgress() {
            if (!ended)
                edit.AbandonText();
        }
    } text{*edit};
    edit->BeginText(static_cast<std::size_t>(n));
    TextPos working = 0;
    const auto append = [&](std::string_view bytes) {
        working += static_cast<TextPos>(bytes.size());
        if (working > limit || !edit->AppendText(bytes, lending))
            refuseTooLarge(n, limit);
    };
    // Each block is read and decoded while the control takes the one before; codes the
    // decoding lends meanwhile are not yet in the text the control converts. The
    // decoder's text lasts only until its next call, so it is copied out; what goes
    // wrong on the way is told here, on the window's thread.
    struct DecodedBlock {
        std::string kept;
        std::string_view text;
        std::ptrdiff_t wanted = 0;
        std::ptrdiff_t got = 0;
        FileError error;
    };
    DecodedBlock blocks[2];
    WorkBeside decoding;
    std::ptrdiff_t done = 0;
    const auto readAndDecode = [&](DecodedBlock& into) {
        into.wanted = std::min(block, n - done);
        into.got = reader.Read(decoder.ReadSpace(into.wanted), into.wanted, into.error);
        if (into.got < into.wanted)
            return;
        done += into.got;
        into.kept.assign(decoder.DecodeRead(into.got, done == n));
        into.text = into.kept;
    };
    const auto check = [&](const DecodedBlock& read) {
        if (read.got < 0)
            giveUp(read.error);
        if (read.got < read.wanted)
            changedMeanwhile();
    };
    int current = 0;
    readAndDecode(blocks[current]);
    check(blocks[current]);
    for (;;) {
        if (!progress.Update(n / 8 + done, progressTotal))
            throw UserCancel();
        if (done == n) {
            append(blocks[current].text);
            break;
        }
        DecodedBlock& next = blocks[1 - current];
        decoding.Run([&] { readAndDecode(next); }, [&] { append(blocks[current].text); });
        check(next);
        current = 1 - current;
    }
    // The file must still be the one detection read: nothing behind its size, the
    // same identity.
    unsigned char behind;
    if (reader.Read(&behind, 1, error) != 0 || ReadFileIdentity(path) != identity)
        changedMeanwhile();
    if (isLog)
        append(kCrLf + FormatTimeStamp(edit->GetTimeStyle(), wxDateTime::Now()) + kCrLf);
    const GetaLoss lost = decoder.Lost();
    edit->EndText(std::move(lending));
    text.ended = true;
    if (isLog) {
        edit->SetSel(kTextEnd, kTextEnd);
        edit->ScrollCaret();
    }
    tellAfterLoad(utf8, format, lost);
    return read;
}

void CVeltoDoc::WriteText(const wxString& path, TextFormat format, Utf8Form form) {
    CVeltoEdit* edit = GetEditCtrl();
    if (!edit)
        throw UserCancel();
    const CodeLending& lending = edit->GetLending();
    const TextPos n = edit->GetTextLength();
    const auto piece = static_cast<std::size_t>(fileBlockSize);
    const auto bytesOf = [](std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); };
    const auto lengthOf = [](std::string_view text) { return static_cast<std::ptrdiff_t>(text.size()); };
    // Nothing is written when the user would rather keep the characters.
    FileTextEncoder counter(format, Utf8Form(), lending);
    counter.LendingIsComplete(); // the text's every character came through the lending
    // The progress counts the text twice where the losses are counted first.
    FileProgress progress(wxFileName(path).GetFullName(), IDS_SAVING_FILE, &edit->GetWindow());
    const std::int64_t counting = counter.MayLose() ? n : 0;
    const std::int64_t progressTotal = counting + n;
    if (counting > 0) {
        std::int64_t done = 0;
        const bool counted = edit->ForEachWorkingPiece(piece, [&](std::string_view text, bool last) {
            counter.Count(bytesOf(text), lengthOf(text), last);
            done += lengthOf(text);
            return progress.Update(done, progressTotal);
        });
        if (!counted || !agreeToLose(format, counter.Losses(), lending))
            throw UserCancel();
    }

    // The file's bytes are made a block at a time as they are written: neither the
    // working text nor the file is ever whole in memory beside the control's text.
    bool cutShort = false;
    bool cancelled = false;
    const fileio::ContentWriter write = [&](const fileio::ContentSink& put) {
        FileTextEncoder encoder(format, form, lending);
        encoder.LendingIsComplete();
        TextPos given = 0;
        return edit->ForEachWorkingPiece(piece, [&](std::string_view text, bool last) {
            given += static_cast<TextPos>(text.size());
            // The control must have given its whole text before the file is replaced.
            if (last && given != n) {
                cutShort = true;
                return false;
            }
            const std::span<const unsigned char> bytes = encoder.Encode(bytesOf(text), lengthOf(text), last);
            if (!bytes.empty() && !put(bytes.data(), bytes.size()))
                return false;
            cancelled = !progress.Update(counting + given, progressTotal);
            return !cancelled;
        });
    };
    FileError error;
    if (!ReplaceFileContents(path, write, error)) {
        // A cancelled save leaves the old file as it was, and says nothing more.
        if (cancelled)
            throw UserCancel();
        if (cutShort)
            giveUp(IDS_EDIT_READ_FAILED);
        giveUp(error);
    }
}

void CVeltoDoc::OnConvert(wxCommandEvent& event) {
    for (const auto& command : kConversionCommands)
        if (command.id == event.GetId())
            ConvertSelection(command.code);
}

int CVeltoDoc::ConvertSelection(int code) {
    CVeltoEdit* edit = GetEditCtrl();
    if (!edit || code < kWidenKana || code > kTagLower)
        return 1;
    std::string selected;
    std::vector<unsigned char> output;
    try {
        selected = edit->GetSelText();
        output.resize(static_cast<std::size_t>(TransformCapacity(static_cast<std::ptrdiff_t>(selected.size()))));
    } catch (const std::bad_alloc&) {
        ShowMessage(IDS_OUT_OF_MEMORY);
        return 1;
    }
    const auto n = static_cast<std::ptrdiff_t>(selected.size());
    const auto* src = reinterpret_cast<const unsigned char*>(selected.c_str());
    std::ptrdiff_t length = 0;
    switch (code) {
    case kWidenKana: length = WidenHalfKana(src, output.data()); break;
    case kNarrowAlnum: length = NarrowAlnum(src, output.data()); break;
    case kWidenAlnum: length = WidenAlnum(src, output.data()); break;
    case kTagUpper: length = NormalizeTagCase(src, output.data(), true); break;
    case kTagLower: length = NormalizeTagCase(src, output.data(), false); break;
    }
    // Cutting the result at the limit would lose text in silence.
    if (!edit->HasRoomFor(n, length)) {
        ShowMessage(IDS_FILE_TOO_LARGE);
        return 1;
    }
    edit->ReplaceSel(std::string_view(reinterpret_cast<const char*>(output.data()), static_cast<std::size_t>(length)),
                     true);
    return 1;
}

} // namespace velto
