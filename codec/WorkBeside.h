#pragma once
// A thread kept for work that runs beside the caller's, one piece at a time: a long
// job cut into pieces, where each piece has a part that must stay on the caller's
// thread and a part that need not, runs both parts of neighbouring pieces at once.
// Starting a thread for every piece would cost more than some pieces take.
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace velto {

class WorkBeside {
public:
    WorkBeside() = default;
    WorkBeside(const WorkBeside&) = delete;
    WorkBeside& operator=(const WorkBeside&) = delete;
    ~WorkBeside(); // stops the thread and waits for it

    // Runs `beside` on the kept thread while `here` runs on this one, and returns when
    // both have. With no thread to be had, runs `beside` and then `here` here. What
    // `beside` throws is thrown here once `here` is done.
    void Run(const std::function<void()>& beside, const std::function<void()>& here);

private:
    void Serve();

    std::thread m_thread;
    bool m_noThread = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    const std::function<void()>* m_task = nullptr; // set for the thread, cleared when done
    bool m_stop = false;
    std::exception_ptr m_failure;
};

} // namespace velto
