#ifndef LANTERN_TESTS_EXTENSIONS_STUDIO_ARMATURE_ANIMATION_MOVEMENTFIXTURE_H
#define LANTERN_TESTS_EXTENSIONS_STUDIO_ARMATURE_ANIMATION_MOVEMENTFIXTURE_H

#include <functional>
#include <string>
#include <vector>

#include "../ArmatureNodeFixture.h"
#include "extensions/Studio/Armature/animation/CCArmatureAnimation.h"
#include "extensions/Studio/Armature/animation/CCTween.h"

namespace lantern {
namespace test {

// "walker" (version 2.0): "root" moves to (100, 0) turning a quarter turn by frame 10, then to
// (100, 50); "arm" rests 10 along it. "events": one bone with events a, b, c at frames 0, 10
// and 20 of a 30-frame movement played once after a 10-frame blend; "A" and "B" are short
// movements played once, "one" lasts a single frame. "rig" shows the child armature "weapon" on
// "holder", which moves and turns while "idle" loops.
const char* const kMovementsJson = R"({"content_scale":1,
"armature_data":[
 {"strVersion":"2.0","version":2.0,"name":"walker","bone_data":[
  {"name":"root","parent":"","display_data":[{"name":"a.png","displayType":0}]},
  {"name":"arm","parent":"root","x":10,"display_data":[{"name":"a.png","displayType":0}]}]},
 {"strVersion":"2.0","version":2.0,"name":"weapon","bone_data":[
  {"name":"hilt","parent":"","x":3,"y":4,"kX":0.3,"kY":-0.3,"cX":1.5,"display_data":[{"name":"a.png","displayType":0}]},
  {"name":"blade","parent":"hilt","x":5,"y":-2,"kX":0.2,"kY":-0.2,"cY":2,"display_data":[{"name":"a.png","displayType":0}]}]},
 {"strVersion":"2.0","version":2.0,"name":"rig","bone_data":[
  {"name":"holder","parent":"","x":1,"y":2,"display_data":[{"name":"weapon","displayType":1}]}]}],
"animation_data":[
 {"name":"walker","mov_data":[
  {"name":"walk","dr":21,"to":0,"drTW":21,"lp":true,"mov_bone_data":[
   {"name":"root","frame_data":[{"fi":0},{"fi":10,"x":100,"kX":1.5707964,"kY":-1.5707964},
                                {"fi":20,"x":100,"y":50,"kX":1.5707964,"kY":-1.5707964}]},
   {"name":"arm","frame_data":[{"fi":0}]}]},
  {"name":"events","dr":30,"to":10,"drTW":30,"lp":false,"mov_bone_data":[
   {"name":"root","frame_data":[{"fi":0,"evt":"a"},{"fi":10,"x":10,"evt":"b"},{"fi":20,"x":20,"evt":"c"}]}]},
  {"name":"A","dr":5,"to":0,"drTW":5,"lp":false,"mov_bone_data":[
   {"name":"root","frame_data":[{"fi":0},{"fi":4,"x":4}]}]},
  {"name":"B","dr":6,"to":0,"drTW":6,"lp":false,"mov_bone_data":[
   {"name":"root","frame_data":[{"fi":0},{"fi":5,"y":5}]}]},
  {"name":"one","dr":1,"to":0,"drTW":1,"lp":true,"mov_bone_data":[
   {"name":"root","frame_data":[{"fi":0,"x":7}]}]}]},
 {"name":"weapon","mov_data":[
  {"name":"swing","dr":5,"to":0,"drTW":5,"lp":false,"mov_bone_data":[
   {"name":"hilt","frame_data":[{"fi":0},{"fi":4,"x":2,"kX":0.5,"kY":-0.5}]},
   {"name":"blade","frame_data":[{"fi":0},{"fi":4,"y":3,"cX":0.5}]}]},
  {"name":"still","dr":5,"to":0,"drTW":5,"lp":false,"mov_bone_data":[]}]},
 {"name":"rig","mov_data":[
  {"name":"idle","dr":10,"to":0,"drTW":10,"lp":true,"mov_bone_data":[
   {"name":"holder","frame_data":[{"fi":0},{"fi":5,"x":30,"y":-10,"kX":1,"kY":-1},{"fi":9}]}]}]}]})";

/** Records the events of an animation as "name" (frame events) and "START A" style lines. */
class EventRecorder : public CCObject
{
public:
    void listen(extension::CCArmatureAnimation* animation)
    {
        animation->setMovementEventCallFunc(this, movementEvent_selector(EventRecorder::onMovement));
        animation->setFrameEventCallFunc(this, frameEvent_selector(EventRecorder::onFrame));
    }

    void onMovement(extension::CCArmature* armature, extension::MovementEventType type, const char* id)
    {
        static const char* const names[] = {"START", "COMPLETE", "LOOP"};
        events.push_back(std::string(names[type]) + " " + id);
        if (onMovementHook)
            onMovementHook(armature, type, id);
    }

    void onFrame(extension::CCBone* bone, const char* name, int origin, int current)
    {
        events.push_back(name);
        if (onFrameHook)
            onFrameHook(bone, name);
    }

    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }

    std::vector<std::string> events;
    std::function<void(extension::CCArmature*, extension::MovementEventType, const char*)> onMovementHook;
    std::function<void(extension::CCBone*, const char*)> onFrameHook;
};

/** The armatures of kMovementsJson, loaded from a file, with sprite frame "a.png". */
class MovementFixture : public ArmatureNodeFixture
{
protected:
    void SetUp() override
    {
        ArmatureNodeFixture::SetUp();
        addFrame("a.png", solidTexture(4, 4, 0xFF0000FF));
        path = dir.write("movements.json", kMovementsJson);
        manager()->addArmatureFileInfo(path.c_str());
    }

    /** A new armature (count 1); release it in the test. */
    static extension::CCArmature* make(const char* name)
    {
        extension::CCArmature* armature = new extension::CCArmature();
        EXPECT_TRUE(armature->init(name));
        return armature;
    }

    /** n updates of 1/60 s. */
    static void step(extension::CCArmature* armature, int n)
    {
        for (int i = 0; i < n; i++)
            armature->update(1.0f / 60.0f);
    }

    std::string path;
};

}  // namespace test
}  // namespace lantern

#endif
