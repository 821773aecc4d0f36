#ifndef LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_CCACTIONTIMELINE_H
#define LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_CCACTIONTIMELINE_H

#include <map>

#include "actions/CCAction.h"
#include "base_nodes/CCOwned.h"
#include "extensions/Studio/EventSelector.h"

namespace lantern {
class CCArray;
class CCDictionary;
class CCNode;
}  // namespace lantern

namespace studio {
namespace timeline {

class Frame;
class Timeline;

/** Frame-event callback: a member function of the callback object taking the event frame. */
typedef void (lantern::CCObject::*SEL_FrameEventCallFunc)(Frame*);

/**
 * Plays timelines on a node tree: running it on a node binds each timeline to the node of the
 * subtree whose `TimelineActionData` carries the timeline's action tag, and every step moves
 * the play position forward by the elapsed time and every timeline to the new frame. It never
 * ends by itself.
 */
class ActionTimeline : public lantern::CCAction
{
public:
    static ActionTimeline* create();

    ActionTimeline();
    virtual ~ActionTimeline();

    virtual bool init();

    /** Plays from `startIndex` to the duration, looping. */
    virtual void gotoFrameAndPlay(int startIndex);
    virtual void gotoFrameAndPlay(int startIndex, bool loop);
    virtual void gotoFrameAndPlay(int startIndex, int endIndex, bool loop);
    virtual void gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loop);
    /** Shows the frame at once and pauses there. */
    virtual void gotoFrameAndPause(int startIndex);

    virtual void pause() { m_bPlaying = false; }
    virtual void resume() { m_bPlaying = true; }
    virtual bool isPlaying() const { return m_bPlaying; }

    virtual void setTimeSpeed(float speed) { m_fTimeSpeed = speed; }
    virtual float getTimeSpeed() const { return m_fTimeSpeed; }
    virtual void setDuration(int duration) { m_nDuration = duration; }
    virtual int getDuration() const { return m_nDuration; }
    virtual int getStartFrame() const { return m_nStartFrame; }
    virtual int getEndFrame() const { return m_nEndFrame; }
    /** Moves the play position inside the start-end range; the nodes move on the next step. */
    virtual void setCurrentFrame(int frameIndex);
    virtual int getCurrentFrame() const { return m_nCurrentFrame; }

    virtual void addTimeline(Timeline* timeline);
    virtual void removeTimeline(Timeline* timeline);

    /** A paused action of the same duration and speed holding clones of the timelines. */
    virtual ActionTimeline* clone();
    /** An action timeline has no reverse: null. */
    virtual ActionTimeline* reverse();

    virtual lantern::CCDictionary* getScriptObjectDict() const { return m_pScriptObjectDict; }
    virtual void setScriptObjectDict(lantern::CCDictionary* dict);

    virtual bool isDone() override { return false; }
    virtual void startWithTarget(lantern::CCNode* target) override;
    virtual void step(float delta) override;

    /** The object is not retained. */
    void setFrameEventCallFunc(lantern::CCObject* target, SEL_FrameEventCallFunc callback);
    void clearFrameEventCallFunc();
    /** Calls the frame-event callback with the frame, when one is set. */
    void emitFrameEvent(Frame* frame);

    /** The seconds of the play position. */
    double getTime() const { return m_dTime; }

protected:
    virtual void gotoFrame(int frameIndex);
    virtual void stepToFrame(int frameIndex);

    /** Binds the timelines to `parent` and its descendants, depth first. */
    void foreachNodeDescendant(lantern::CCNode* parent);

    std::map<int, lantern::CCArray*> m_tTimelineMap;  // owning
    lantern::CCOwned<lantern::CCArray> m_pTimelineList{this};
    int m_nDuration;
    double m_dTime;
    float m_fTimeSpeed;
    float m_fFrameInterval;
    bool m_bPlaying;
    int m_nCurrentFrame;
    int m_nStartFrame;
    int m_nEndFrame;
    bool m_bLoop;
    SEL_FrameEventCallFunc m_pFrameEventCallFunc;
    lantern::CCObject* m_pFrameEventTarget;  // weak: a selector target, kept by whoever set it
    lantern::CCOwned<lantern::CCDictionary> m_pScriptObjectDict{this};
};

}  // namespace timeline
}  // namespace studio

#endif
