/*
 * Keeps an ordered list of targets and fans each change of the group's two switches out to them. A
 * target that is also an engine object is retained on joining and released on leaving or with the
 * group. Other targets are held by bare pointer, so they must be removed before they are
 * destroyed.
 */
#include "LanternAudio/CDAudioInterruptTargetGroup.h"

#include <algorithm>

#include "base_nodes/CCOwnershipWalk.h"

namespace LanternAudio {

namespace {

void listMembers(CDAudioInterruptTargetGroup* group, lantern::CCOwnedObjects& owned) { group->listOwned(owned); }

// The constant exists for its initialiser, which registers the lister with the ownership walk
// during static initialisation.
const bool s_membersListed = lantern::CCOwnershipWalk::addKind(&listMembers);

}  // namespace

CDAudioInterruptTargetGroup::CDAudioInterruptTargetGroup()
{
    children_.reserve(32);
}

CDAudioInterruptTargetGroup::~CDAudioInterruptTargetGroup()
{
    for (Member& member : children_)
    {
        if (member.object)
            member.object->release();
    }
}

void CDAudioInterruptTargetGroup::addAudioInterruptTarget(CDAudioInterruptProtocol* target)
{
    if (!target)
        return;
    // Casts across to an unrelated base; null marks a target that is neither retained nor listed.
    Member member{target, dynamic_cast<lantern::CCObject*>(target)};
    if (lantern::CCOwnershipWalk::closesRing(this, member.object, "CDAudioInterruptTargetGroup::addAudioInterruptTarget"))
        return;
    target->setMute(mute_);
    target->setEnabled(enabled_);
    if (member.object)
        member.object->retain();
    children_.push_back(member);
}

void CDAudioInterruptTargetGroup::removeAudioInterruptTarget(CDAudioInterruptProtocol* target)
{
    // Releases wait until the list is whole again, since a release may run a destructor that
    // reaches back into this group. A target added twice is released twice, matching its retains.
    std::vector<lantern::CCObject*> released;
    auto end = std::remove_if(children_.begin(), children_.end(), [&](const Member& member) {
        if (member.target != target)
            return false;
        if (member.object)
            released.push_back(member.object);
        return true;
    });
    children_.erase(end, children_.end());
    for (lantern::CCObject* object : released)
        object->release();
}

void CDAudioInterruptTargetGroup::listOwned(lantern::CCOwnedObjects& owned) const
{
    for (const Member& member : children_)
        owned.add(member.object);
}

void CDAudioInterruptTargetGroup::passOn(bool& flag, bool value,
                                         void (CDAudioInterruptProtocol::*setter)(bool))
{
    if (value == flag)
        return;
    flag = value;
    // A setter may add or remove members, which would invalidate iteration over the list itself,
    // so a copy is walked.
    const std::vector<Member> members = children_;
    for (const Member& member : members)
        (member.target->*setter)(value);
}

void CDAudioInterruptTargetGroup::setMute(bool muteValue)
{
    passOn(mute_, muteValue, &CDAudioInterruptProtocol::setMute);
}

void CDAudioInterruptTargetGroup::setEnabled(bool enabledValue)
{
    passOn(enabled_, enabledValue, &CDAudioInterruptProtocol::setEnabled);
}

}  // namespace LanternAudio
