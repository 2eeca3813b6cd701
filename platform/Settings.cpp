#include "platform/Settings.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <wx/app.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/utils.h>

#include "fileio/ReplaceFile.h"
#include "platform/FileSystemPath.h"
#include "platform/Modal.h"
#include "platform/SettingsFile.h"
#include "res/CommandIds.h"
#include "res/Strings.h"

namespace velto {
namespace {

constexpr char kVendor[] = "Orvik";
constexpr char kApplication[] = "Velto";

// The file behind the store and what it holds on disk, so that a write that
// changes nothing is never made.
struct StoreFile {
    std::string path; // empty where the platform keeps the settings (the registry)
    bool makeFolder = false; // the default place: its folder is made on first use
    std::string onDisk; // the bytes last read or written
    int unreadable = 0; // errno when the file exists but could not be read: never overwritten
    int refusal = 0; // the message of a file not used at all (another's, no regular file, too large)
    bool reported = false; // the user has been told this run that it cannot be written or used
    int batchDepth = 0;
    bool batchPending = false;
};

StoreFile& storeFile() {
    static StoreFile file;
    return file;
}

void reportOnce(StoreFile& file, int stringId, const wxString& reason = wxString()) {
    if (file.reported)
        return;
    file.reported = true;
    wxString detail = FromFileSystemPath(file.path);
    if (!reason.empty())
        detail += "\n" + reason;
    ShowMessageWithDetail(stringId, detail);
}

wxString systemReason(int code) { return wxString(std::strerror(code), wxConvLocal); }

// A store not used is told of once the main window is up (or at its first write,
// whichever comes first), not in a message box before any window.
void tellOfRefusal() {
    StoreFile& file = storeFile();
    if (file.refusal)
        reportOnce(file, file.refusal);
}

int refusalOf(SettingsFileContents::State state) {
    switch (state) {
    case SettingsFileContents::State::Foreign: return IDS_SETTINGS_FOREIGN;
    case SettingsFileContents::State::NotRegular: return IDS_SETTINGS_NOT_REGULAR;
    case SettingsFileContents::State::TooLarge: return IDS_SETTINGS_TOO_LARGE;
    default: return 0;
    }
}

} // namespace

wxString SettingEntry(const char* key) { return wxString("/LastStatus/") + key; }

int GetSettingInt(const IntSetting& setting) {
    wxConfigBase* config = wxConfigBase::Get();
    // Read wider than 32 bits, since long has only 32 on Windows: the store holds
    // 32-bit numbers, and a value written as unsigned (0xFF000000 as 4278190080) or as
    // signed reads back as the same 32 bits.
    wxLongLong_t value = 0;
    if (!config || !config->Read(SettingEntry(setting.key), &value))
        return setting.defaultValue;
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<unsigned long long>(value)));
}

bool WriteSettingInt(const IntSetting& setting, int value) {
    wxConfigBase* config = wxConfigBase::Get();
    if (!config || !config->Write(SettingEntry(setting.key), static_cast<long>(value)))
        return false;
    return SaveSettings();
}

wxString GetSettingString(const StringSetting& setting) {
    wxConfigBase* config = wxConfigBase::Get();
    wxString value;
    if (!config || !config->Read(SettingEntry(setting.key), &value))
        return wxString::FromUTF8(setting.defaultValue);
    return value;
}

bool WriteSettingString(const StringSetting& setting, const wxString& value) {
    wxConfigBase* config = wxConfigBase::Get();
    if (!config || !config->Write(SettingEntry(setting.key), value))
        return false;
    return SaveSettings();
}

