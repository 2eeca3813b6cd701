// velto-conv --in-place on Windows: each file read, converted and replaced through the
// one safe replacement, on as many threads as the machine has cores. Its POSIX twin
// also shares the syncs of many files and lets an interrupt finish the files under way.
#include "InPlace.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <new>
#include <system_error>
#include <thread>

#include "ConvFiles.h"
#include "fileio/ReplaceFile.h"

namespace velto::conv {
namespace {

// Returns false after adding the reason to notes.
bool ConvertFile(const ConvertRequest& request, const std::string& path, bool keepTime, Notes& notes) {
    std::error_code code;
    const std::filesystem::path name = std::filesystem::u8path(path);
    if (!std::filesystem::is_regular_file(name, code)) {
        notes.Add(code ? "cannot read: " + code.message() : std::string("not a regular file: left as it is"));
        return false;
    }
    const auto mtime = std::filesystem::last_write_time(name, code);
    InputBytes file;
    std::string error;
    if (!ReadAll(path, file, error)) {
        notes.Add("cannot read: " + error);
        return false;
    }
    const auto replace = [&](const fileio::ContentWriter& write, fileio::ReplaceError& failure) {
        return fileio::ReplaceFile(path, write, fileio::SpecialTarget::Refuse, failure);
    };
    if (!ConvertAndReplace(request, file, replace, notes))
        return false;
    if (keepTime) {
        std::filesystem::last_write_time(name, mtime, code);
        if (code) {
            notes.Add("converted, but cannot keep its time: " + code.message());
            return false;
        }
    }
    return true;
}

} // namespace

bool ConvertInPlace(const ConvertRequest& request, const std::vector<std::string>& files, bool keepTime,
                    int* interrupted) {
    std::vector<Notes> notes(files.size());
    std::vector<char> failed(files.size(), 0);
    std::atomic<std::size_t> next{0};
    auto run = [&] {
        for (std::size_t k; (k = next.fetch_add(1)) < files.size();) {
            notes[k].name = files[k];
            try {
                failed[k] = ConvertFile(request, files[k], keepTime, notes[k]) ? 0 : 1;
            } catch (const std::bad_alloc&) {
                notes[k].Add("not enough memory");
                failed[k] = 1;
            }
        }
    };
    const std::size_t threads = std::min<std::size_t>(files.size(), std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t)
        pool.emplace_back(run);
    run();
    for (std::thread& thread : pool)
        thread.join();
    *interrupted = 0;
    return ReportInOrder(notes, failed);
}

} // namespace velto::conv
