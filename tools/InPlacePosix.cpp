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
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fileio/ReplaceFile.h"
#include "fileio/TerminationSignals.h"

namespace velto::conv {
namespace {

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void RememberStop(int signal) { stopSignal = signal; }

// The three signals that end a run go to a handler that only remembers them.
void StopGracefullyOnSignals() { fileio::HandleTerminationSignals(RememberStop, 0); }

// From this many files on, the replacements share their syncs (ReplaceBatch); fewer
// are each replaced at once, so that a sync of the whole file system is not paid for one.
constexpr std::size_t kBatchFrom = 16;

// Reads and converts one file and replaces it, or prepares its replacement in `batch`.
// The file stays open through `held` (set when the caller keeps it): its blocks are
// then freed only when it is closed, after the renames, on all cores. Returns false
// after adding the reason to notes.
bool ConvertFile(const ConvertRequest& request, const std::string& path, std::size_t index, fileio::ReplaceBatch* batch,
                 int* held, struct timespec& mtime, Notes& notes) {
    // Not blocking: a FIFO named here must not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        notes.Add(std::string("cannot read: ") + std::strerror(errno));
        return false;
    }
    if (held)
        *held = fd;
    struct stat st {};
    const int statCode = ::fstat(fd, &st) == 0 ? 0 : errno;
    const bool regular = statCode == 0 && S_ISREG(st.st_mode);
    InputBytes file;
    std::string error;
    const bool whole = regular && ReadAllFrom(fd, file, error);
    if (!held)
        ::close(fd);
    if (statCode != 0) {
        notes.Add(std::string("cannot read: ") + std::strerror(statCode));
        return false;
    }
    if (!regular) {
        notes.Add("not a regular file: left as it is");
        return false;
    }
    if (!whole) {
        notes.Add("cannot read: " + error);
        return false;
    }
    mtime = st.st_mtim;
    return ConvertAndReplace(
        request, file,
        [&](const fileio::ContentWriter& write, fileio::ReplaceError& failure) {
            return batch ? batch->Add(index, path, write, failure)
                         : fileio::ReplaceFile(path, write, fileio::SpecialTarget::Refuse, failure);
        },
        notes);
}

// How many descriptors a batch may keep open: what the descriptor limit leaves, raised
// to its hard limit first. The new files waiting unnamed for the commit come first
// (a crash then leaves nothing), the old files kept open take what remains.
std::size_t DescriptorsToHold(std::size_t files) {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
        ::getrlimit(RLIMIT_NOFILE, &limit);
    }
    constexpr rlim_t kSpare = 256; // for the folders, the new files and the system's own
    if (limit.rlim_cur == RLIM_INFINITY)
        return files;
    return limit.rlim_cur > kSpare ? std::min<std::size_t>(files, limit.rlim_cur - kSpare) : 0;
}

// step(0) to step(count - 1) on `threads` threads, this one among them. The others
// never take the termination signals: this thread remembers them (StopGracefullyOnSignals)
// and every thread finishes the file in hand.
template <class Step>
void OnEveryCore(std::size_t count, std::size_t threads, const Step& step) {
    std::atomic<std::size_t> next{0};
    auto run = [&] {
        for (std::size_t k; (k = next.fetch_add(1)) < count;)
            step(k);
    };
    const sigset_t signals = fileio::TerminationSignalSet();
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &signals, &previous);
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t)
        pool.emplace_back(run);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    run();
    for (std::thread& thread : pool)
        thread.join();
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
    std::vector<int> held;
    if (files.size() >= kBatchFrom) {
        const std::size_t spare = DescriptorsToHold(files.size() * 2);
        const std::size_t unnamed = std::min(files.size(), spare);
        batch = std::make_unique<fileio::ReplaceBatch>(unnamed);
        held.assign(std::min(files.size(), spare - unnamed), -1);
    }
    const std::size_t threads = std::min<std::size_t>(files.size(), std::max(1u, std::thread::hardware_concurrency()));
    auto convert = [&](std::size_t k) {
        if (stopSignal)
            return;
        notes[k].name = files[k];
        try {
            int* hold = k < held.size() ? &held[k] : nullptr;
            failed[k] = ConvertFile(request, files[k], k, batch.get(), hold, mtimes[k], notes[k]) ? 0 : 1;
            if (!batch && !failed[k] && keepTime)
                failed[k] = KeepTime(files[k], mtimes[k], notes[k]) ? 0 : 1;
        } catch (const std::bad_alloc&) {
            notes[k].Add("not enough memory");
            failed[k] = 1;
        }
    };
    OnEveryCore(files.size(), threads, convert);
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
        // The old files go now, their blocks freed side by side.
        OnEveryCore(held.size(), threads, [&](std::size_t k) {
            if (held[k] >= 0)
                ::close(held[k]);
        });
    }
    *interrupted = stopSignal;
    return ReportInOrder(notes, failed);
}

} // namespace velto::conv
