// CVeltoEdit beside the raw wxStyledTextCtrl doing the same work on the same text,
// in the same process: whole-text set and get on the largest file, then caret
// line and column, selection and search on each file; last, replace all over a
// 10 MiB text with 10,000 matches beside one plain search through the same text.
//   velto_edit_bench FILE.sjis-crlf.txt...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "bridge/SjisBridge.h"
#include "editor/CVeltoEdit.h"
#include "editor/TextSearch.h"
#include "platform/Settings.h"
#include "tests/support/EditControlAccess.h"

namespace {

using Clock = std::chrono::steady_clock;

class BenchApp : public wxApp {
public:
    // The OnInit of wxApp parses the command line, where it would meet the file arguments. This
    // one only lets the start go on.
    bool OnInit() override { return true; }
};

std::string readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Median seconds of `runs` calls.
double median(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    // With 3 runs this is index 1, the middle one; with 1 run it is that run's own time. An even
    // number gives the upper of the two middle times, and `runs` must be at least 1.
    return times[times.size() / 2];
}

// Peak resident memory since the last reset, in MiB.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }
// The kernel gives the figure in kB after a label of six characters, and stod skips the blanks
// between: "VmHWM:  204800 kB" gives 200. Without such a line the result is 0.
double peakMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}
// The memory resident now, read as peakMiB reads the peak. Taken before a measurement, it is the
// base subtracted from that peak.
double rssMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void row(const char* what, double ours, double raw, const char* unit, double scale) {
    std::printf("  %-44s %12.2f %12.2f %s   %.2fx\n", what, ours * scale, raw * scale, unit,
                raw > 0 ? ours / raw : 0.0);
}

