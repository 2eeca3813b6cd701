#pragma once
// The settings store: named values in the group LastStatus of the per-user
// configuration (vendor "Orvik", application "Velto"). Nothing is cached here;
// every read goes to wxConfig, and every write that changes the store's contents
// reaches its file at once.
//
// On Linux the store is a file, by default $XDG_CONFIG_HOME/Velto/Velto.conf (or
// ~/.config/Velto/Velto.conf), its folder made on first use. wxFileConfig holds the
// values in memory only and never writes by itself: each change is saved through the
// one safe replacement of a file, so the file is never missing or half-written, and a
// symbolic link to it stays. A file that cannot be written is reported once a run.
//
// On Windows the store is the registry, as wxConfig keeps it there: the values
// under HKEY_CURRENT_USER\Software\Orvik\Velto\LastStatus, written by wx itself.
#include <wx/string.h>

#include "platform/SettingKeys.h"

namespace velto {

// The wxConfig path of a setting's value: its key in the group LastStatus.
wxString SettingEntry(const char* key);

// The setting's value, or its default when the store does not hold it.
int GetSettingInt(const IntSetting& setting);
bool WriteSettingInt(const IntSetting& setting, int value);
wxString GetSettingString(const StringSetting& setting);
bool WriteSettingString(const StringSetting& setting, const wxString& value);

// Writes the store's file when wxConfig holds something that the file does not, as
// after a direct change through wxConfig (the recent-file list). Returns false when
// the file could not be written (the user has been told once).
bool SaveSettings();

// Creates the store at its per-user place, or at `path` (a local file; tests pass a
// temporary one), and installs it as wx's global configuration.
void OpenSettingsStore(const wxString& path = wxString());

// The default place of the settings file on Linux: $XDG_CONFIG_HOME/Velto/Velto.conf
// when XDG_CONFIG_HOME is an absolute path, else $HOME/.config/Velto/Velto.conf.
wxString DefaultSettingsPath();

// While one of these lives, writes are gathered and the file is written once at its
// end: start-up writes its values back in one go.
class SettingsWriteBatch {
public:
    SettingsWriteBatch();
    ~SettingsWriteBatch();
    SettingsWriteBatch(const SettingsWriteBatch&) = delete;
    SettingsWriteBatch& operator=(const SettingsWriteBatch&) = delete;
};

// Colours are stored as the bitwise complement so that 0 can mean the system colour.
// The colour value is 0x00BBGGRR, as wxColour::GetRGB gives it.
unsigned int EncodeColor(unsigned int colorValue);
unsigned int DecodeColor(unsigned int stored); // (~stored) & 0x00FFFFFF

} // namespace velto
