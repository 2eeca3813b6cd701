// The editor's appearance and the settings behind it: what a start reads and writes,
// how stored numbers are bounded, and what the font, colour and reset commands store.
#include <cstring>

#include <wx/config.h>
#include <wx/settings.h>

#include "editor/CFontDlg.h"
#include "editor/EditAppearance.h"
#include "platform/Settings.h"
#include "platform/SystemFacts.h"
#include "res/Strings.h"
#include "tests/app/AppFixture.h"
#include "tests/support/EditControlAccess.h"

namespace velto::test {
namespace {

class AppearanceTest : public AppFixture {
protected:
    // Needs a started program with a document open, since view() is null without one.
    EditAppearance& look() { return *view()->GetAppearance(); }
};

// The mask keeps the 24 colour bits, with red in the lowest byte, so values from the system, the
// control and the settings can be compared directly.
unsigned int systemRgb(wxSystemColour which) { return wxSystemSettings::GetColour(which).GetRGB() & 0xFFFFFF; }
// Asks the control for its default style, so the tests see the colour in use and not the one
// stored.
unsigned int backOf(CVeltoEdit& edit) {
    return Control(edit).StyleGetBackground(wxSTC_STYLE_DEFAULT).GetRGB() & 0xFFFFFF;
}
unsigned int foreOf(CVeltoEdit& edit) {
    return Control(edit).StyleGetForeground(wxSTC_STYLE_DEFAULT).GetRGB() & 0xFFFFFF;
}

TEST_F(AppearanceTest, FirstStartWithAnEmptyStore) {
    MessageRecorder messages;
    Start();
    EXPECT_TRUE(messages.ids.empty());
    CVeltoEdit* edit = this->edit();

    const TextPos fitted = CVeltoEdit::DefaultLimit(PhysicalMemoryBytes());
    EXPECT_EQ(GetSettingInt(kLimitText), fitted) << "the default is written back";
    EXPECT_EQ(edit->GetLimitText(), fitted);
    EXPECT_EQ(GetSettingInt(kFontSize), -16);
    EXPECT_EQ(StoredInt(kFontWeight), 0);
    EXPECT_EQ(StoredInt(kFontStyle), 0);
    EXPECT_EQ(StoredString(kFontName), "");
    // Colours are stored as complements of their 24-bit value. A white window, 0xFFFFFF, is stored
    // as 0xFF000000; the top byte is always set, so no real colour is ever stored as 0.
    EXPECT_EQ(static_cast<unsigned>(GetSettingInt(kBackColor)), ~systemRgb(wxSYS_COLOUR_WINDOW));
    EXPECT_EQ(static_cast<unsigned>(GetSettingInt(kFontColor)), ~systemRgb(wxSYS_COLOUR_WINDOWTEXT));
    // These settings are read at start but not written back, unlike the limit, the font and the
    // colours above.
    for (const char* key : {kTimeStyle.key, kHideStatusBar.key, kTopMost.key, kUseMacSave.key, kWordWrap.key})
        EXPECT_FALSE(IsStored(key)) << key;

    EXPECT_EQ(edit->GetTimeStyle(), "%H:%M %Y/%m/%d");
    EXPECT_EQ(backOf(*edit), systemRgb(wxSYS_COLOUR_WINDOW));
    EXPECT_EQ(foreOf(*edit), systemRgb(wxSYS_COLOUR_WINDOWTEXT));
    LogFont font = look().GetLogFont();
    EXPECT_EQ(font.lfHeight, -16);
    EXPECT_EQ(font.lfCharSet, 128);
}

TEST_F(AppearanceTest, StoredSettingsAreDecodedAndBounded) {
    // A limit in range is used as it is, one that is too large is lowered to kMaxLimit, and a
    // negative one ends at kMaxLimit too, not at zero.
    const struct {
        int limit;
        TextPos used;
    } limits[] = {{2097152, 2097152}, {0x7FFFFFFF, CVeltoEdit::kMaxLimit}, {-1, CVeltoEdit::kMaxLimit}};
    for (const auto& l : limits) {
        SCOPED_TRACE(l.limit);
        // The order matters: the old run ends before its settings are cleared, and the new values
        // are written before Start, which reads them.
        Stop();
        ResetSettings();
        WriteSettingInt(kLimitText, l.limit);
        WriteSettingInt(kBackColor, -1); // black
        WriteSettingInt(kFontColor, static_cast<int>(0xFF000000)); // white
        // 6 is 2 + 4, underline and strikeout, without the 1 for italic; the font fields below are
        // checked against these bits.
        WriteSettingInt(kFontStyle, 6);
        // The face name field has room for 31 bytes and a NUL, so 31 of the 300 letters remain,
        // and the setting reads back at that length as well.
        WriteSettingString(kFontName, wxString('A', 300));
        WriteSettingString(kTimeStyle, "%Y");
        Start();
        CVeltoEdit* edit = this->edit();
        EXPECT_EQ(edit->GetLimitText(), l.used);
        EXPECT_EQ(GetSettingInt(kLimitText), l.limit) << "only 0 is written back";
        // The complement of -1 (0xFFFFFFFF) is 0x000000, and that of 0xFF000000 is 0xFFFFFF.
        EXPECT_EQ(backOf(*edit), 0x000000u);
        EXPECT_EQ(foreOf(*edit), 0xFFFFFFu);
        EXPECT_EQ(edit->GetTimeStyle(), "%Y");
        LogFont font = look().GetLogFont();
        EXPECT_EQ(std::strlen(font.lfFaceName), 31u);
        EXPECT_EQ(GetSettingString(kFontName), wxString('A', 31));
        EXPECT_EQ(font.lfItalic, 0);
        EXPECT_EQ(font.lfUnderline, 1);
        EXPECT_EQ(font.lfStrikeOut, 1);
        EXPECT_TRUE(look().GetFont().GetUnderlined());
        EXPECT_EQ(look().GetFont().GetStyle(), wxFONTSTYLE_NORMAL);
    }
}

TEST_F(AppearanceTest, StoredFontNumbersAreDrawnWithinBoundsAndKeptUntilAFontIsChosen) {
    // Heights are held to -500..500 with their sign kept, and weights to 0..1000. So -100000
    // becomes -500, a weight of -5 becomes 0 and 99999 becomes 1000, while values on or inside the
    // bounds pass unchanged.
    const struct {
        const char* size; // as the store holds it
        const char* weight;
        int height, usedWeight;
    } cases[] = {
        {"-2147483648", "700", -500, 700},
        {"-100000", "-5", -500, 0},
        {"99999999999", "99999", 500, 1000}, // read as its low 32 bits, 1215752191
        {"-1", "1", -1, 1},
        {"500", "0", 500, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        Stop();
        ResetSettings();
        // Written as text because 99999999999 does not fit the int that WriteSettingInt takes.
        wxConfigBase::Get()->Write(SettingEntry(kFontSize.key), wxString(c.size));
        wxConfigBase::Get()->Write(SettingEntry(kFontWeight.key), wxString(c.weight));
        SaveSettings(); // raw numbers, as a hand-edited file holds them
        Start();
        CVeltoEdit* edit = this->edit();
        LogFont font = look().GetLogFont();
        EXPECT_EQ(font.lfHeight, c.height);
        EXPECT_EQ(font.lfWeight, c.usedWeight);
        const wxSize pixels = look().GetFont().GetPixelSize();
        EXPECT_GT(pixels.GetHeight(), 0) << "the text is drawn";
        EXPECT_LE(pixels.GetHeight(), 2 * 500);
        EXPECT_GT(Control(*edit).TextHeight(0), 0);
        // The bounds apply to the font in use, not to the store: a start alone must leave even an
        // out-of-range number as it was.
        EXPECT_EQ(wxConfigBase::Get()->Read(SettingEntry(kFontSize.key), wxString()), wxString(c.size))
            << "the store keeps its own number";
        EXPECT_EQ(wxConfigBase::Get()->Read(SettingEntry(kFontWeight.key), wxString()), wxString(c.weight));

        // A font the user chooses is stored as it is drawn.
        view()->ApplyFontChoice(font, look().GetTextColor());
        // The font passed back is the bounded one, so choosing it replaces the raw number: -100000
        // in the store is now -500.
        EXPECT_EQ(GetSettingInt(kFontSize), c.height);
        EXPECT_EQ(GetSettingInt(kFontWeight), c.usedWeight);
    }
}

TEST_F(AppearanceTest, SameStoredColoursWarnOnceAndApply) {
    WriteSettingInt(kBackColor, static_cast<int>(EncodeColor(0x336699)));
    WriteSettingInt(kFontColor, static_cast<int>(EncodeColor(0x336699)));
    // Has to exist before Start, because the warning is raised during start-up.
    MessageRecorder messages;
    Start();
    CVeltoEdit* edit = this->edit();
    // Two settings are involved, but the clash is reported once, and both colours are still
    // applied.
    EXPECT_EQ(messages.ids, std::vector<int>{IDS_SAME_COLOR});
    EXPECT_EQ(foreOf(*edit), 0x336699u);
    EXPECT_EQ(backOf(*edit), 0x336699u);
}

TEST_F(AppearanceTest, ColourChangesStoreComplementsAndKeepTheModifiedFlag) {
    Start();
    CVeltoEdit* edit = this->edit();
    MessageRecorder messages;
    edit->SetText("text");

    // Recolouring restyles the whole text, and that must not count as an edit.
    view()->ApplyFontChoice(look().GetLogFont(), 0x000000);
    EXPECT_EQ(GetSettingInt(kFontColor), -1) << "black is stored as 0xFFFFFFFF, never 0";
    EXPECT_FALSE(edit->GetModify()) << "an unchanged text stays unchanged";

    // Goes through the control as typing would, so the text is really modified before the next
    // colour change.
    Control(*edit).AddText("x");
    view()->ApplyBackColorChoice(0x00FF00);
    // The complement of 0x0000FF00 is 0xFFFF00FF.
    EXPECT_EQ(static_cast<unsigned>(GetSettingInt(kBackColor)), 0xFFFF00FFu);
    EXPECT_EQ(backOf(*edit), 0x00FF00u);
    EXPECT_TRUE(edit->GetModify()) << "an edited text stays modified";

    // The colour in force again: nothing written, nothing shown.
    wxConfigBase::Get()->DeleteEntry(SettingEntry(kBackColor.key));
    view()->ApplyBackColorChoice(0x00FF00);
    // The entry was deleted beforehand because writing the same value over itself could not be
    // noticed; now any write would bring it back.
    EXPECT_FALSE(IsStored(kBackColor.key));

    view()->ApplyFontChoice(look().GetLogFont(), 0x00FF00); // equal to the background: warned, applied
    // The recorder has been running since before the first change, so this also shows that the
    // earlier colour choices raised no warning.
    EXPECT_EQ(messages.ids, std::vector<int>{IDS_SAME_COLOR});
    EXPECT_EQ(foreOf(*edit), 0x00FF00u);
    EXPECT_EQ(look().GetTextColor(), 0x00FF00u);
}

TEST_F(AppearanceTest, ResetAppearanceWritesZeroColoursAndTheDefaultFont) {
    Start();
    CVeltoEdit* edit = this->edit();
    // Size, weight, style and name are all moved away from their defaults first, with 7 setting
    // all three style bits, so that the reset has something to undo in each.
    view()->ApplyFontChoice(EditAppearance::FontDescription(-30, 700, 7, "Noto Sans Mono CJK JP"),
                            look().GetTextColor());
    view()->ApplyBackColorChoice(0x123456);
    MessageRecorder messages;
    view()->ResetAppearance();
    // Both colours are now stored as the same number, 0, yet no warning may appear: 0 stands for
    // the system colour, and the two system colours differ.
    EXPECT_TRUE(messages.ids.empty());
    // A reset leaves 0 here, whereas a first start writes the complements of the system colours.
    EXPECT_EQ(StoredInt(kBackColor), 0);
    EXPECT_EQ(StoredInt(kFontColor), 0);
    EXPECT_EQ(GetSettingInt(kFontSize), -16);
    EXPECT_EQ(StoredInt(kFontWeight), 0);
    EXPECT_EQ(StoredInt(kFontStyle), 0);
    EXPECT_EQ(StoredString(kFontName), "");
    EXPECT_EQ(backOf(*edit), systemRgb(wxSYS_COLOUR_WINDOW));
}

TEST_F(AppearanceTest, FontStyleBitsAndTheFontDescription) {
    Start();
    CVeltoEdit* edit = this->edit();
    edit->SetText("");
    // 5 is 1 + 4, italic and strikeout without underline.
    view()->ApplyFontChoice(EditAppearance::FontDescription(0, 0, 5, ""), look().GetTextColor());
    EXPECT_EQ(edit->GetText(), "") << "an empty text survives font application";
    EXPECT_EQ(look().GetFont().GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_TRUE(look().GetFont().GetStrikethrough());
    EXPECT_FALSE(look().GetFont().GetUnderlined());
    EXPECT_EQ(GetSettingInt(kFontStyle), 5);

    LogFont font = look().GetLogFont();
    // The stored style is rebuilt from the three fields, and italic counts only when it is exactly
    // 1. Underline is still clear from style 5 and strikeout is cleared next, so the sum is 0.
    font.lfItalic = 2; // italic, but not exactly 1
    font.lfStrikeOut = 0;
    font.lfHeight = -24;
    font.lfWeight = 700;
    view()->ApplyFontChoice(font, look().GetTextColor());
    EXPECT_EQ(StoredInt(kFontStyle), 0);
    EXPECT_EQ(GetSettingInt(kFontSize), -24);
    EXPECT_EQ(GetSettingInt(kFontWeight), 700);
    EXPECT_EQ(look().GetFont().GetWeight(), wxFONTWEIGHT_BOLD);

    // A name of many double-byte characters is cut before the one that would not fit.
    view()->ApplyFontChoice(EditAppearance::FontDescription(0, 0, 0, wxString(wxUniChar(0x3042), 20)),
                            look().GetTextColor());
    // This character takes three bytes in UTF-8. Ten of them fill 30 of the 31 usable bytes, and
    // an eleventh would need 33, so it is dropped whole and not split.
    font = look().GetLogFont();
    EXPECT_EQ(wxString::FromUTF8(font.lfFaceName), wxString(wxUniChar(0x3042), 10));

    // So is a field filled to its end without a NUL: the name stored is what is drawn.
    const std::string filled = wxString(wxUniChar(0x3042), 11).utf8_string().substr(0, sizeof font.lfFaceName);
    // Eleven characters make 33 bytes, cut here to the size of the field: ten whole ones, then two
    // bytes of the eleventh and no NUL. Applying the font must stop at the end of the field and
    // drop the broken character, in the stored name as well as in the drawn one.
    std::memcpy(font.lfFaceName, filled.data(), sizeof font.lfFaceName);
    view()->ApplyFontChoice(font, look().GetTextColor());
    EXPECT_EQ(GetSettingString(kFontName), wxString(wxUniChar(0x3042), 10));
    EXPECT_EQ(look().GetFont().GetFaceName(), wxString(wxUniChar(0x3042), 10));
}

} // namespace
} // namespace velto::test
