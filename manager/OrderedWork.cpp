#include "manager/OrderedWork.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Progress {
    std::mutex mutex;
    std::condition_variable finished;
    std::size_t next = 0;  // the next item a worker takes
    bool stop = false;
    std::vector<char> ready;
    std::vector<std::exception_ptr> failures;
};

void workOn(Progress& progress, std::size_t count, const std::function<void(std::size_t)>& work) {
    for (;;) {
        std::size_t item;
        {
            std::lock_guard<std::mutex> hold(progress.mutex);
            if (progress.stop || progress.next == count)
                return;
            item = progress.next++;
        }
        std::exception_ptr failure;
        try {
            work(item);
        } catch (...) {
            failure = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> hold(progress.mutex);
            progress.failures[item] = failure;
            progress.ready[item] = 1;
        }
        progress.finished.notify_all();
    }
}

}  // namespace

void runInOrder(std::size_t count, unsigned maxThreads, const std::function<void(std::size_t)>& work,
                const std::function<void(std::size_t)>& done) {
    if (count == 0)
        return;
    Progress progress;
    progress.ready.assign(count, 0);
    progress.failures.assign(count, nullptr);
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t threads = std::min<std::size_t>({count, hardware, std::max(1u, maxThreads)});

    std::vector<std::thread> workers;
    auto stopWorkers = [&] {
        {
            std::lock_guard<std::mutex> hold(progress.mutex);
            progress.stop = true;
        }
        for (std::thread& worker : workers)
            worker.join();
        workers.clear();
    };
    try {
        for (std::size_t t = 0; t < threads; ++t)
            workers.emplace_back(workOn, std::ref(progress), count, std::cref(work));
        for (std::size_t item = 0; item < count; ++item) {
            std::exception_ptr failure;
            {
                std::unique_lock<std::mutex> hold(progress.mutex);
                progress.finished.wait(hold, [&] { return progress.ready[item] != 0; });
                failure = progress.failures[item];
            }
            if (failure)
                std::rethrow_exception(failure);
            done(item);
        }
    } catch (...) {
        stopWorkers();
        throw;
    }
    stopWorkers();
}
