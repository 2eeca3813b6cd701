#include "platform/Settings.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/utils.h>

#include "fileio/ReplaceFile.h"
#include "platform/FileSystemPath.h"
#include "platform/Modal.h"
#include "res/CommandIds.h"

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
    bool reported = false; // the user has been told this run that it cannot be written
    int batchDepth = 0;
    bool batchPending = false;
};

StoreFile& storeFile() {
    static StoreFile file;
    return file;
}

// The file's bytes; returns 0, or the errno of a file that is there but unreadable.
int readFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    std::FILE* file = OpenStreamForReading(path);
    if (!file)
        return errno == ENOENT ? 0 : errno;
    char chunk[8192];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, got);
    const int code = std::ferror(file) ? EIO : 0;
    std::fclose(file);
    return code;
}

void reportOnce(StoreFile& file, int code) {
    if (file.reported)
        return;
    file.reported = true;
    ShowMessageWithDetail(IDS_SETTINGS_NOT_SAVED,
                          FromFileSystemPath(file.path) + "\n" + wxString(std::strerror(code), wxConvLocal));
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
    if (file.unreadable) {
        reportOnce(file, file.unreadable);
        return false;
    }
    if (file.makeFolder) {
        const wxFileName folder = wxFileName::DirName(wxFileName(FromFileSystemPath(file.path)).GetPath());
        if (!folder.DirExists())
            folder.Mkdir(0700, wxPATH_MKDIR_FULL); // a failure shows in the replacement's reason
    }
    fileio::ReplaceError error;
    if (!fileio::ReplaceFile(file.path, bytes.data(), bytes.size(), fileio::SpecialTarget::Refuse, error)) {
        reportOnce(file, error.notRegularFile ? EINVAL : error.code);
        return false;
    }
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
        file.unreadable = readFile(file.path, file.onDisk);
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
