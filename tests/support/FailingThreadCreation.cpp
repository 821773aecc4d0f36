/*
 * Defines a pthread_create that stands in front of the system's and fails with EAGAIN on a thread
 * whose flag is set.
 */
#include "support/FailingThreadCreation.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cerrno>

namespace {

thread_local bool t_failThreadCreation = false;

}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*), void* arg)
{
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    // RTLD_NEXT looks past this definition; finding it again would make the forwarded call recurse
    // without end.
    static const Create next = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    return t_failThreadCreation ? EAGAIN : next(thread, attr, start, arg);
}

namespace lantern {
namespace test {

FailingThreadCreation::FailingThreadCreation() { t_failThreadCreation = true; }

FailingThreadCreation::~FailingThreadCreation() { t_failThreadCreation = false; }

}  // namespace test
}  // namespace lantern
