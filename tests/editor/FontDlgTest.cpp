// The font dialog, constructed in a real application and read back without ever
// being shown modally.
#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/fontenum.h>
#include <wx/gdicmn.h>
#include <wx/listbox.h>

#include "editor/CFontDlg.h"
#include "platform/KanaFaces.h"
#include "tests/support/GuiTestSupport.h"

namespace velto {
namespace {

// Checks that the font dialog turns a LogFont and a colour into control states and back without
// losing anything the user did not change. The dialog tests build a CFontDlg with no parent, reach
// its controls by window name, set them directly, and compare GetLogFont and GetColor with the
// values expected. Two further tests feed made-up lists to the functions that choose and order the
// faces offered. Several expectations depend on the fonts installed on the machine that runs them.
LogFont MakeFont(int height, int weight, int italic, int underline, int strikeOut, const std::string& face) {
    LogFont font;
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfItalic = static_cast<std::uint8_t>(italic);
    font.lfUnderline = static_cast<std::uint8_t>(underline);
    font.lfStrikeOut = static_cast<std::uint8_t>(strikeOut);
    SetFaceName(font, face);
    return font;
}

// EXPECT rather than ASSERT is used throughout, so one run reports every field that differs.
void ExpectSameFont(const LogFont& expected, const LogFont& actual) {
    EXPECT_EQ(expected.lfHeight, actual.lfHeight);
    EXPECT_EQ(expected.lfWidth, actual.lfWidth);
    EXPECT_EQ(expected.lfEscapement, actual.lfEscapement);
    EXPECT_EQ(expected.lfOrientation, actual.lfOrientation);
    EXPECT_EQ(expected.lfWeight, actual.lfWeight);
    EXPECT_EQ(expected.lfItalic, actual.lfItalic);
    EXPECT_EQ(expected.lfUnderline, actual.lfUnderline);
    EXPECT_EQ(expected.lfStrikeOut, actual.lfStrikeOut);
    EXPECT_EQ(expected.lfCharSet, actual.lfCharSet);
    EXPECT_EQ(expected.lfOutPrecision, actual.lfOutPrecision);
    EXPECT_EQ(expected.lfClipPrecision, actual.lfClipPrecision);
    EXPECT_EQ(expected.lfQuality, actual.lfQuality);
    EXPECT_EQ(expected.lfPitchAndFamily, actual.lfPitchAndFamily);
    // The whole field is compared, including the bytes after the NUL. Leftovers of a longer
    // earlier name would fail here even though both names read the same as C strings.
    EXPECT_EQ(0, std::memcmp(expected.lfFaceName, actual.lfFaceName, sizeof expected.lfFaceName))
        << "expected face '" << expected.lfFaceName << "', got '" << actual.lfFaceName << "'";
}

// The cast gives null both for an unknown name and for a control of another type. Throwing then
// fails the running test with the name in the message instead of dereferencing null. The dialog
// owns the list, so the reference must not outlive it.
wxListBox& List(CFontDlg& dialog, const char* name) {
    auto* list = dynamic_cast<wxListBox*>(dialog.FindWindow(name));
    if (!list)
        throw std::runtime_error(std::string("no list ") + name);
    return *list;
}

wxCheckBox& Check(CFontDlg& dialog, const char* name) {
    auto* box = dynamic_cast<wxCheckBox*>(dialog.FindWindow(name));
    if (!box)
        throw std::runtime_error(std::string("no check box ") + name);
    return *box;
}

// The second argument restricts the enumeration to fixed-width faces.
wxArrayString FixedFaces() { return wxFontEnumerator::GetFacenames(wxFONTENCODING_SYSTEM, true); }

// A face the dialog offers: one that draws kana when the system knows any.
std::string AnInstalledFixedFace() {
    // The order of KanaFacesForJapanese is kept, so the first fixed-pitch face in it wins.
    for (const wxString& face : KanaFacesForJapanese())
        if (IsFixedPitchFace(face))
            return face.utf8_string();
    // Reached when no kana face is fixed-pitch. Names starting with "@" are skipped because the
    // dialog does not list them, as the face list test checks.
    for (const wxString& face : FixedFaces())
        if (!face.StartsWith("@"))
            return face.utf8_string();
    // Empty means no usable face; callers assert on it before they build a font, since an empty
    // name would stand for the default face.
    return {};
}

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// A point is 1/72 inch, so at 96 pixels an inch 24 points give 32 pixels, and 10 points give
// 13.33, rounded to 13.
int PixelsOfPoints(int points) { return static_cast<int>(std::lround(points * wxGetDisplayPPI().y / 72.0)); }

// Weights such as 300 and 600 or an italic byte of 255 say more than a style name can. They must
// still come back exactly, so a field whose control was not touched has to keep its given value
// rather than be rebuilt from the control.
TEST(CFontDlgTest, OkWithoutChangesGivesBackTheFontAndColourAsGiven) {
    const std::string installed = AnInstalledFixedFace();
    ASSERT_FALSE(installed.empty()) << "the test machine has no fixed-pitch face";

    LogFont odd = MakeFont(18, 300, 0, 0, 0, installed); // cell height, light weight
    odd.lfWidth = 7;
    odd.lfOutPrecision = 3;
    odd.lfQuality = 5;
    odd.lfPitchAndFamily = 49;

    const struct {
        const char* what;
        LogFont font;
        unsigned int color;
    } cases[] = {
        {"system default face", MakeFont(-16, 0, 0, 0, 0, ""), 0x000000},
        {"installed face, italic, normal weight", MakeFont(-13, 400, 1, 0, 0, installed), 0x123456},
        {"missing face, bold, both effects, unlisted height", MakeFont(-14, 700, 0, 1, 1, "存在しない等幅フォント"),
         0xFFFFFF},
        {"semi-bold, odd italic byte", MakeFont(-20, 600, 255, 0, 1, installed), 0x0000FF},
        {"height 0, underline only", MakeFont(0, 0, 0, 1, 0, "Missing Mono"), 0xFF0000},
        {"odd other fields", odd, 0x808080},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CFontDlg dialog(nullptr, c.font, c.color);
        ExpectSameFont(c.font, dialog.GetLogFont());
        EXPECT_EQ(c.color, dialog.GetColor());
    }
}

TEST(CFontDlgTest, FaceListOffersTheFixedPitchFacesThatDrawKanaJapaneseFirst) {
    CFontDlg dialog(nullptr, MakeFont(-16, 0, 0, 0, 0, ""), 0);
    const wxArrayString shown = List(dialog, "faceList").GetStrings();
    // Two entries are the least that the code below needs: shown[0] is the default entry, and
    // listed.front() is undefined on an empty vector.
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(wxString::FromUTF8("(既定の等幅フォント)"), shown[0]);
    const std::vector<wxString> listed(shown.begin() + 1, shown.end());

    // The test machine has Noto CJK: its Japanese monospace face leads, its Chinese
    // and Korean ones follow; Latin-only and proportional faces are not offered.
    ASSERT_TRUE(wxFontEnumerator::IsValidFacename("Noto Sans Mono CJK JP")) << "fonts-noto-cjk is not installed";
    EXPECT_EQ(listed.front(), "Noto Sans Mono CJK JP");
    for (const char* other : {"Noto Sans Mono CJK KR", "Noto Sans Mono CJK SC"}) {
        // These faces are checked only where installed, unlike the Japanese one, whose absence
        // stops the test.
        if (wxFontEnumerator::IsValidFacename(other)) {
            EXPECT_NE(std::find(listed.begin(), listed.end(), other), listed.end()) << other;
        }
    }
    for (const char* notOffered : {"DejaVu Sans Mono", "DejaVu Sans", "Noto Sans CJK JP", "DejaVu Serif"})
        EXPECT_EQ(std::find(listed.begin(), listed.end(), notOffered), listed.end()) << notOffered;
    for (const wxString& face : listed)
        EXPECT_FALSE(face.StartsWith("@"));
}

TEST(CFontDlgTest, FacesForJapaneseTextFollowTheKanaFacesOrElseAreAllSorted) {
    const wxArrayString fixed = wxSplit("Mono Latin|Mono CJK SC|Mono CJK JP|Other Mono", '|');
    // The result takes its order from the kana list and its members from both lists: "Sans CJK JP"
    // drops out because it is not fixed-pitch, "Mono Latin" and "Other Mono" because they are not
    // known to draw kana.
    const wxArrayString kana = FacesForJapaneseText(fixed, {"Mono CJK JP", "Sans CJK JP", "Mono CJK SC"});
    EXPECT_EQ(kana, wxSplit("Mono CJK JP|Mono CJK SC", '|'));
    EXPECT_EQ(FacesForJapaneseText(fixed, {}), wxSplit("Mono CJK JP|Mono CJK SC|Mono Latin|Other Mono", '|'))
        << "nothing known to draw kana";
}

TEST(KanaFaces, FontconfigLinesGiveTheFacesThatCoverJapaneseInTheirOrder) {
    const wxArrayString lines = wxSplit(wxString::FromUTF8("Noto Sans Mono CJK JP\taa|en|ja|ko\n"
                                                           "DejaVu Sans Mono\taa|en|ru\n"
                                                           "IPAGothic,IPAゴシック\tja\n"
                                                           "Noto Sans Mono CJK JP\tja\n"
                                                           "Bad line without tab ja\n"
                                                           "Noto Sans Mono CJK KR\tja|ko"),
                                        '\n');
    // Six lines give four faces. The line without "ja" and the one without a tab are dropped, the
    // comma-separated names become two entries, and the repeated JP face keeps its first place.
    const std::vector<wxString> expected = {"Noto Sans Mono CJK JP", "IPAGothic", wxString::FromUTF8("IPAゴシック"),
                                            "Noto Sans Mono CJK KR"};
    EXPECT_EQ(ParseKanaFaces(lines), expected);
    // On this machine fontconfig answers, Japanese first.
    const std::vector<wxString> installed = KanaFacesForJapanese();
    ASSERT_FALSE(installed.empty());
    EXPECT_EQ(installed.front(), "Noto Sans Mono CJK JP");
}

TEST(CFontDlgTest, SetChoicePresetsTheControlsAndChangesComeBackAsTheyWereMade) {
    const std::string installed = AnInstalledFixedFace();
    ASSERT_FALSE(installed.empty());
    CFontDlg dialog(nullptr, MakeFont(-16, 0, 0, 0, 0, ""), 0);
    wxListBox& faces = List(dialog, "faceList");
    // Taken while the default face is selected, so the count holds no entry added for a missing
    // face.
    const unsigned int plainCount = faces.GetCount();

    // A missing face gets an entry of its own, selected; the next preset drops it again.
    const LogFont missing = MakeFont(-14, 700, 1, 1, 0, "Missing Mono");
    dialog.SetChoice(missing, 0x00336699);
    EXPECT_EQ(plainCount + 1, faces.GetCount());
    EXPECT_EQ("Missing Mono", faces.GetStringSelection());
    EXPECT_EQ(wxString::FromUTF8("太字 斜体"), List(dialog, "styleList").GetStringSelection());
    EXPECT_TRUE(Check(dialog, "underline").GetValue());
    EXPECT_FALSE(Check(dialog, "strikeOut").GetValue());
    ExpectSameFont(missing, dialog.GetLogFont());
    EXPECT_EQ(0x00336699u, dialog.GetColor());

    const LogFont bold = MakeFont(-16, 700, 0, 0, 0, installed);
    dialog.SetChoice(bold, 0x00010203);
    EXPECT_EQ(plainCount, faces.GetCount());
    EXPECT_EQ(wxString::FromUTF8(installed), faces.GetStringSelection());
    ExpectSameFont(bold, dialog.GetLogFont());
    EXPECT_EQ(0x00010203u, dialog.GetColor());

    // Now as a person would: default face, 標準 (so bold becomes 400), 12 points,
    // strike-out on, another colour.
    faces.SetSelection(0);
    List(dialog, "styleList").SetStringSelection(wxString::FromUTF8("標準"));
    // SetStringSelection returns false when the list has no such entry; without the assertion the
    // old size would stay selected and the height check below would mislead.
    ASSERT_TRUE(List(dialog, "sizeList").SetStringSelection("24"));
    Check(dialog, "strikeOut").SetValue(true);
    dynamic_cast<wxColourPickerCtrl*>(dialog.FindWindow("colour"))->SetColour(wxColour(0x11, 0x22, 0x33));

    // Starting from the last preset shows that fields without a changed control carry over from
    // it.
    LogFont expected = bold;
    SetFaceName(expected, "");
    expected.lfWeight = 400;
    // The height is negative, as in the presets: 24 points become -32 at 96 pixels an inch.
    expected.lfHeight = -PixelsOfPoints(24);
    expected.lfStrikeOut = 1;
    ExpectSameFont(expected, dialog.GetLogFont());
    // Red is the lowest byte: 0x11, 0x22, 0x33 read back as 0x00332211.
    EXPECT_EQ(0x00332211u, dialog.GetColor());

    List(dialog, "styleList").SetStringSelection(wxString::FromUTF8("斜体"));
    EXPECT_EQ(1, dialog.GetLogFont().lfItalic);
    EXPECT_EQ(400, dialog.GetLogFont().lfWeight);
}

TEST(CFontDlgTest, FaceFieldWithoutTerminatorIsReadNoFurtherAndCutToACharacter) {
    // 32 bytes and no NUL: ten あ and the first two bytes of い.
    LogFont font;
    const std::string bytes = Repeat("あ", 10) + std::string("い").substr(0, 2);
    ASSERT_EQ(sizeof font.lfFaceName, bytes.size());
    std::memcpy(font.lfFaceName, bytes.data(), bytes.size());

    CFontDlg dialog(nullptr, font, 0);
    const LogFont result = dialog.GetLogFont();
    // Unlike the fonts in the round-trip test, this one cannot come back byte for byte: the two
    // stray bytes go, leaving 30 and room for the NUL that this std::string relies on.
    EXPECT_EQ(bytes.substr(0, 30), std::string(result.lfFaceName));
}

} // namespace
} // namespace velto