// Both strings must hold the same text, since the raw control is filled from `utf8` and its length
// is checked against it at the end.
void wholeText(wxFrame* frame, const std::string& sjis, const std::string& utf8) {
    std::printf("\nwhole text, %.1f MiB working text (%.1f MiB UTF-8), median of 3\n", sjis.size() / 1048576.0,
                utf8.size() / 1048576.0);
    std::printf("  %-44s %12s %12s\n", "", "CVeltoEdit", "raw STC");
    auto* edit = new velto::CVeltoEdit;
    edit->Create(frame, 1);
    edit->LimitText(velto::CVeltoEdit::kMaxLimit);
    auto* raw = new wxStyledTextCtrl(frame, 2);

    // The order matters: empty the control, note the resident memory, reset the peak, then do the
    // work. The difference is then the growth that SetText caused.
    edit->ClearText();
    const double before = rssMiB();
    resetPeak();
    const double setOurs = median(3, [&] { edit->SetText(sjis); });
    const double peakOurs = peakMiB() - before;
    // Both controls are emptied before the raw control's base is read, so that the text just
    // measured is not held in the one while the other is filled.
    edit->ClearText();
    raw->ClearAll();
    raw->EmptyUndoBuffer();

    const double beforeRaw = rssMiB();
    resetPeak();
    const double setRaw = median(3, [&] {
        // With collection off, Scintilla keeps no copy of the text in its undo history. The
        // history is emptied before collection resumes, because older steps would no longer fit
        // the document.
        raw->SetUndoCollection(false);
        raw->SetTextRaw(utf8.c_str());
        raw->EmptyUndoBuffer();
        raw->SetUndoCollection(true);
    });
    const double peakRaw = peakMiB() - beforeRaw;
    // The same work with collection left on, which adds the cost of recording the change in the
    // history.
    const double setRawUndo = median(3, [&] {
        raw->SetTextRaw(utf8.c_str());
        raw->EmptyUndoBuffer();
    });
    const double setRawAllocated = median(3, [&] {
        raw->SetUndoCollection(false);
        raw->ClearAll();
        // Reserving the full length first lets the document's buffer grow once instead of in steps
        // as the text goes in.
        raw->Allocate(static_cast<int>(utf8.size()) + 1);
        raw->SetTextRaw(utf8.c_str());
        raw->EmptyUndoBuffer();
        raw->SetUndoCollection(true);
    });
    // A load's road: the text given a block at a time as its file is read, each block
    // ending after a line break; the raw control appends its UTF-8 alike.
    const auto blocksOf = [](const std::string& text) {
        std::vector<std::string_view> blocks;
        // A block reaches at most 1 MiB ahead and is then drawn back to just after its last LF.
        // With that LF at offset 1,048,000 the first block holds 1,048,001 bytes and the next
        // starts at 1,048,001. Such a cut splits neither a CR LF pair nor a character, since LF is
        // no part of a multibyte character in Shift_JIS or UTF-8.
        for (std::size_t at = 0; at < text.size();) {
            std::size_t end = std::min(text.size(), at + (std::size_t{1} << 20));
            if (end < text.size())
                end = text.rfind('\n', end - 1) + 1;
            // The blocks are views into `text`, so the string must outlive the vector.
            blocks.push_back(std::string_view(text).substr(at, end - at));
            at = end;
        }
        return blocks;
    };
    // The splitting is done here, ahead of both timings.
    const std::vector<std::string_view> sjisBlocks = blocksOf(sjis), utf8Blocks = blocksOf(utf8);
    const double appendOurs = median(3, [&] {
        // One run is BeginText with the total size, AppendText for the blocks in order, then
        // EndText, which takes over the lending they shared. A new lending is made for each run.
        velto::CodeLending lending;
        edit->BeginText(sjis.size());
        for (const std::string_view block : sjisBlocks)
            edit->AppendText(block, lending);
        edit->EndText(std::move(lending));
    });
    const double appendRaw = median(3, [&] {
        raw->SetUndoCollection(false);
        raw->ClearAll();
        raw->Allocate(static_cast<int>(utf8.size()) + 1);
        for (const std::string_view block : utf8Blocks)
            raw->AppendTextRaw(block.data(), static_cast<int>(block.size()));
        raw->EmptyUndoBuffer();
        raw->SetUndoCollection(true);
    });
    // The one SetText figure stands beside three ways of filling the raw control, so three of
    // these rows repeat it on the left.
    row("SetText (raw: Allocate, SetTextRaw, no undo)", setOurs, setRawAllocated, "ms", 1e3);
    row("Blocks of 1 MiB (raw: Allocate, AppendTextRaw)", appendOurs, appendRaw, "ms", 1e3);
    row("SetText (raw: SetTextRaw, no undo)", setOurs, setRaw, "ms", 1e3);
    row("SetText (raw: SetTextRaw, with undo)", setOurs, setRawUndo, "ms", 1e3);
    std::printf("  %-44s %12.0f %12.0f MiB (peak growth; the input text not counted)\n", "SetText memory", peakOurs,
                peakRaw);

    edit->SetText(sjis);
    // One byte longer than the text, while the length checked below is that of the text alone.
    std::string out(sjis.size() + 1, '\0');
    std::ptrdiff_t got = 0;
    const double getOurs = median(3, [&] { got = edit->GetText(out.data(), static_cast<std::ptrdiff_t>(out.size())); });
    size_t rawLength = 0;
    const double getRaw = median(3, [&] { rawLength = raw->GetTextRaw().length(); });
    row("GetText (raw: GetTextRaw)", getOurs, getRaw, "ms", 1e3);
    // CVeltoEdit's text is compared byte for byte, the raw control's only by its length.
    if (got != static_cast<std::ptrdiff_t>(sjis.size()) || out.compare(0, sjis.size(), sjis) != 0 ||
        rawLength != utf8.size())
        std::printf("  !! text differs after the round trip\n");
    edit->GetWindow().Destroy();
    raw->Destroy();
}

