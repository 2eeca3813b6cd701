; The Windows installer: Velto's folder for the current user, without administrator
; rights, in the user's own programs folder. Made by scripts/windows/package.sh:
;   makensis -INPUTCHARSET UTF8 -DVERSION=0.1.0 -DFOLDER=DIR -DFILES=DIR/files.nsh
;            -DOUTFILE=SETUP.exe -DICON=velto.ico velto.nsi
; FILES defines the macros InstallFiles and RemoveFiles from the folder's listing,
; so that the uninstaller removes what was installed and nothing else.
; A 64-bit installer for the 64-bit program: it runs where the program runs (and
; under a wine without 32-bit support).
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include "${FILES}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Velto"
!define SETTINGS_KEY "Software\Orvik\Velto"
!define APPLICATION_KEY "Software\Classes\Applications\velto.exe"

Name "Velto"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Velto"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Velto ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1041 "ProductName" "Velto"
VIAddVersionKey /LANG=1041 "CompanyName" "Orvik"
VIAddVersionKey /LANG=1041 "LegalCopyright" "Copyright (C) Orvik"
VIAddVersionKey /LANG=1041 "FileDescription" "Velto setup"
VIAddVersionKey /LANG=1041 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "ProductVersion" "${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\velto.exe"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"

; The text types offered to "Open with" (プログラムから開く). The default program of
; each stays as it is: only the list of programs that can open it grows.
!macro ForEachTextType MACRO
  !insertmacro ${MACRO} ".txt"
  !insertmacro ${MACRO} ".text"
  !insertmacro ${MACRO} ".log"
  !insertmacro ${MACRO} ".ini"
  !insertmacro ${MACRO} ".csv"
  !insertmacro ${MACRO} ".htm"
  !insertmacro ${MACRO} ".html"
  !insertmacro ${MACRO} ".cgi"
!macroend
!macro OfferFor EXTENSION
  WriteRegStr HKCU "Software\Classes\${EXTENSION}\OpenWithList\velto.exe" "" ""
  WriteRegStr HKCU "${APPLICATION_KEY}\SupportedTypes" "${EXTENSION}" ""
!macroend
!macro WithdrawFrom EXTENSION
  DeleteRegKey HKCU "Software\Classes\${EXTENSION}\OpenWithList\velto.exe"
  DeleteRegKey /ifempty HKCU "Software\Classes\${EXTENSION}\OpenWithList"
  DeleteRegKey /ifempty HKCU "Software\Classes\${EXTENSION}"
!macroend

Section
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  !insertmacro InstallFiles
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Velto.lnk" "$INSTDIR\velto.exe" "" "$INSTDIR\velto.exe" 0

  WriteRegStr HKCU "${APPLICATION_KEY}" "FriendlyAppName" "Velto"
  WriteRegStr HKCU "${APPLICATION_KEY}\DefaultIcon" "" "$\"$INSTDIR\velto.exe$\",0"
  WriteRegStr HKCU "${APPLICATION_KEY}\shell\open\command" "" "$\"$INSTDIR\velto.exe$\" $\"%1$\""
  !insertmacro ForEachTextType OfferFor

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Velto"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Orvik"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "https://velto.example.org/"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$\"$INSTDIR\velto.exe$\",0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" "$\"$INSTDIR\uninstall.exe$\""
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" "$\"$INSTDIR\uninstall.exe$\" /S"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; The settings go too when the user says so; a silent uninstall keeps them unless
; it is given /REMOVESETTINGS.
Section "Uninstall"
  SetShellVarContext current
  !insertmacro RemoveFiles
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Velto.lnk"

  !insertmacro ForEachTextType WithdrawFrom
  DeleteRegKey HKCU "${APPLICATION_KEY}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"

  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/REMOVESETTINGS" $R1
  ${If} ${Errors}
    MessageBox MB_YESNO|MB_ICONQUESTION "Veltoの設定（HKEY_CURRENT_USER\${SETTINGS_KEY}）も削除しますか？" /SD IDNO IDNO keep
  ${EndIf}
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKCU "Software\Orvik"
  keep:
SectionEnd
