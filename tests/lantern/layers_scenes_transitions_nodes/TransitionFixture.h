#ifndef LANTERN_TESTS_LAYERS_TRANSITIONFIXTURE_H
#define LANTERN_TESTS_LAYERS_TRANSITIONFIXTURE_H

#include "support/DirectorFixture.h"

namespace lantern {
namespace test {

/** The director fixture with the director's default (3-D) projection, and with engine
 *  assertions refused unless a test accepts them. */
class TransitionFixture : public DirectorFixture
{
protected:
    void SetUp() override
    {
        DirectorFixture::SetUp();
        if (HasFatalFailure())
            return;
        director->setProjection(kCCDirectorProjectionDefault);
        engine->acceptAsserts = false;
    }
    /** One frame of the main loop, dt seconds after the last. */
    void frame(double dt = 0.1)
    {
        clock.advance(dt);
        director->mainLoop();
    }
};

}  // namespace test
}  // namespace lantern

#endif
