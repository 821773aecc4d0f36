/*
 * Checks that an interrupt target group passes its mute and enabled switches on to its members,
 * and that it counts its references to them correctly. Target logs each switch it receives, so the
 * tests can tell a forwarded change from a skipped one. The second test nests groups and checks
 * that an addition closing a ring of owning references is refused and logged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LanternAudio/CDAudioInterruptTargetGroup.h"
#include "base_nodes/CCOwnershipWalk.h"
#include "support/TestHelpers.h"

using namespace LanternAudio;

namespace {

/** Records the switches it is given. */
class Target : public lantern::CCObject, public CDAudioInterruptProtocol
{
public:
    bool mute() override { return mute_; }
    void setMute(bool value) override
    {
        mute_ = value;
        calls.push_back(value ? "mute" : "unmute");
    }
    bool enabled() override { return enabled_; }
    void setEnabled(bool value) override
    {
        enabled_ = value;
        calls.push_back(value ? "enable" : "disable");
    }
    bool mute_ = false;
    bool enabled_ = true;
    // Keeps the order of the calls and any repeats, which the two flags alone would not show.
    std::vector<std::string> calls;
};

TEST(AudioInterruptTargetGroupTest, MembersFollowTheGroupsSwitches)
{
    auto* group = new CDAudioInterruptTargetGroup();
    auto* first = new Target();
    auto* second = new Target();
    group->addAudioInterruptTarget(first);
    // Joining brings the new member to the group's current state at once, mute first and then
    // enabled, even where the member already has those values.
    EXPECT_EQ(first->calls, (std::vector<std::string>{"unmute", "enable"}));
    group->setMute(true);
    group->setMute(true);
    group->addAudioInterruptTarget(second);
    EXPECT_TRUE(second->mute());
    EXPECT_EQ(second->calls, (std::vector<std::string>{"mute", "enable"}));
    group->setMute(false);
    EXPECT_FALSE(first->mute());
    EXPECT_FALSE(second->mute());
    // The four calls are unmute, enable, mute and unmute. The second setMute(true) changed nothing
    // in the group and was not passed on.
    EXPECT_EQ(first->calls.size(), 4u);

    group->setEnabled(false);
    EXPECT_FALSE(first->enabled());
    EXPECT_FALSE(second->enabled());

    // Every occurrence of the very target goes; the group held a reference per occurrence.
    group->addAudioInterruptTarget(first);
    // One reference is the test's own and two are the group's, as first was added twice. A single
    // removal drops both of the group's, so the count goes from 3 to 1.
    EXPECT_EQ(first->retainCount(), 3u);
    group->removeAudioInterruptTarget(first);
    EXPECT_EQ(first->retainCount(), 1u);
    group->setEnabled(true);
    EXPECT_FALSE(first->enabled());
    EXPECT_TRUE(second->enabled());

    group->release();
    EXPECT_EQ(second->retainCount(), 1u);
    first->release();
    second->release();
}

// The group's members are owning references the ownership walk follows: a group does not
// take itself, nor a group that holds it, and is walked through its members.
TEST(AudioInterruptTargetGroupTest, AGroupTakesNoMemberThatHoldsIt)
{
    auto* outer = new CDAudioInterruptTargetGroup();
    auto* inner = new CDAudioInterruptTargetGroup();
    auto* target = new Target();
    inner->addAudioInterruptTarget(target);
    outer->addAudioInterruptTarget(inner);
    // The walk reaches target through inner, so ownership is followed across more than one level.
    EXPECT_TRUE(lantern::CCOwnershipWalk::owns(outer, target));

    lantern::test::StdoutCapture out;
    outer->addAudioInterruptTarget(outer);
    inner->addAudioInterruptTarget(outer);
    const std::vector<std::string> lines = out.lines();
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines)
        EXPECT_NE(line.find("CDAudioInterruptTargetGroup::addAudioInterruptTarget: refused, it would close a ring of "
                            "owning references"),
                  std::string::npos)
            << line;
    // Only the test's own reference is left, so neither refused addition retained outer.
    EXPECT_EQ(outer->retainCount(), 1u);

    outer->release();
    EXPECT_EQ(inner->retainCount(), 1u);
    inner->release();
    EXPECT_EQ(target->retainCount(), 1u);
    target->release();
}

}  // namespace
