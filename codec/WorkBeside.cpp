/*
 * Lends one task at a time to a thread started on first use, while the caller runs the other part
 * itself. One mutex guards the task pointer, stop flag and failure; one condition variable signals
 * both a task set and a task cleared. The pointer going back to null is what tells the caller the
 * work is done.
 */
#include "codec/WorkBeside.h"

#include <system_error>

namespace velto {

WorkBeside::~WorkBeside() {
    if (!m_thread.joinable())
        return;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void WorkBeside::Run(const std::function<void()>& beside, const std::function<void()>& here) {
    if (!m_thread.joinable() && !m_noThread) {
        try {
            m_thread = std::thread([this] { Serve(); });
        } catch (const std::system_error&) {
            // Remembered, so later calls run both parts in turn without trying to start a thread
            // again.
            m_noThread = true;
        }
    }
    if (m_noThread) {
        beside();
        here();
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_task = &beside;
        m_failure = nullptr;
    }
    m_changed.notify_all();
    // `beside` must be done before this returns, whatever `here` does: it refers to
    // the caller's state.
    const auto waitForBeside = [this] {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_task == nullptr; });
    };
    try {
        here();
    } catch (...) {
        // If both parts throw, the exception of `here` wins and the other is dropped.
        waitForBeside();
        throw;
    }
    waitForBeside();
    if (m_failure)
        std::rethrow_exception(m_failure);
}

void WorkBeside::Serve() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stop || m_task != nullptr; });
        if (m_stop)
            return;
        const std::function<void()>* task = m_task;
        lock.unlock();
        std::exception_ptr failure;
        try {
            (*task)();
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        // Set under the same lock as the cleared pointer, so the woken caller sees both.
        m_failure = failure;
        m_task = nullptr;
        m_changed.notify_all();
    }
}

} // namespace velto
