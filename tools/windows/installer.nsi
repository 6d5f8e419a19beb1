; The Windows installer: both programs, the demo profile, the players' README in English and in
; Russian and the licence, a Start menu entry, "Open with" for profiles and an entry in Apps &
; features. It installs for the current user without administrator rights; run as administrator it
; offers to install for all users, with the current user as the answer Enter gives.
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.2.3.4 -DSTAGE=<folder with the files> -DICON=<.ico>
;            -DPUBLISHER=<maker> -DCOPYRIGHT=<line> -DOUTFILE=<setup.exe> installer.nsi
; /S installs (and the uninstaller uninstalls) without a window; /AllUsers asks for all users.

Unicode true
; 64-bit stubs: the programs are 64-bit, and the installer then sees the 64-bit registry and
; Program Files without redirection.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define PRODUCT "Orvane Profile Editor"
!define EDITOR "orvane-profile-editor.exe"
!define TOOL "orvane-profile.exe"
!define UNINSTALLER "uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\OrvaneProfileEditor"
!define PROGID "OrvaneProfileEditor.Profile"
!define EXTENSION ".MassEffectProfile"
!define SHORTCUT "${PRODUCT}.lnk"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} setup"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${COPYRIGHT}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EDITOR}"
; The README in the installer's language.
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\$(ReadmeFile)"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one used where the system's is neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Russian"

LangString ReadmeFile ${LANG_ENGLISH} "README.txt"
LangString ReadmeFile ${LANG_RUSSIAN} "README.ru.txt"
LangString SectionProgram ${LANG_ENGLISH} "${PRODUCT}"
LangString SectionProgram ${LANG_RUSSIAN} "${PRODUCT}"
LangString SectionDesktop ${LANG_ENGLISH} "Desktop shortcut"
LangString SectionDesktop ${LANG_RUSSIAN} "Ярлык на рабочем столе"
LangString TypeName ${LANG_ENGLISH} "Mass Effect profile"
LangString TypeName ${LANG_RUSSIAN} "Профиль Mass Effect"
LangString AskAllUsers ${LANG_ENGLISH} "Install ${PRODUCT} for all users of this computer?$\r$\n$\r$\nChoose No to install it for you alone."
LangString AskAllUsers ${LANG_RUSSIAN} "Установить ${PRODUCT} для всех пользователей этого компьютера?$\r$\n$\r$\n«Нет» установит программу только для вас."
LangString AllUsersRefused ${LANG_ENGLISH} "Installing for all users needs administrator rights. Run the installer as administrator."
LangString AllUsersRefused ${LANG_RUSSIAN} "Для установки для всех пользователей нужны права администратора. Запустите установщик от имени администратора."
LangString UninstallNeedsAdmin ${LANG_ENGLISH} "${PRODUCT} is installed for all users: uninstalling it needs administrator rights. Run the uninstaller as administrator."
LangString UninstallNeedsAdmin ${LANG_RUSSIAN} "${PRODUCT} установлена для всех пользователей: для удаления нужны права администратора. Запустите удаление от имени администратора."
LangString AskTakeOver ${LANG_ENGLISH} "Mass Effect profiles (*${EXTENSION}) now open with $0.$\r$\n$\r$\nOpen them with ${PRODUCT} instead? ${PRODUCT} is offered under Open with either way."
LangString AskTakeOver ${LANG_RUSSIAN} "Профили Mass Effect (*${EXTENSION}) сейчас открываются программой $0.$\r$\n$\r$\nОткрывать их программой ${PRODUCT}? В списке «Открыть с помощью» она будет в любом случае."

; "1" when installing for all users, in HKLM and Program Files.
Var AllUsers

; The shell folders and SHCTX (HKCU or HKLM) of the chosen install.
!macro ChooseContext
    ${If} $AllUsers == "1"
        SetShellVarContext all
    ${Else}
        SetShellVarContext current
    ${EndIf}
!macroend

Function .onInit
    ; $INSTDIR as /D= left it, or the default (read before the context can change $LOCALAPPDATA).
    StrCpy $4 $INSTDIR
    StrCpy $5 "$LOCALAPPDATA\Programs\${PRODUCT}"
    UserInfo::GetAccountType
    Pop $0
    ${GetParameters} $1
    ClearErrors
    ${GetOptions} $1 "/AllUsers" $2
    ${IfNot} ${Errors}
        ${If} $0 != "Admin"
            MessageBox MB_OK|MB_ICONSTOP "$(AllUsersRefused)" /SD IDOK
            SetErrorLevel 5
            Quit
        ${EndIf}
        StrCpy $AllUsers "1"
    ${ElseIf} $0 == "Admin"
        ; An installed copy is updated where it is, for all users or for this one; without one an
        ; administrator is asked.
        ReadRegStr $2 HKLM "${UNINSTALL_KEY}" "InstallLocation"
        ReadRegStr $3 HKCU "${UNINSTALL_KEY}" "InstallLocation"
        ${If} $2 != ""
            StrCpy $AllUsers "1"
        ${ElseIf} $3 == ""
        ${AndIf} ${Cmd} `MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "$(AskAllUsers)" /SD IDNO IDYES`
            StrCpy $AllUsers "1"
        ${EndIf}
    ${EndIf}
    !insertmacro ChooseContext
    ; A folder given with /D= stands; otherwise an installed version is replaced in its folder.
    ${If} $4 == $5
        ${If} $AllUsers == "1"
            StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
        ${EndIf}
        ReadRegStr $3 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
        ${If} $3 != ""
            StrCpy $INSTDIR $3
        ${EndIf}
    ${EndIf}
