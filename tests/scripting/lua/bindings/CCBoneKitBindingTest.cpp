// The skeletal animation module driven from Lua: registration, the creator families and their
// repeated strings, gotoAndPlay's defaults, event handlers and their ids, the manager's loads,
// the data records, and exceptions of the runtime raised as Lua errors.

#include <gtest/gtest.h>

#include "CCConfiguration.h"
#include "CCDirector.h"
#include "CCScheduler.h"
#include "cocoa/CCObjectCensus.h"
#include "LuaEngineFixture.h"
#include "base_nodes/CCNode.h"
#include "extensions/BoneKit/renderer/CCBoneKit.h"
#include "extensions/BoneKit/renderer/CCDBManager.h"
#include "support/HeadlessGL.h"
#include "support/TestHelpers.h"
#include "textures/CCTextureCache.h"

namespace lantern {
namespace test {
namespace {

// Each test gets a GL context, a temporary copy of the hero skeleton and the Lua globals hero,
// copy and manager. Tests that need the skeleton's data call load() themselves, so the background
// test can start from an empty manager.
class CCBoneKitBindingTest : public LuaEngineFixture
{
protected:
    void SetUp() override
    {
        // A failed assertion returns from SetUp at once, and googletest then skips the test body,
        // though TearDown still runs.
        ASSERT_TRUE(gl.ok());
        // Reads the limits from the live GL context, so it follows the check above and precedes
        // the loads that create textures.
        CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        LuaEngineFixture::SetUp();
        const std::string hero = fixturePath("BoneKit/hero");
        // A copy whose image no test has in the texture cache, for the background loads.
        tmp.write("skeleton.xml", readFile(hero + "/skeleton.xml"));
        tmp.write("texture.xml", readFile(hero + "/texture.xml"));
        tmp.write("hero.png", readFile(hero + "/hero.png"));
        // The manager global is the singleton of this test alone: TearDown destroys the instance,
        // and the next SetUp fetches a new one.
        run("hero = '" + hero + "'; copy = '" + tmp.path() + "'; manager = CCDBManager:getInstance()");
    }
    void TearDown() override
    {
        // The manager goes first, while the texture cache and the Lua state are still there, then
        // the textures, then the engine; the configuration, filled first in SetUp, goes last.
        boneKit::CCDBManager::destroyInstance();
        CCTextureCache::purgeSharedTextureCache();
        LuaEngineFixture::TearDown();
        CCConfiguration::purgeConfiguration();
    }
    // Loads at once, so a script can build the skeleton on the next line. It relies on the globals
    // set in SetUp.
    void load() { run("manager:loadData(hero .. '/skeleton.xml', hero .. '/texture.xml', 'hero', 'hero')"); }
    // Steps the scheduler directly, without drawing a frame; the background load's callback
    // reaches Lua through these updates.
    void frames(int n, float dt)
    {
        for (int i = 0; i < n; ++i)
        {
            CCDirector::sharedDirector()->getScheduler()->update(dt);
        }
    }

