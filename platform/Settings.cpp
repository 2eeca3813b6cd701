#include "platform/Settings.h"

#include <cstdint>

#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/stdpaths.h>

namespace velto {
namespace {

constexpr char kVendor[] = "Orvik";
constexpr char kApplication[] = "Velto";

wxString entryOf(const wxString& key) { return "/LastStatus/" + key; }

} // namespace

int GetSettingInt(const wxString& key, int defaultValue) {
    wxConfigBase* config = wxConfigBase::Get();
    long value = 0;
    if (!config || !config->Read(entryOf(key), &value))
        return defaultValue;
    // The store holds 32-bit numbers; a value written as unsigned (0xFF000000 as
    // 4278190080) or as signed reads back as the same 32 bits.
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<unsigned long>(value)));
}

bool WriteSettingInt(const wxString& key, int value) {
    wxConfigBase* config = wxConfigBase::Get();
    if (!config || !config->Write(entryOf(key), static_cast<long>(value)))
        return false;
    return config->Flush();
}

wxString GetSettingString(const wxString& key, const wxString& defaultValue) {
    wxConfigBase* config = wxConfigBase::Get();
    wxString value;
    if (!config || !config->Read(entryOf(key), &value))
        return defaultValue;
    return value;
}

bool WriteSettingString(const wxString& key, const wxString& value) {
    wxConfigBase* config = wxConfigBase::Get();
    if (!config || !config->Write(entryOf(key), value))
        return false;
    return config->Flush();
}

void OpenSettingsStore(const wxString& path) {
    wxConfigBase* config = nullptr;
    if (path.empty()) {
#if defined(__UNIX__) && !defined(__WXMAC__)
        wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
        config = new wxFileConfig(kApplication, kVendor, wxString(), wxString(),
                                  wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_SUBDIR);
#else
        config = new wxConfig(kApplication, kVendor);
#endif
    } else {
        config = new wxFileConfig(kApplication, kVendor, path, wxString(), wxCONFIG_USE_LOCAL_FILE);
    }
    // Values are taken as they are: a face name or a time style may hold '$'.
    config->SetExpandEnvVars(false);
    delete wxConfigBase::Set(config);
}

unsigned int EncodeColor(unsigned int colorValue) { return ~colorValue; }

unsigned int DecodeColor(unsigned int stored) { return ~stored & 0x00FFFFFFu; }

} // namespace velto
