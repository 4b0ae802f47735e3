#include "manager/OrderedWork.h"

#include <algorithm>

OrderedWork::OrderedWork(std::size_t count, unsigned maxThreads, std::size_t ahead, Work work,
                         std::function<void()> ready)
    : count(count),
      ahead(std::max<std::size_t>(1, ahead)),
      work(std::move(work)),
      ready(std::move(ready)),
      finished(count, 0),
      failures(count) {
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t threads = std::min<std::size_t>({count, hardware, std::max(1u, maxThreads)});
    try {
        for (std::size_t t = 0; t < threads; ++t)
            workers.emplace_back(&OrderedWork::workOn, this);
    } catch (...) {
        stop();
        throw;
    }
}

OrderedWork::~OrderedWork() {
    stop();
}

void OrderedWork::workOn() {
    for (;;) {
        std::size_t item;
        {
            std::unique_lock<std::mutex> hold(mutex);
            changed.wait(hold, [&] { return stopping || next == count || next < taken + ahead; });
            if (stopping || next == count)
                return;
            item = next++;
        }
        std::exception_ptr failure;
        try {
            work(item);
        } catch (...) {
            failure = std::current_exception();
        }
        bool isNext;
        {
            std::lock_guard<std::mutex> hold(mutex);
            failures[item] = failure;
            finished[item] = 1;
            isNext = item == taken;
        }
        changed.notify_all();
        if (isNext && ready)
            ready();
    }
}

bool OrderedWork::take(const std::function<void(std::size_t)>& done, std::size_t most) {
    for (std::size_t n = 0;; ++n) {
        std::size_t item;
        std::exception_ptr failure;
        {
            std::lock_guard<std::mutex> hold(mutex);
            if (taken == count)
                return true;
            if (stopping || n == most || !finished[taken])
                return false;
            item = taken;
            failure = failures[item];
        }
        if (failure) {
            stop();
            std::rethrow_exception(failure);
        }
        done(item);
        {
            std::lock_guard<std::mutex> hold(mutex);
            ++taken;
        }
        changed.notify_all();
    }
}

bool OrderedWork::nextFinished() {
    std::lock_guard<std::mutex> hold(mutex);
    return taken < count && finished[taken];
}

void OrderedWork::stop() {
    {
        std::lock_guard<std::mutex> hold(mutex);
        stopping = true;
    }
    changed.notify_all();
    for (std::thread& worker : workers)
        worker.join();
    workers.clear();
}
