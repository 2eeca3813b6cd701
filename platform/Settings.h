#pragma once
// The settings store: named values in the group LastStatus of the per-user
// configuration (vendor "Orvik", application "Velto"). Nothing is cached here;
// every read and write goes to wxConfig at once.
#include <wx/string.h>

class wxConfigBase;

namespace velto {

int GetSettingInt(const wxString& key, int defaultValue);
bool WriteSettingInt(const wxString& key, int value);
wxString GetSettingString(const wxString& key, const wxString& defaultValue);
bool WriteSettingString(const wxString& key, const wxString& value);

// Creates the store at its per-user place, or at `path` (a local file; tests pass a
// temporary one), and installs it as wx's global configuration.
void OpenSettingsStore(const wxString& path = wxString());

// Colours are stored as the bitwise complement so that 0 can mean the system colour.
// The colour value is 0x00BBGGRR, as wxColour::GetRGB gives it.
unsigned int EncodeColor(unsigned int colorValue);
unsigned int DecodeColor(unsigned int stored); // (~stored) & 0x00FFFFFF

} // namespace velto
