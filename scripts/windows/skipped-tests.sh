#!/usr/bin/env bash
# The ctest names that the Windows run leaves out, as one regular expression for
# ctest -E, each with the reason it cannot mean anything under wine. (Whole sources
# left out of the Windows build are listed in tests/windows/CMakeLists.txt.)
skipped=(
    # The short-name lookup finds a name typed in another case on a file system that
    # tells cases apart; Windows's own file system opens it as typed.
    '^OpenByPathTest\.ShortNameOpensUnderTheSpellingOnDiskAndBecomesTheCurrentDirectory$'
    '^OpenByPathTest\.LongNamesAreOpenedUnchangedAndLeaveTheDirectory$'
    '^OpenByPathTest\.ExpandedNameLongerThanTheOldPathLimitStillOpens$'
    '^OpenByPathTest\.RecentFilesOpenByNameAndAMissingOneLeavesListMenuAndSettings$'
    # POSIX paths with "/" separators, which wx spells with "\" on Windows.
    '^FrameTest\.HelpPageIsBesideTheExecutable$'
    # Types a character beyond U+FFFF as one wchar_t, which has 16 bits on Windows.
    '^TextTest\.EnteredTextTheWorkingTextCannotHoldBecomesGeta$'
    # Wine has no Japanese fixed-pitch face of its own for the default font.
    '^EditTest\.DefaultFontIsFixedPitchWithTabsOfEightDigits$'
    # Its second half expects fontconfig's first answer; Windows enumerates its faces.
    '^KanaFaces\.FontconfigLinesGiveTheFacesThatCoverJapaneseInTheirOrder$'
    # wxMSW's preview needs a printer's device context, and wine here has no printer.
    '^PrintCommandTest\.PreviewCountsThePagesOnceItReachesTheLast$'
    '^PrintCommandTest\.PrinterSetupChoosesThePaperOfTheNextPreview$'
    # Holds the box's figure to Linux's /proc/meminfo; wine rounds its own figure differently.
    '^AboutTest\.TheBoxShowsTheMachineAndTheEditableSize$'
)
( IFS='|'; echo "${skipped[*]}" )
