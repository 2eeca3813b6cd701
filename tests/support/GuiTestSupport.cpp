/*
 * Gives GUI tests scratch folders, byte-exact file access, recorded message boxes, a pumped event
 * queue and a fresh settings store. The folder and the recorder work by scope: their destructors
 * remove the folder and put the previous message handler back. The settings path is shared by the
 * whole process, and ResetSettings must run before the stored values are queried.
 */
#include "tests/support/GuiTestSupport.h"

#include <fstream>
#include <iterator>
#include <random>

#include <wx/app.h>
#include <wx/config.h>
#include <wx/defs.h>
#include <wx/evtloop.h>

#include "platform/Modal.h"
#include "platform/Settings.h"

namespace velto::test {
namespace {
std::filesystem::path g_settingsFile;
}

TempDir::TempDir() {
    std::random_device random;
    m_path = std::filesystem::temp_directory_path() / ("velto-test-" + std::to_string(random()));
    std::filesystem::create_directories(m_path);
}

TempDir::~TempDir() {
    std::error_code ignored;
    // A test may have taken the owner's rights from this folder, which would block the removal.
    // Errors go to a code, as a destructor must not throw.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(m_path, ignored);
}

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void AppendFileBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

MessageRecorder::MessageRecorder(int answer_) : answer(answer_) {
    // The handler holds this object's address and reads the answer at each call, so a test may
    // change it between boxes. Nested recorders must end in reverse order.
    m_previous = SetMessageHandler([this](int id, const wxString& text, long) {
        ids.push_back(id);
        texts.push_back(text);
        return answer;
    });
}

MessageRecorder::~MessageRecorder() { SetMessageHandler(m_previous); }

void DrainEvents() {
    // Idle handlers may queue new events: those from round 1 are handled in round 2, and those
    // from the tenth stay queued.
    for (int round = 0; round < 10; ++round) {
        if (wxTheApp)
            wxTheApp->ProcessPendingEvents();
        if (auto* loop = wxEventLoopBase::GetActive()) {
            while (loop->Pending())
                loop->Dispatch();
        }
        if (wxTheApp)
            wxTheApp->ProcessIdle();
    }
}

std::filesystem::path SettingsFile() { return g_settingsFile; }

void ResetSettings() {
    std::random_device random;
    g_settingsFile = std::filesystem::temp_directory_path() / ("velto-settings-" + std::to_string(random()) + ".ini");
    std::filesystem::remove(g_settingsFile);
    OpenSettingsStore(wxString::FromUTF8(g_settingsFile.string()));
}

bool IsStored(const char* key) { return wxConfigBase::Get()->HasEntry(SettingEntry(key)); }

std::optional<int> StoredInt(const IntSetting& setting) {
    // Asked first, because the int alone could not tell a stored value from a default.
    if (!IsStored(setting.key))
        return std::nullopt;
    return GetSettingInt(setting);
}

std::optional<wxString> StoredString(const StringSetting& setting) {
    if (!IsStored(setting.key))
        return std::nullopt;
    return GetSettingString(setting);
}

} // namespace velto::test
