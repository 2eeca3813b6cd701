// The Windows twin: a settings file is used only when a test names one (the store is
// the registry). Windows has no FIFO in a file's place and no other owners to fear
// in the user's profile; the size limit holds the same.
#include "platform/SettingsFile.h"

#include <cerrno>
#include <cstdio>

#include "platform/FileSystemPath.h"

namespace velto {

bool IsOwnSettingsPlace(const std::string&) { return true; }

bool SettingsFileExists(const std::string&) { return true; } // nothing to make private

void MakeSettingsFilePrivate(const std::string&) {}

SettingsFileContents ReadSettingsFile(const std::string& path) {
    SettingsFileContents contents;
    using State = SettingsFileContents::State;
    std::FILE* file = OpenStreamForReading(path);
    if (!file) {
        if (errno != ENOENT) {
            contents.state = State::Unreadable;
            contents.code = errno;
        }
        return contents;
    }
    char chunk[8192];
    std::size_t got;
    while (contents.state == State::Read && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        contents.bytes.append(chunk, got);
        if (contents.bytes.size() > kSettingsFileLimit)
            contents.state = State::TooLarge;
    }
    if (contents.state == State::Read && std::ferror(file)) {
        contents.state = State::Unreadable;
        contents.code = EIO;
    }
    std::fclose(file);
    if (contents.state != State::Read)
        contents.bytes.clear();
    return contents;
}

} // namespace velto
