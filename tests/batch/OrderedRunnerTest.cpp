// The parallel runner hands results over in list order.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <stdexcept>
#include <thread>

#include "batch/OrderedRunner.h"

namespace vanto::batch {
namespace {

// Runs 300 items with 1, 2, 7 and 64 jobs and compares both values and hand-over order. Every
// seventh item sleeps 300 microseconds, so with several workers item 1 can be done while item 0
// still waits; order must still come out as 0 to 299.
TEST(OrderedRunner, DeliversEveryResultInOrderWhateverTheThreads) {
    for (unsigned jobs : {1u, 2u, 7u, 64u}) {
        std::atomic<int> calls{0};
        std::set<std::thread::id> threads;
        std::mutex mutex;
        std::vector<std::size_t> order;
        runOrdered<std::size_t>(
            300, jobs,
            [&](std::size_t i) {
                ++calls;
                // Uneven work, so that later items finish before earlier ones.
                std::this_thread::sleep_for(std::chrono::microseconds(i % 7 == 0 ? 300 : 0));
                // Locked only after the sleep, so the waits overlap between workers; the lock
                // guards the set of thread ids.
                const std::lock_guard lock(mutex);
                threads.insert(std::this_thread::get_id());
                return i * i;
            },
            [&](std::size_t i, std::size_t& square) {
                EXPECT_EQ(square, i * i);
                // No lock is taken here: the test relies on runOrdered never making two hand-overs
                // at once.
                order.push_back(i);
            });
        EXPECT_EQ(calls, 300) << jobs;
        ASSERT_EQ(order.size(), 300u);
        for (std::size_t i = 0; i < order.size(); ++i) {
            EXPECT_EQ(order[i], i);
        }
        if (jobs == 1) {
            // With one job the work runs on the calling thread itself and no worker is started.
            EXPECT_EQ(threads, std::set{std::this_thread::get_id()});
        }
    }
}

TEST(OrderedRunner, AFailingItemStopsTheRunAndIsThrownToTheCaller) {
    std::atomic<std::size_t> delivered{0};
    // Items 0 to 49 come before the failing one, so at most 50 hand-overs can happen. The check is
    // an upper bound because the run may stop before those finished ahead of item 50 are handed
    // over.
    EXPECT_THROW(runOrdered<int>(
                     10000, 4,
                     [](std::size_t i) {
                         if (i == 50) {
                             throw std::runtime_error("broken");
                         }
                         return 0;
                     },
                     [&](std::size_t, int&) { ++delivered; }),
                 std::runtime_error);
    EXPECT_LE(delivered, 50u);
    // Here the work succeeds and the hand-over throws; that exception must reach the caller as
    // well.
    EXPECT_THROW(runOrdered<int>(
                     100, 3, [](std::size_t) { return 0; },
                     [](std::size_t i, int&) {
                         if (i == 10) {
                             throw std::runtime_error("cannot write");
                         }
                     }),
                 std::runtime_error);
}

}  // namespace
}  // namespace vanto::batch
