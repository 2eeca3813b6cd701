#pragma once
// Helpers for tests that run inside the wx application of GuiTestMain.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <wx/string.h>

#include "platform/Modal.h"
#include "platform/SettingKeys.h"

class wxApp;

namespace velto::test {

// A folder of its own for each test, removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path file(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

// Records every message box by string id and answers with `answer`.
class MessageRecorder {
public:
    explicit MessageRecorder(int answer = 0x0004 /* wxOK */);
    ~MessageRecorder();
    std::vector<int> ids;
    std::vector<wxString> texts;
    int answer;

private:
    MessageHandler m_previous;
};

// The application object of a test program. The default is a bare wxApp; a program that defines this function itself
// uses its own.
wxApp* CreateTestApplication();

// Runs pending events until the queue is empty, as the main loop would at idle time.
void DrainEvents();

// The settings file that GuiTestMain gave this process (a fresh temporary file).
std::filesystem::path SettingsFile();

// Starts the settings over: an empty store at a new temporary file.
void ResetSettings();

// Whether the store holds a value under the key, whatever the default.
bool IsStored(const char* key);
// What the store holds of a setting; nothing when it holds nothing, whatever the default.
std::optional<int> StoredInt(const IntSetting& setting);
std::optional<wxString> StoredString(const StringSetting& setting);

} // namespace velto::test
