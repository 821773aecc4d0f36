#ifndef LANTERN_TESTS_SUPPORT_FAILINGTHREADCREATION_H
#define LANTERN_TESTS_SUPPORT_FAILINGTHREADCREATION_H

namespace lantern {
namespace test {

/** While alive, thread creation fails (EAGAIN) on the thread that made it: a binary that uses
 *  it has its own pthread_create in front of the system's. */
class FailingThreadCreation
{
public:
    FailingThreadCreation();
    ~FailingThreadCreation();
    FailingThreadCreation(const FailingThreadCreation&) = delete;
    FailingThreadCreation& operator=(const FailingThreadCreation&) = delete;
};

}  // namespace test
}  // namespace lantern

#endif