    HeadlessGL gl;
    TempDir tmp;
};

TEST_F(CCBoneKitBindingTest, RegistrationNamesAndConstants)
{
    // The node class is found in the boneKit table and not as a global, and the constants sit in
    // their class tables. MOVEMENT_CHANGE and FADE_IN are one and the same string, so a handler
    // for one is a handler for the other. The manager has no retain, since it is not exposed as a
    // CCObject, and asking for the instance twice gives the identical Lua value.
    const Case cases[] = {
        {"type(boneKit), type(boneKit.CCDBNode), CCDBNode, NONE", "table,table,nil,nil"},
        {"Animation.NONE, Animation.SAME_GROUP, Animation.SAME_LAYER_AND_GROUP", "none,sameGroup,sameLayerAndGroup"},
        {"AnimationEvent.MOVEMENT_CHANGE == AnimationEvent.FADE_IN, AnimationEvent.COMPLETE", "true,complete"},
        {"FrameEvent.MOVEMENT_FRAME_EVENT, FrameEvent.BONE_FRAME_EVENT", "animationFrameEvent,boneFrameEvent"},
        {"luab.type(manager), manager.retain, rawequal(manager, CCDBManager:getInstance())", "CCDBManager,nil,true"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCBoneKitBindingTest, CreatorFamiliesRepeatTheirStrings)
{
    load();
    // A creator returns the node, or nil, followed by the strings it was given, so three strings
    // make four results. select('#', ...) counts a nil node too, and the extra parentheses around
    // a call cut its results down to the node. A nil name comes back as an empty string. Six
    // strings fit no form; the error then comes from the shortest one, which expects nothing at
    // argument 3.
    const Case cases[] = {
        {"select('#', CCBoneKit:createByName('hero'))", "2"},
        {"CCBoneKit:createByName('hero')", "nil,hero"},
        {"CCBoneKit:createByName(nil)", "nil,"},
        {"select('#', CCBoneKit:createByName('hero', ''))", "3"},
        {"luab.type((CCBoneKit:createByName('hero', '', 'hero'))), select('#', CCBoneKit:createByName('hero', '', 'hero'))",
         "CCBoneKit,4"},
        {"select('#', CCBoneKit:createByName('hero', '', 'hero', 'hero'))", "5"},
        {"select('#', CCBoneKit:createByName('hero', '', 'hero', 'hero', ''))", "6"},
        {"CCBoneKit:createByName('a', 'b', 'c', 'd', 'e', 'f')", argError("createByName", 3, "string", "[no object]")},
        {"CCBoneKit:createByName()", argError("createByName", 2, "[no object]", "string")},
        {"CCBoneKit:createByDir('x')", argError("createByDir", 3, "[no object]", "string")},
        {"luab.type((CCBoneKit:createByDir(copy, 'hero', '', 'c'))), select('#', CCBoneKit:createByDir(copy, 'hero', '', 'c'))",
         "CCBoneKit,5"},
        {"select(2, CCBoneKit:createByFiles('s', 't', 'hero'))", "s,t,hero"},
        {"CCBoneKit:create(nil)", argError("create", 2, "nil", "value")},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCBoneKitBindingTest, GotoAndPlayDefaultsAndNullSelf)
{
    load();
    // The node is not retained: the autorelease pool keeps it for the length of this test, which
    // never drains it.
    run("node = CCBoneKit:createByName('hero', '', 'hero'); animation = node:getAnimation()");
    // With the name alone the state gets layer 0, a fade of 0.30 and loop 0; the second case
    // passes a fade of 0.2 and 2 as loop count and reads both back. Times are formatted to two
    // digits because they are floats. Counting the node as argument 1, the surplus number is
    // argument 12. getMovementID shares its function with getLastAnimationName, hence the other
    // name in its error. hasScriptHandler returns its answer and then the event name.
    const Case cases[] = {
        {"(function() local s = animation:gotoAndPlay('walk') "
         "return s:getLayer(), string.format('%.2f', s:getFadeInTime()), s:getLoop() end)()",
         "0,0.30,0"},
        {"(function() node:gotoAndPlay('walk', 0.2, -1, 2) local s = animation:getLastAnimationState() "
         "return string.format('%.2f', s:getFadeInTime()), s:getLoop(), animation:getMovementID() end)()",
         "0.20,2,walk"},
        {"node:gotoAndPlay('walk', 0, 0, 0, 0, '', '', true, true, true, 1)",
         argError("gotoAndPlay", 12, "number", "[no object]")},
        {"node:gotoAndPlay()", argError("gotoAndPlay", 2, "[no object]", "string")},
        {"animation:getMovementID() == animation:getLastAnimationName()", "true"},
        {"Animation.getMovementID(nil)", "error: invalid 'self' in function 'getLastAnimationName'"},
        {"animation:getAnimationData('walk') ~= nil, select(2, animation:getAnimationData('run'))", "true,run"},
        {"node:getAnimationList():count(), node:hasScriptHandler('complete')", "1,false,complete"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCBoneKitBindingTest, HandlersGetTheEventAndTheirIdsAreReleased)
{
    load();
    // Taken after the load and before the first registration, so that the differences below are
    // the node's handlers alone.
    const int baseline = handlerCount();
    // The complete handler takes the node away from its parent and then plays on it again, so the
    // node has to outlive the update call that raised the event. The parent is retained because
    // the pool is drained below.
    run("parent = CCNode:create(); parent:retain(); node = CCBoneKit:createByName('hero', '', 'hero'); "
        "parent:addChild(node); completes = 0; "
        "node:registerScriptHandler(function(e) got = e:getType() .. ',' .. luab.type(e) .. ',' .. e:getMovementID() "
        "  completes = completes + 1; node:removeFromParent(); node:gotoAndPlay('walk') end, 'complete'); "
        "node:registerScriptHandler(function(e) end, 'start'); node:registerScriptHandler(function(e) end, 'start'); "
        "node:gotoAndPlay('walk', 0, -1, 1)");
    EXPECT_EQ(baseline + 2, handlerCount()) << "the replaced handler is released";
    // Ids count up by one: if 'complete' gets 10, the first 'start' gets 11 and its replacement
    // 12, a difference of 2. The replaced id is not handed out again here.
    EXPECT_EQ("2", eval("node:getScriptHandler('start') - node:getScriptHandler('complete')"));
    // Drain the pool so that only the parent holds the node: the handler's removal frees it.
    CCPoolManager::sharedPoolManager()->pop();
    // Gives the objects autoreleased from here on a pool to go to, since the one above has been
    // popped.
    CCPoolManager::sharedPoolManager()->push();
    // A plain pointer without a reference. It must not be used after the second update, in which
    // the handler lets the node go.
    boneKit::CCBoneKit* node = global<boneKit::CCBoneKit>("node");
    ASSERT_NE(nullptr, node);
    node->update(0.5f);
    // The clip was started to play once, and this long step takes it past its end, so the complete
    // event is raised in here.
    node->update(3);
    EXPECT_EQ("complete,AnimationEvent,walk,1", eval("got, completes"));
    // Both remaining ids are given back by the node's destruction; the script unregistered
    // neither.
    EXPECT_EQ(baseline, handlerCount());
    // The Lua global still exists, but its value has been cut off from the destroyed node, so the
    // call raises an error instead of reaching freed memory.
    EXPECT_EQ("error: invalid 'self' in function 'getAnimationList'", eval("node:getAnimationList()"));
    run("parent:release()");
}

TEST_F(CCBoneKitBindingTest, ObjectsOfADestroyedSkeletonAreDetached)
{
    load();
    // Takes a Lua value for each kind of object inside the skeleton. bone.global is a member of
    // the bone and not an object of its own, so its value has to be cut off together with the
    // bone's.
    run("node = CCBoneKit:createByName('hero', '', 'hero'); node:retain(); node:gotoAndPlay('walk'); "
        "arm = node:getArmature(); bone = arm:getBone('arm'); slot = arm:getSlot('armSlot'); "
        "animation = node:getAnimation(); state = animation:getLastAnimationState(); t = bone.global");
    EXPECT_EQ("true,true,0", eval("bone:getVisible(), slot:getVisible(), state:getLayer()"));
    // Releases the script's reference; the pop after it drops the pool's, which is the last one.
    run("node:cleanup(); node:release()");
    CCPoolManager::sharedPoolManager()->pop();
    CCPoolManager::sharedPoolManager()->push();
    const Case cases[] = {
        {"bone:getVisible()", "error: invalid 'self' in function 'getVisible'"},
        {"slot:getZOrder()", "error: invalid 'self' in function 'getZOrder'"},
        {"arm:getBone('arm')", "error: invalid 'self' in function 'getBone'"},
        {"animation:getIsPlaying()", "error: invalid 'self' in function 'getIsPlaying'"},
        {"t.x", "error: invalid 'self' in accessing variable 'x'"},
        // States go back to the runtime's pool and stay usable.
        {"state:getLayer()", "0"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCBoneKitBindingTest, PointersTheScriptCanCutReadNilAndOwnedObjectsAreRefused)
{
    load();
    // second is a script-owned Animation on the skeleton's armature, and event holds plain
    // pointers to the armature, one of its bones and a state. Neither keeps the skeleton alive,
    // which the cases after its destruction depend on.
    run("node = CCBoneKit:createByName('hero', '', 'hero'); node:retain(); arm = node:getArmature(); "
        "second = Animation:new_local(arm); clip = node:getAnimation():getAnimationData('walk'); "
        "event = FrameEvent('x'); event.armature = arm; event.bone = arm:getBone('arm'); "
        "loose = Bone(); event.animationState = AnimationState:borrowObject()");
    // Deleting or disposing of the clip, or adding a timeline to it, is refused while the skeleton
    // uses it. takeownership answers false, so the forced collection (whose own result is the 0)
    // leaves the clip readable as 'walk'. Disposing of a bone does not free it from its armature,
    // so deleting it is still refused. Data the script made itself can be disposed of and deleted.
    const Case cases[] = {
        {"event.bone == arm:getBone('arm'), event.armature == arm", "true,true"},
        {"clip:delete()", "error: object still in use in function 'delete'"},
        {"clip:dispose()", "error: object still in use in function 'dispose'"},
        {"clip:addTimeline(clip:getTimeline('arm'), 'arm')", "error: object still in use in function 'addTimeline'"},
        // A second clip would free the timeline the skeleton's clip frees too.
        {"(function() local d = AnimationData() local ok, err = pcall(d.addTimeline, d, clip:getTimeline('arm'), "
         "'arm') local kept = d:getTimeline('arm') d:dispose() d:delete() return ok, err, kept end)()",
         "false,object still in use in function 'addTimeline',nil"},
        // The skeleton's clip is not the script's to take: it goes with the skeleton.
        {"luab.takeownership(clip), collectgarbage('collect'), clip.name", "false,0,walk"},
        {"(function() local b = arm:getBone('arm') b:dispose() return pcall(b.delete, b) end)()",
         "false,object still in use in function 'delete'"},
        {"(function() local d = AnimationData() d:dispose() d:delete() return 'freed' end)()", "freed"},
    };
    expectCases(std::begin(cases), std::end(cases));
    // loose has no armature, so the script may delete it. Assigning it to the event first makes
    // the event point at an object that is freed right afterwards.
    run("node:cleanup(); node:release(); event.bone = loose; loose:delete()");
    CCPoolManager::sharedPoolManager()->pop();
    CCPoolManager::sharedPoolManager()->push();
    // Both pointers read nil, the bone because the script deleted it and the armature because it
    // went with the skeleton. The second animation has lost its armature: its calls do nothing, it
    // is not playing, and collecting it must not touch the freed armature.
    const Case after[] = {
        {"event.bone, event.armature", "nil,nil"},
        {"second:advanceTime(0.1), second:gotoAndPlay('walk'), second:getIsPlaying()", "nil,nil,false"},
        {"(function() second = nil; collectgarbage('collect') return 'collected' end)()", "collected"},
    };
    expectCases(std::begin(after), std::end(after));
}

TEST_F(CCBoneKitBindingTest, ManagerLoadsAtOnceAndInTheBackground)
{
    // load() is not called in this test, so the manager holds no data until the background load
    // delivers it.
    const int baseline = handlerCount();
    // loadData repeats its four strings even when the files do not exist; they are joined with '|'
    // so that the empty first one shows. unloadData repeats its names as well and accepts ones
    // that were never loaded. For the callback, nil and a string are both refused, with different
    // expectations in the message.
    const Case cases[] = {
        {"table.concat({manager:loadData('', 'none.xml', 'x', 'hero')}, '|')", "|none.xml|x|hero"},
        {"manager:loadData('a', 'b', 'c')", argError("loadData", 5, "[no object]", "string")},
        {"manager:loadDataAsync('a', 'b', 'c', 'd', nil)", argError("loadDataAsync", 6, "nil", "value")},
        {"manager:loadDataAsync('a', 'b', 'c', 'd', 'e')", argError("loadDataAsync", 6, "string", "[not function]")},
        {"manager:unloadData('hero')", "hero"},
        {"manager:unloadData('a', 'b')", "a,b"},
    };
    expectCases(std::begin(cases), std::end(cases));
    // The call returns its four strings at once, and asyncGot, read right after it, is still nil:
    // the callback does not run inside the call.
    EXPECT_EQ("4,nil", eval("select('#', manager:loadDataAsync(copy .. '/skeleton.xml', copy .. '/texture.xml', "
                            "'hero', 'hero', function(...) asyncGot = table.concat({...}, ',') end)), asyncGot"));
    // Polls until the callback has set asyncGot. The limit of 5000 rounds makes a load that never
    // finishes fail the expectation below instead of hanging the test.
    for (int i = 0; i < 5000 && eval("asyncGot") == "nil"; ++i)
    {
        frames(1, 1.0f / 60);
    }
    EXPECT_EQ("loadDataFilesAsync", eval("asyncGot"));
    // The callback is for one use, so its id is given back after the call without the script doing
    // anything.
    EXPECT_EQ(baseline, handlerCount());
    EXPECT_EQ("CCBoneKit", eval("luab.type((CCBoneKit:createByName('hero', '', 'hero')))"));

    // Destroying the singleton cuts off the script's old value. CCDBManager:getInstance() has to
    // be asked again for a usable one.
    EXPECT_EQ("error: invalid 'self' in function 'loadData'",
              eval("(function() local old = manager; CCDBManager:destroyInstance() return old:loadData('', '', '', '') end)()"));
    EXPECT_EQ("nil,hero,,hero", eval("CCBoneKit:createByName('hero', '', 'hero')")) << "a new manager starts empty";
}

TEST_F(CCBoneKitBindingTest, DataRecordsAndRuntimeExceptions)
{
    load();
    run("node = CCBoneKit:createByName('hero', '', 'hero'); arm = node:getArmature()");
    // DBTransform(t) copies, so changing c.x leaves t.x at 5, while b.global refers to the bone's
    // own member and the 42 is seen on the next lookup. loop is an integer and cuts 2.9 to 2; a
    // NaN fade is stored as 0. setRotation sets both skews. The messages 'slot is null' and
    // 'object is null' are exceptions of the runtime that arrive as ordinary Lua errors. sortSlot
    // and sortBone are called on the class table; an instance is refused as argument 1.
    const Case cases[] = {
        {"(function() local t = DBTransform() return t.x, t.y, t.skewX, t.scaleX, t.scaleY, t:toString() end)()",
         "0,0,0,1,1,"},
        {"(function() local t = DBTransform() t:setRotation(30) return t.skewX, t.skewY, t:getRotation() end)()",
         "30,30,30"},
        {"(function() local t = DBTransform() t.x = 5 local c = DBTransform(t) c.x = 7 return t.x, c.x end)()", "5,7"},
        {"DBTransform:new(nil)", argError("new", 2, "nil", "[no object]")},
        {"(function() local d = AnimationData() d.loop = 2.9 d:setFadeInTime(0/0) return d.loop, d.fadeInTime end)()",
         "2,0"},
        {"luab.iskindof(AnimationData(), 'AnimationData'), luab.iskindof(AnimationData(), 'Timeline'), "
         "luab.iskindof(AnimationData(), 'CCObject')",
         "true,false,false"},
        {"(function() local e = FrameEvent('x') return e:getType(), e.frameLabel, e.bone end)()", "x,,nil"},
        {"arm.name, luab.type(arm:getBone('arm')), arm:getBone('nobody'), arm.retain", "hero,Bone,nil,nil"},
        {"(function() local b = arm:getBone('arm') b.global.x = 42 return arm:getBone('arm').global.x end)()", "42"},
        {"arm:addChild(Bone(), 'nobody')", "error: parentName bone not found"},
        {"arm:removeSlot(nil)", "error: slot is null"},
        {"arm:addDBObject(nil)", "error: object is null"},
        // From a script it is the whole removal, not the list step alone (which left the link).
        {"(function() local b = Bone:new_local() arm:addBone(b) arm:removeDBObject(b) "
         "return b:getArmature(), luab.type(arm) end)()",
         "nil,Armature"},
        {"arm:getSlot('armSlot'):setBlendMode('add')", "add"},
        {"Armature:sortSlot(arm:getSlot('armSlot'), arm:getSlot('armSlot'))", "false"},
        {"arm:sortSlot(arm:getSlot('armSlot'), arm:getSlot('armSlot'))", argError("sortSlot", 1, "Armature", "Armature")},
        {"Armature:sortBone(nil, nil)", argError("sortBone", 2, "nil", "value")},
    };
    expectCases(std::begin(cases), std::end(cases));
}

// The script's skeleton objects go with their values (made with new or new_local, or borrowed),
// or, when an owner still held them then, at the first collection after the owner lets go; a
// value whose object another collector freed in the same collection is not collected again.
TEST_F(CCBoneKitBindingTest, ObjectsGivenUpWhileHeldGoOnceTheirOwnerLetsGo)
{
    // Comes before the first snapshot, as the comparisons below need the census to be counting by
    // then.
    CCObjectCensus::enable();
    // States an earlier test left in the pool would count as gone at the clear below.
    run("AnimationState:clear()");
    const std::map<std::string, int> before = CCObjectCensus::counts();
    // Lists what has been created and not yet destroyed since the snapshot, one class per line; an
    // empty string means that everything is gone.
    const auto left = [&before] { return CCObjectCensus::difference(before, CCObjectCensus::counts()); };
    // The bone's value is local to an inner function, so no variable refers to it once that
    // returns. Lua runs a userdata's finalizer in one collection and frees its memory in a later
    // one, hence the forced collections in pairs.
    run("arm = Armature:new_local(Object:new_local()); "
        "(function() local b = Bone:new_local(); arm:addBone(b); arm:addChild(Slot:new(nil)) end)(); "
        "collectgarbage('collect'); collectgarbage('collect')");
    // The script never made an Animation: it comes with the armature. The values of the bone and
    // the slot have been collected, yet both objects live on because the armature owns them.
    EXPECT_EQ("Animation +1\nArmature +1\nBone +1\nObject +1\nSlot +1\n", left()) << "the armature holds them";
    // Once removed, the bone has no owner left, and the next collection frees it although its
    // first value was finalized long before.
    run("arm:removeBone(arm:getBone('')); collectgarbage('collect'); collectgarbage('collect')");
    EXPECT_EQ("Animation +1\nArmature +1\nObject +1\nSlot +1\n", left());
    // The global slot is still a live Lua value when the armature is collected. It does not keep
    // its object alive: the slot is destroyed with the armature, and the first case below finds
    // the value cut off.
    run("slot = arm:getSlot(''); arm = nil; collectgarbage('collect'); collectgarbage('collect')");
    EXPECT_EQ("", left());
    // An armature and its display's value go in one collection.
    run("(function() local o = Object:new_local(); pair = {o, Armature:new_local(o)} end)(); pair = nil; "
        "collectgarbage('collect'); collectgarbage('collect')");
    EXPECT_EQ("", left());
    // A plain DBObject is neither a bone nor a slot, so joining an armature raises an error.
    const Case cases[] = {
        {"slot:getZOrder()", "error: invalid 'self' in function 'getZOrder'"},
        {"DBObject:new():setArmature(Armature:new(Object:new()))", "error: only bones and slots join an armature"},
    };
    expectCases(std::begin(cases), std::end(cases));
    // A borrowed state whose value goes goes back to the pool, which the clear empties.
    run("(function() local s = AnimationState:borrowObject() end)(); collectgarbage('collect'); "
        "collectgarbage('collect'); AnimationState:clear()");
    EXPECT_EQ("", left());
}

}  // namespace
}  // namespace test
}  // namespace lantern
