#pragma once
// Every setting of the program, each once: its key in the group LastStatus and what
// a read gives when the store does not hold it. The keys are the value names in the
// settings file and in the registry, spelled as users' stores hold them.
namespace velto {

struct IntSetting {
    const char* key;
    int defaultValue;
};

struct StringSetting {
    const char* key;
    const char* defaultValue; // UTF-8
};

// Non-zero: the status bar is hidden.
inline constexpr IntSetting kHideStatusBar{"HideStatusBar", 0};
// Non-zero: the main window stays above other windows.
inline constexpr IntSetting kTopMost{"TopMost", 0};
// Whether the Mac format may be detected, chosen and kept; the file dialog allows it
// only at exactly 1.
inline constexpr IntSetting kUseMacSave{"UseMacSave", 0};
// The editor's text limit in bytes; 0 stands for its default limit, which is written back.
inline constexpr IntSetting kLimitText{"LimitText", 0};
// The LogFont fields: lfHeight (0: kDefaultFontHeight), lfWeight (0: the default
// weight), the effects as bit 0 italic, bit 1 underline, bit 2 strike-out, and the
// face name ("": the font mapper's choice).
inline constexpr IntSetting kFontSize{"FontSize", 0};
inline constexpr IntSetting kFontWeight{"FontWeight", 0};
inline constexpr IntSetting kFontStyle{"FontStyle", 0};
inline constexpr StringSetting kFontName{"FontName", ""};
// Colours as EncodeColor stores them; 0 stands for the system's window and window-text colour.
inline constexpr IntSetting kBackColor{"BackColor", 0};
inline constexpr IntSetting kFontColor{"FontColor", 0};
// The date stamp's format, in strftime's conversion codes.
inline constexpr StringSetting kTimeStyle{"TimeStyle", "%H:%M %Y/%m/%d"};
// Non-zero: lines wrap at the window's edge.
inline constexpr IntSetting kWordWrap{"WordWrap", 0};
// The main window when it was last closed, in screen pixels, as it is when not
// maximised: its position and the size of its client area, inside the frame, menu
// and status bar (a width or height of 0: none stored, the window's own default);
// and non-zero when it was maximised.
inline constexpr IntSetting kWindowLeft{"WindowLeft", 0};
inline constexpr IntSetting kWindowTop{"WindowTop", 0};
inline constexpr IntSetting kWindowWidth{"WindowWidth", 0};
inline constexpr IntSetting kWindowHeight{"WindowHeight", 0};
inline constexpr IntSetting kWindowMaximized{"WindowMaximized", 0};

} // namespace velto
