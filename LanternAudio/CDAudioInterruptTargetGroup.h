#ifndef LANTERNAUDIO_CDAUDIOINTERRUPTTARGETGROUP_H
#define LANTERNAUDIO_CDAUDIOINTERRUPTTARGETGROUP_H

#include <vector>

#include "LanternAudio/CDAudioInterruptProtocol.h"
#include "cocoa/CCObject.h"

namespace lantern {
class CCOwnedObjects;
}

namespace LanternAudio {

/** Passes its mute and enable switches on to its members, in the order they were added. A
 *  member that is an engine object is kept alive while it belongs to the group: the ownership
 *  walk follows it. */
class CDAudioInterruptTargetGroup : public lantern::CCObject, public CDAudioInterruptProtocol
{
public:
    CDAudioInterruptTargetGroup();
    virtual ~CDAudioInterruptTargetGroup();

    /** Gives the target the group's mute, then enabled value, then appends it; refused (logged,
     *  nothing changes) when the target is the group or owns it. */
    void addAudioInterruptTarget(CDAudioInterruptProtocol* target);
    /** Removes every occurrence of that very target. */
    void removeAudioInterruptTarget(CDAudioInterruptProtocol* target);

    /** Hands the ownership walk the members that are engine objects. */
    void listOwned(lantern::CCOwnedObjects& owned) const;

    bool mute() override { return mute_; }
    void setMute(bool muteValue) override;
    bool enabled() override { return enabled_; }
    void setEnabled(bool enabledValue) override;

private:
    struct Member
    {
        CDAudioInterruptProtocol* target;
        lantern::CCObject* object;  // owning: the same target as an engine object, or null; listed by listOwned
    };

    /** Stores value in flag and hands it to every member, unless it is unchanged. */
    void passOn(bool& flag, bool value, void (CDAudioInterruptProtocol::*setter)(bool));

    bool mute_ = false;
    bool enabled_ = true;
    std::vector<Member> children_;
};

}  // namespace LanternAudio

#endif