void positions(wxFrame* frame, const std::string& sjis, const std::string& utf8) {
    std::printf("\npositions, %.1f MiB working text\n", sjis.size() / 1048576.0);
    std::printf("  %-44s %12s %12s\n", "", "CVeltoEdit", "raw STC");
    auto* edit = new velto::CVeltoEdit;
    edit->Create(frame, 1);
    edit->LimitText(velto::CVeltoEdit::kMaxLimit);
    edit->SetText(sjis);
    auto* raw = new wxStyledTextCtrl(frame, 2);
    raw->SetTextRaw(utf8.c_str());
    constexpr int kCalls = 2000;

    // One character typed near the start, then the caret's line and column at the end.
    edit->SetSel(-1, -1);
    raw->GotoPos(raw->GetLength());
    double lineColumnOurs = 0, lineColumnRaw = 0;
    std::ptrdiff_t column = 0, line = 0;
    // Gathers results of the timed calls, so that the compiler cannot leave the calls out. The
    // test of its value at the end is what makes it count as used.
    long sink = 0;
    for (int i = 0; i < 200; ++i) {
        // Each round changes the text near its start, at positions 10 to 16 in turn, so that the
        // query cannot rest on an answer from before the edit. The insertion is outside median,
        // which with one run simply times the query.
        velto::EditControlAccess::Control(*edit).InsertText(10 + i % 7, wxString::FromUTF8("漢"));
        lineColumnOurs += median(1, [&] { edit->GetLineColumn(column, line); });
        raw->InsertText(10 + i % 7, wxString::FromUTF8("漢"));
        lineColumnRaw += median(1, [&] {
            const int pos = raw->GetSelectionStart();
            sink += pos - raw->PositionFromLine(raw->LineFromPosition(pos));
        });
    }
    row("line and column at the end after an edit", lineColumnOurs / 200, lineColumnRaw / 200, "us", 1e6);

    // Selections spread over the whole text.
    std::vector<std::ptrdiff_t> at;
    // Multiplying and taking the remainder scatters the offsets, yet gives the same ones in every
    // run. In a text of 1,000,020 bytes the first three are 0, 435,761 and 871,522. Subtracting 20
    // keeps p + 10 inside the text, which must therefore be longer than 20 bytes.
    for (int i = 0; i < kCalls; ++i)
        at.push_back(
            static_cast<std::ptrdiff_t>((static_cast<unsigned long long>(i) * 2654435761ull) % (sjis.size() - 20)));
    std::ptrdiff_t s = 0, e = 0;
    const double selOurs = median(3, [&] {
        for (const std::ptrdiff_t p : at) {
            edit->SetSel(p, p + 10);
            edit->GetSel(s, e);
        }
    });
    std::vector<int> rawAt;
    // UTF-8 has a different length, so each offset is scaled to reach about the same place: 1,000
    // in a text of 2 MB becomes 1,500 when its UTF-8 form takes 3 MB.
    for (const std::ptrdiff_t p : at)
        rawAt.push_back(static_cast<int>(static_cast<double>(p) * utf8.size() / sjis.size()));
    long ls = 0, le = 0;
    const double selRaw = median(3, [&] {
        for (const int p : rawAt) {
            raw->SendMsg(2160, static_cast<wxUIntPtr>(p), p + 10); // SCI_SETSEL, as CVeltoEdit sends it
            ls = raw->GetSelectionStart();
            le = raw->GetSelectionEnd();
        }
    });
    row("selection set and get", selOurs / kCalls, selRaw / kCalls, "us", 1e6);

    // From the caret to the next match of a common word.
    const std::string word = velto::Utf8ToSjis("する");
    const double findOurs = median(3, [&] {
        // The end of -1 means the end of the text, for which the raw call passes GetLength().
        for (const std::ptrdiff_t p : at)
            sink += edit->FindText(true, p, -1, word);
    });
    const wxString rawWord = wxString::FromUTF8("する");
    const double findRaw = median(3, [&] {
        for (const int p : rawAt)
            sink += raw->FindText(p, raw->GetLength(), rawWord, wxSTC_FIND_MATCHCASE);
    });
    row("FindText from the caret to the next match", findOurs / kCalls, findRaw / kCalls, "us", 1e6);
    if (sink == 42)
        std::printf(" ");
    edit->GetWindow().Destroy();
    raw->Destroy();
}

// 10 MiB of Japanese lines, every 1/10,000 of the way one line starting with `word`.
std::string textWithMatches(const std::string& word, int matches) {
    constexpr std::size_t kTotal = 10u << 20;
    const std::string line =
        velto::Utf8ToSjis("吾輩は猫である。名前はまだ無い。どこで生れたか見当がつかぬ。Velto 0.1\r\n");
    std::string text;
    text.reserve(kTotal + line.size() + word.size());
    // 10,485,760 bytes over 10,000 matches gives 1,048. A line takes at most one word, so this
    // distance must stay longer than a line and the word together, or some matches would find no
    // place.
    const std::size_t every = kTotal / static_cast<std::size_t>(matches);
    std::size_t next = 0;
    int placed = 0;
    while (text.size() < kTotal) {
        // The word goes before the first line that starts at or past `next`: the first at 0, the
        // second at 1,071, as the line before that starts at 1,000. `next` then moves to 2,096,
        // counted from 1,048 and not from 1,071, so the delays do not add up.
        if (text.size() >= next && placed < matches) {
            text += word;
            ++placed;
            next += every;
        }
        text += line;
    }
    return text;
}

