#pragma once
// Runs a piece of work for each item of a list on several threads and hands
// the results over in list order on the calling thread, so the output of a
// run never depends on the number of threads. At most a small window of
// results waits to be handed over, however long the list.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace vanto::batch {

// The processors this process may run on (a cluster job's allocation, not
// the whole machine); at least 1.
unsigned availableCores();

// work(i) runs on any thread, for every i below count, each once;
// deliver(i, result) runs on the calling thread for i = 0, 1, 2, ... in turn.
// jobs 0 or 1 runs everything on the calling thread. An exception thrown by
// work or deliver stops the run and is thrown again here once every thread
// has ended. perThread, when given, runs on each thread that works before
// its first item, and what it returns is kept until that thread has done its
// last (a cache of that thread's own).
using ThreadScope = std::function<std::shared_ptr<void>()>;

template <typename Result>
void runOrdered(std::size_t count, unsigned jobs, const std::function<Result(std::size_t)>& work,
                const std::function<void(std::size_t, Result&)>& deliver, const ThreadScope& perThread = {}) {
    if (jobs <= 1 || count <= 1) {
        const std::shared_ptr<void> scope = perThread ? perThread() : nullptr;
        for (std::size_t i = 0; i < count; ++i) {
            Result result = work(i);
            deliver(i, result);
        }
        return;
    }
    if (jobs > count) {
        jobs = static_cast<unsigned>(count);
    }
    // Workers may run this far ahead of the item being handed over: enough
    // that a slow item, or a calling thread the system is slow to wake on a
    // busy machine, does not hold the others up. Results are small.
    const std::size_t window = std::max<std::size_t>(std::size_t{jobs} * 64, 1024);
    std::vector<std::optional<Result>> slots(window);
    std::mutex mutex;
    std::condition_variable ready;  // the item to hand over next is there
    std::condition_variable room;   // the window moved on
    std::size_t next = 0;           // the next item a worker takes
    std::size_t delivered = 0;      // items taken over by the calling thread
    int waitingForRoom = 0;
    bool stop = false;
    std::exception_ptr failure;
    auto fail = [&](std::exception_ptr error) {
        failure = failure ? failure : error;
        stop = true;
        ready.notify_one();
        room.notify_all();
    };

    auto worker = [&] {
        std::shared_ptr<void> scope;
        try {
            scope = perThread ? perThread() : nullptr;
        } catch (...) {
            const std::lock_guard lock(mutex);
            fail(std::current_exception());
            return;
        }
        std::unique_lock lock(mutex);
        while (true) {
            if (!stop && next < count && next >= delivered + window) {
                ++waitingForRoom;
                room.wait(lock, [&] { return stop || next >= count || next < delivered + window; });
                --waitingForRoom;
            }
            if (stop || next >= count) {
                return;
            }
            const std::size_t item = next++;
            lock.unlock();
            std::optional<Result> result;
            std::exception_ptr error;
            try {
                result.emplace(work(item));
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            if (error) {
                fail(error);
                return;
            }
            slots[item % window] = std::move(result);
            if (item == delivered) {
                ready.notify_one();
            }
        }
    };

    std::vector<std::thread> threads;
    threads.reserve(jobs);
    for (unsigned t = 0; t < jobs; ++t) {
        threads.emplace_back(worker);
    }
    std::vector<Result> taken;
    std::unique_lock lock(mutex);
    while (delivered < count) {
        ready.wait(lock, [&] { return stop || slots[delivered % window].has_value(); });
        if (stop) {
            break;
        }
        // Everything that is ready in a row, in one go.
        const std::size_t first = delivered;
        while (delivered < count && slots[delivered % window].has_value()) {
            taken.push_back(std::move(*slots[delivered % window]));
            slots[delivered % window].reset();
            ++delivered;
        }
        if (waitingForRoom > 0) {
            room.notify_all();
        }
        lock.unlock();
        try {
            for (std::size_t i = 0; i < taken.size(); ++i) {
                deliver(first + i, taken[i]);
            }
        } catch (...) {
            lock.lock();
            fail(std::current_exception());
            break;
        }
        taken.clear();
        lock.lock();
    }
    stop = true;
    room.notify_all();
    lock.unlock();
    for (std::thread& thread : threads) {
        thread.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace vanto::batch
