#include "InPlace.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>

#include "fileio/ReplaceFile.h"

namespace velto::conv {
namespace {

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void RememberStop(int signal) { stopSignal = signal; }

// The three signals that end a run go to a handler that only remembers them.
void StopGracefullyOnSignals() {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        if (sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_IGN)
            continue;
        action.sa_handler = RememberStop;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        sigaction(signal, &action, nullptr);
    }
}

// From this many files on, the replacements share their syncs (ReplaceBatch); fewer
// are each replaced at once, so that a sync of the whole file system is not paid for one.
constexpr std::size_t kBatchFrom = 16;

// Reads and converts one file and replaces it, or prepares its replacement in `batch`.
// Returns false after adding the reason to notes.
bool ConvertFile(const ConvertRequest& request, const std::string& path, std::size_t index,
                 fileio::ReplaceBatch* batch, struct timespec& mtime, Notes& notes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        notes.Add(std::string("cannot read: ") + std::strerror(errno));
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        notes.Add("not a regular file: left as it is");
        return false;
    }
    mtime = st.st_mtim;
    InputBytes file;
    std::string error;
    if (!ReadAll(path, file, error)) {
        notes.Add("cannot read: " + error);
        return false;
    }
    ByteBuffer out;
    if (!ConvertText(request, file, out, notes))
        return false;
    fileio::ReplaceError failure;
    const bool replaced =
        batch ? batch->Add(index, path, out.data.get(), static_cast<std::size_t>(out.size), failure)
              : fileio::ReplaceFile(path, out.data.get(), static_cast<std::size_t>(out.size),
                                    fileio::SpecialTarget::Refuse, failure);
    if (!replaced)
        notes.Add("cannot write: " + failure.Reason());
    return replaced;
}

bool KeepTime(const std::string& path, const struct timespec& mtime, Notes& notes) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, mtime};
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0)
        return true;
    notes.Add(std::string("converted, but cannot keep its time: ") + std::strerror(errno));
    return false;
}

} // namespace

bool ConvertInPlace(const ConvertRequest& request, const std::vector<std::string>& files, bool keepTime,
                    int* interrupted) {
    StopGracefullyOnSignals();
    std::vector<Notes> notes(files.size());
    std::vector<char> failed(files.size(), 0);
    std::vector<struct timespec> mtimes(files.size());
    std::unique_ptr<fileio::ReplaceBatch> batch;
    if (files.size() >= kBatchFrom)
        batch = std::make_unique<fileio::ReplaceBatch>();
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t k; (k = next.fetch_add(1)) < files.size() && !stopSignal;) {
            notes[k].name = files[k];
            try {
                failed[k] = ConvertFile(request, files[k], k, batch.get(), mtimes[k], notes[k]) ? 0 : 1;
                if (!batch && !failed[k] && keepTime)
                    failed[k] = KeepTime(files[k], mtimes[k], notes[k]) ? 0 : 1;
            } catch (const std::bad_alloc&) {
                notes[k].Add("not enough memory");
                failed[k] = 1;
            }
        }
    };
    const std::size_t threads = std::min<std::size_t>(files.size(), std::max(1u, std::thread::hardware_concurrency()));
    if (threads <= 1) {
        work();
    } else {
        // The workers never take the signals: the main thread remembers them and
        // the workers finish the files they are replacing.
        sigset_t held, previous;
        sigemptyset(&held);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP})
            sigaddset(&held, signal);
        pthread_sigmask(SIG_BLOCK, &held, &previous);
        std::vector<std::thread> pool;
        for (std::size_t t = 0; t < threads; ++t)
            pool.emplace_back(work);
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        for (std::thread& thread : pool)
            thread.join();
    }
    // The files prepared are whole: they take their targets' places, also after a signal.
    if (batch) {
        batch->Commit([&](std::size_t k, const fileio::ReplaceError* error) {
            if (error) {
                notes[k].Add("cannot write: " + error->Reason());
                failed[k] = 1;
            } else if (keepTime && !KeepTime(files[k], mtimes[k], notes[k])) {
                failed[k] = 1;
            }
        });
    }
    bool ok = true;
    for (std::size_t k = 0; k < files.size(); ++k) {
        std::fputs(notes[k].text.c_str(), stderr);
        ok = ok && !failed[k];
    }
    *interrupted = stopSignal;
    return ok;
}

} // namespace velto::conv