void replaceAll(wxFrame* frame) {
    constexpr int kMatches = 10000;
    const std::string word = "NEEDLE";
    const std::string text = textWithMatches(word, kMatches);
    std::printf("\nreplace all, %.1f MiB working text, %d matches, median of 3\n", text.size() / 1048576.0, kMatches);
    auto* edit = new velto::CVeltoEdit;
    edit->Create(frame, 1);
    edit->LimitText(velto::CVeltoEdit::kMaxLimit);
    // The peer: the same replacements each left without an undo step, as replace all
    // made them before it became one undoable step.
    const auto replaceUndoless = [&](const std::string& replacement) {
        std::ptrdiff_t start = 0;
        for (;;) {
            std::ptrdiff_t end = 0;
            const std::ptrdiff_t found = edit->FindText(true, start, -1, word, &end);
            if (found < 0)
                break;
            edit->ReplaceRange(found, end, replacement, false);
            // The search goes on behind the inserted text, so a replacement is never searched
            // itself: a match at 1,000 replaced by "THREAD" continues at 1,006.
            start = found + static_cast<std::ptrdiff_t>(replacement.size());
        }
    };
    const auto run = [&](const char* what, const std::string& replacement, bool undoable = true) {
        std::vector<double> times;
        for (int i = 0; i < 3; ++i) {
            // Each round needs the matches back, since the one before replaced them. Setting the
            // text happens before the clock starts.
            edit->SetText(text);
            const auto start = Clock::now();
            if (undoable)
                velto::ReplaceAllMatches(*edit, true, word, replacement);
            else
                replaceUndoless(replacement);
            times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        }
        std::sort(times.begin(), times.end());
        // Checks the text left by the last round. The count is right only if the replacement
        // occurs nowhere else in the text, so a new replacement word must not be part of the
        // filler line.
        const std::string result = edit->GetText();
        std::size_t count = 0;
        for (std::size_t at = result.find(replacement); at != std::string::npos; at = result.find(replacement, at + 1))
            ++count;
        std::printf("  %-44s %12.2f ms%s\n", what, times[1] * 1e3, count == kMatches ? "" : "   !! wrong count");
    };
    // The word has 6 bytes and the replacements 6, 13 and 3, so the text keeps its length, grows
    // by 70,000 bytes or shrinks by 30,000.
    run("ReplaceAllMatches, same length", "THREAD");
    run("ReplaceAllMatches, longer (limit checked first)", "LONGER-THREAD");
    run("ReplaceAllMatches, shorter", "PIN");
    run("peer: same length, no undo step", "THREAD", false);
    run("peer: longer, no undo step", "LONGER-THREAD", false);

    edit->SetText(text);
    long sink = 0;
    // "ABSENT" does not occur in the text, so the search has to go through to the end.
    const double findOnce = median(3, [&] { sink += edit->FindText(true, 0, -1, "ABSENT"); });
    std::printf("  %-44s %12.2f ms\n", "one FindText through the whole text", findOnce * 1e3);
    if (sink == 42)
        std::printf(" ");
    edit->GetWindow().Destroy();
}

} // namespace

// Registers the application class without a main, since the one below starts and ends the toolkit
// itself.
wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE.sjis-crlf.txt...\n", argv[0]);
        return 2;
    }
    // Without buffering each row appears once it is measured, even when the output goes to a pipe.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (!wxEntryStart(argc, argv))
        return 2;
    // No event loop is started; after OnInit the measurements run straight from main.
    wxTheApp->CallOnInit();
    const std::string settings = "/tmp/velto-edit-bench-settings.ini";
    // The settings start from an absent scratch file, so nothing kept by an earlier run reaches
    // this one. The store is opened before the first CVeltoEdit is made.
    std::remove(settings.c_str());
    velto::OpenSettingsStore(settings);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(800, 600));
    wxTheApp->SetTopWindow(frame);
    frame->Show();

    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i)
        files.push_back(readFile(argv[i]));
    {
        // The last argument is taken as the largest without comparing sizes, so the files must be
        // given with the biggest at the end.
        const std::string& largest = files.back();
        wholeText(frame, largest, velto::SjisToUtf8(largest));
    }
    for (const std::string& sjis : files)
        positions(frame, sjis, velto::SjisToUtf8(sjis));
    replaceAll(frame);

    // Destroying a top-level window only marks it for deletion later. As no event loop runs, that
    // happens in wxEntryCleanup.
    frame->Destroy();
    std::remove(settings.c_str());
    wxEntryCleanup();
    return 0;
}