bool SaveSettings() {
    wxConfigBase* config = wxConfigBase::Get();
    StoreFile& file = storeFile();
    if (!config)
        return false;
    if (file.path.empty())
        return config->Flush();
    if (file.batchDepth > 0) {
        file.batchPending = true;
        return true;
    }
    auto* fileConfig = dynamic_cast<wxFileConfig*>(config);
    wxMemoryOutputStream stream;
    if (!fileConfig || !fileConfig->Save(stream, wxConvUTF8))
        return false;
    std::string bytes(static_cast<std::size_t>(stream.GetLength()), '\0');
    stream.CopyTo(bytes.data(), bytes.size());
    if (bytes == file.onDisk)
        return true;
    if (file.refusal) {
        tellOfRefusal();
        return false;
    }
    if (file.unreadable) {
        reportOnce(file, IDS_SETTINGS_NOT_SAVED, systemReason(file.unreadable));
        return false;
    }
    if (file.makeFolder) {
        const wxFileName folder = wxFileName::DirName(wxFileName(FromFileSystemPath(file.path)).GetPath());
        if (!folder.DirExists())
            folder.Mkdir(0700, wxPATH_MKDIR_FULL); // a failure shows in the replacement's reason
    }
    // Checked again at each write: another user may have made the folder meanwhile.
    if (!IsOwnSettingsPlace(file.path)) {
        file.refusal = IDS_SETTINGS_FOREIGN;
        tellOfRefusal();
        return false;
    }
    const bool made = !SettingsFileExists(file.path);
    fileio::ReplaceError error;
    if (!fileio::ReplaceFile(file.path, bytes.data(), bytes.size(), fileio::SpecialTarget::Refuse, error)) {
        wxString reason = systemReason(error.notRegularFile ? EINVAL : error.code);
        if (!error.refusedLink.empty())
            reason = wxString::Format(LoadString(IDS_LINK_NOT_FOLLOWED), FromFileSystemPath(error.refusedLink));
        reportOnce(file, IDS_SETTINGS_NOT_SAVED, reason);
        return false;
    }
    if (made)
        MakeSettingsFilePrivate(file.path); // under a umask of 002 too, or the next start would refuse it
    file.onDisk = std::move(bytes);
    return true;
}

wxString DefaultSettingsPath() {
    wxString base;
    if (!wxGetEnv("XDG_CONFIG_HOME", &base) || !wxIsAbsolutePath(base))
        base = wxGetHomeDir() + "/.config";
    return base + "/" + kApplication + "/" + kApplication + ".conf";
}

void OpenSettingsStore(const wxString& path) {
    StoreFile& file = storeFile();
    file = StoreFile();
    wxConfigBase* config = nullptr;
#if defined(__UNIX__) && !defined(__WXMAC__)
    file.makeFolder = path.empty();
    file.path = ToFileSystemPath(path.empty() ? DefaultSettingsPath() : path);
#else
    if (!path.empty())
        file.path = ToFileSystemPath(path);
    else
        config = new wxConfig(kApplication, kVendor);
#endif
    if (!file.path.empty()) {
        SettingsFileContents contents = ReadSettingsFile(file.path);
        file.onDisk = std::move(contents.bytes);
        file.unreadable = contents.state == SettingsFileContents::State::Unreadable ? contents.code : 0;
        file.refusal = refusalOf(contents.state);
        if (file.refusal && wxTheApp)
            wxTheApp->CallAfter([] { tellOfRefusal(); });
        // Read from memory, the configuration has no file of its own to write behind
        // our back (its Flush and its destructor write nothing); SaveSettings writes it.
        wxMemoryInputStream stream(file.onDisk.data(), file.onDisk.size());
        config = new wxFileConfig(stream, wxConvAuto());
    }
    // Values are taken as they are: a face name or a time style may hold '$'.
    config->SetExpandEnvVars(false);
    delete wxConfigBase::Set(config);
}

SettingsWriteBatch::SettingsWriteBatch() { ++storeFile().batchDepth; }

SettingsWriteBatch::~SettingsWriteBatch() {
    StoreFile& file = storeFile();
    if (--file.batchDepth == 0 && file.batchPending) {
        file.batchPending = false;
        SaveSettings();
    }
}

unsigned int EncodeColor(unsigned int colorValue) { return ~colorValue; }

unsigned int DecodeColor(unsigned int stored) { return ~stored & 0x00FFFFFFu; }

} // namespace velto
