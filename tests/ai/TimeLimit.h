// Runs a piece of a test under a time limit: a loop that never ends fails
// the test (the program ends at once, as a hung loop cannot be stopped)
// instead of hanging the suite. The watch waits on a semaphore the work
// posts, so a test that ends in time never waits.
#pragma once

#include <gtest/gtest.h>

#include <semaphore.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

template <class Work> void RunWithinSeconds(int seconds, const char* what, Work work)
{
    sem_t done;
    sem_init(&done, 0, 0);
    std::thread watch([&done, seconds, what] {
        timespec until {};
        timespec_get(&until, TIME_UTC);
        until.tv_sec += seconds;
        while (sem_timedwait(&done, &until) != 0) {
            timespec now {};
            timespec_get(&now, TIME_UTC);
            if (now.tv_sec >= until.tv_sec) {
                std::fprintf(stderr, "FAILED: %s did not end within %d s\n", what, seconds);
                std::fflush(nullptr);
                std::_Exit(1);
            }
        }
    });
    work();
    sem_post(&done);
    watch.join();
    sem_destroy(&done);
}
