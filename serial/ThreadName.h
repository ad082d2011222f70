#pragma once
// Names the calling thread after its part of the component, so that top -H, perf and gdb tell the
// port's threads apart (and a per-thread CPU figure can name them). Linux keeps 15 characters.
#if defined(__linux__)
#include <pthread.h>
inline void nameThisThread(const char* name) {
    pthread_setname_np(pthread_self(), name);
}
#else
inline void nameThisThread(const char*) {}
#endif