FunctionEnd

Section "$(SectionProgram)" SecProgram
    SectionIn RO
    SetOutPath "$INSTDIR"
    File "${STAGE}/${EDITOR}"
    File "${STAGE}/${TOOL}"
    File "${STAGE}/README.txt"
    File "${STAGE}/README.ru.txt"
    File "${STAGE}/LICENSE.txt"
    ; The editor copies it to the player's own folder before opening it.
    SetOutPath "$INSTDIR\demo"
    File "${STAGE}/demo/Profile.MassEffectProfile"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"

    CreateShortcut "$SMPROGRAMS\${SHORTCUT}" "$INSTDIR\${EDITOR}" "" "$INSTDIR\${EDITOR}" 0

    ; "Open with": the program's own type, listed for the extension beside any other, and the
    ; application's entry, both with the program's icon.
    WriteRegStr SHCTX "Software\Classes\${PROGID}" "" "$(TypeName)"
    WriteRegStr SHCTX "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\${EDITOR},0"
    WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\${EDITOR}" "%1"'
    WriteRegStr SHCTX "Software\Classes\${EXTENSION}\OpenWithProgids" "${PROGID}" ""
    WriteRegStr SHCTX "Software\Classes\Applications\${EDITOR}" "FriendlyAppName" "${PRODUCT}"
    WriteRegStr SHCTX "Software\Classes\Applications\${EDITOR}\DefaultIcon" "" "$INSTDIR\${EDITOR},0"
    WriteRegStr SHCTX "Software\Classes\Applications\${EDITOR}\shell\open\command" "" '"$INSTDIR\${EDITOR}" "%1"'
    WriteRegStr SHCTX "Software\Classes\Applications\${EDITOR}\SupportedTypes" "${EXTENSION}" ""
    ; Double-click opens the editor where no program owns the type yet; a type another program owns
    ; is taken over only when the player says so (never in a silent install).
    ReadRegStr $0 HKCR "${EXTENSION}" ""
    ${If} $0 == ""
    ${OrIf} $0 == "${PROGID}"
        WriteRegStr SHCTX "Software\Classes\${EXTENSION}" "" "${PROGID}"
    ${Else}
        ReadRegStr $1 HKCR "$0" ""
        ${If} $1 != ""
            StrCpy $0 $1
        ${EndIf}
        ${If} ${Cmd} `MessageBox MB_YESNO|MB_ICONQUESTION "$(AskTakeOver)" /SD IDNO IDYES`
            WriteRegStr SHCTX "Software\Classes\${EXTENSION}" "" "${PROGID}"
        ${EndIf}
    ${EndIf}
    ; SHCNE_ASSOCCHANGED: Explorer shows the new icon and verb at once.
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

    ; Apps & features.
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EDITOR},0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    ${If} $AllUsers == "1"
        WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}" /AllUsers'
        WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /AllUsers /S'
    ${Else}
        WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
        WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    ${EndIf}
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    IntFmt $0 "0x%08X" $0
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section /o "$(SectionDesktop)" SecDesktop
    CreateShortcut "$DESKTOP\${SHORTCUT}" "$INSTDIR\${EDITOR}" "" "$INSTDIR\${EDITOR}" 0
SectionEnd

Function un.onInit
    ${GetParameters} $1
    ClearErrors
    ${GetOptions} $1 "/AllUsers" $2
    ${IfNot} ${Errors}
        UserInfo::GetAccountType
        Pop $0
        ${If} $0 != "Admin"
            MessageBox MB_OK|MB_ICONSTOP "$(UninstallNeedsAdmin)" /SD IDOK
            SetErrorLevel 5
            Quit
        ${EndIf}
        StrCpy $AllUsers "1"
    ${EndIf}
    !insertmacro ChooseContext
FunctionEnd

; Only what the installer made goes: the player's profiles, backups, originals and journals stay,
; also ones kept in the program's folder, which is then left in place.
Section "Uninstall"
    Delete "$INSTDIR\${EDITOR}"
    Delete "$INSTDIR\${TOOL}"
    Delete "$INSTDIR\README.txt"
    Delete "$INSTDIR\README.ru.txt"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\${UNINSTALLER}"
    Delete "$INSTDIR\demo\Profile.MassEffectProfile"
    RMDir "$INSTDIR\demo"
    RMDir "$INSTDIR"

    Delete "$SMPROGRAMS\${SHORTCUT}"
    Delete "$DESKTOP\${SHORTCUT}"

    ReadRegStr $0 SHCTX "Software\Classes\${EXTENSION}" ""
    ${If} $0 == "${PROGID}"
        DeleteRegValue SHCTX "Software\Classes\${EXTENSION}" ""
    ${EndIf}
    DeleteRegValue SHCTX "Software\Classes\${EXTENSION}\OpenWithProgids" "${PROGID}"
    DeleteRegKey /ifempty SHCTX "Software\Classes\${EXTENSION}\OpenWithProgids"
    DeleteRegKey /ifempty SHCTX "Software\Classes\${EXTENSION}"
    DeleteRegKey SHCTX "Software\Classes\${PROGID}"
    DeleteRegKey SHCTX "Software\Classes\Applications\${EDITOR}"
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
