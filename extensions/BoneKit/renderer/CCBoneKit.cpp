/*
 * Turns a skeletal armature into a scene node that scripts can drive. The named factories obtain
 * an armature through the shared CCDBManager and pass it to create, which makes the node and
 * attaches the armature with initWithArmature. From then on the scheduled update advances the
 * armature, and its events come back through the listeners set by registerScriptHandler into
 * lanternEventBridge, which finds the handler id by event type and calls the script engine. Colour
 * and opacity go to the armature's display node rather than to this one. A node may hold no
 * armature, so methods test for it before use.
 */
#include "extensions/BoneKit/renderer/CCBoneKit.h"

#include "base_nodes/CCOwnershipWalk.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCObjectHold.h"
#include "cocoa/CCScopedRef.h"
#include "cocoa/CCString.h"
#include "cocoa/ccCreateIfInit.h"
#include "extensions/BoneKit/Bone.h"
#include "extensions/BoneKit/Slot.h"
#include "extensions/BoneKit/animation/Animation.h"
#include "extensions/BoneKit/core/Armature.h"
#include "extensions/BoneKit/core/OwnershipWalk.h"
#include "extensions/BoneKit/events/Event.h"
#include "extensions/BoneKit/objects/SkeletonData.h"
#include "extensions/BoneKit/renderer/CCDBManager.h"
#include "extensions/BoneKit/renderer/CCDBNode.h"
#include "platform/CCCommon.h"
#include "script_support/CCScriptSupport.h"
#include "scripting/lua/lantern_support/CCLuaEngine.h"

namespace boneKit {

namespace {

/** The node over the armature the factory built; when it built none, one log line names the
 *  skeleton or armature it had no data for. */
CCBoneKit* createOrName(Armature* built, const std::string& armatureName, const std::string& skeletonName)
{
    if (built)
    {
        return CCBoneKit::create(built);
    }
    // Reached only when nothing was built. The lookups run from skeleton to armature, so the line
    // logged names the first thing that is missing.
    const SkeletonData* skeleton = CCDBManager::getInstance()->getFactory().getSkeletonData(skeletonName);
    if (!skeleton)
    {
        lantern::CCLog("CCBoneKit: no skeleton data named \"%s\" is loaded", skeletonName.c_str());
    }
    else if (!skeleton->getArmatureData(armatureName))
    {
        lantern::CCLog("CCBoneKit: skeleton \"%s\" has no armature \"%s\"", skeletonName.c_str(),
                       armatureName.c_str());
    }
    else
    {
        lantern::CCLog("CCBoneKit: armature \"%s\" of skeleton \"%s\" could not be built", armatureName.c_str(),
                       skeletonName.c_str());
    }
    return nullptr;
}

// A CCBoneKit owns its armature: the walk goes on through it to the nodes it keeps (its display
// node, among its children or taken out of them). The armature is a plain object, which no
// CCOwned member holds: this lister names it to the walk.
void listArmatureNodes(CCBoneKit* node, lantern::CCOwnedObjects& owned)
{
    if (Armature* armature = node->getArmature())
    {
        OwnershipWalk::addTo(static_cast<const Object*>(armature), owned);
    }
}

// The constant exists for its initializer, which registers the lister during static
// initialisation. Without it the ownership walk would stop at the node and not reach what the
// armature keeps.
const bool s_armatureListed = lantern::CCOwnershipWalk::addKind(&listArmatureNodes);

}  // namespace

// A null armature is accepted and gives an empty node. One that already has an owner is refused
// and left untouched, because two nodes would otherwise both delete it.
CCBoneKit* CCBoneKit::create(Armature* value)
{
    if (value && value->owner)
    {
        lantern::CCLog("CCBoneKit: the armature already has an owner");
        return nullptr;
    }
    // The armature is attached only once init has succeeded, so when this fails its owner field is
    // still unset and the caller still holds it.
    CCBoneKit* node = lantern::ccCreateIfInit<CCBoneKit>([&](CCBoneKit* p) { return p->init(); });
    if (!node)
        return nullptr;
    node->initWithArmature(value);
    return node;
}

CCBoneKit* CCBoneKit::createByName(const std::string& armatureName, const std::string& animationName,
                                   const std::string& skeletonName, const std::string& textureAtlasName,
                                   const std::string& skinName)
{
    Armature* built = CCDBManager::getInstance()->getFactory().buildArmature(armatureName, animationName,
                                                                           skeletonName, textureAtlasName, skinName);
    return createOrName(built, armatureName, skeletonName);
}

CCBoneKit* CCBoneKit::createByDir(const std::string& path, const std::string& armatureName,
                                  const std::string& animationName, const std::string& skeletonName,
                                  const std::string& textureAtlasName, const std::string& skinName)
{
    Armature* built = CCDBManager::getInstance()->createArmatureByDir(path, armatureName, animationName,
                                                                      skeletonName, textureAtlasName, skinName);
    return createOrName(built, armatureName, skeletonName);
}

CCBoneKit* CCBoneKit::createByFiles(const std::string& skeletonFile, const std::string& textureAtlasFile,
                                    const std::string& armatureName, const std::string& animationName,
                                    const std::string& skeletonName, const std::string& textureAtlasName,
                                    const std::string& skinName)
{
    Armature* built = CCDBManager::getInstance()->createArmatureByFiles(
        skeletonFile, textureAtlasFile, armatureName, animationName, skeletonName, textureAtlasName, skinName);
    return createOrName(built, armatureName, skeletonName);
}

CCBoneKit::CCBoneKit() : armature(nullptr) {}

// The order matters: the listeners capture this node and the handler ids must go back to the
// engine, so both are dealt with while the armature still exists. With no armature there is
// nothing to release, since registerScriptHandler keeps no id in that case.
CCBoneKit::~CCBoneKit()
{
    if (armature)
    {
        removeAllEventListener();
        unregisterAllScriptHandler();
    }
    delete armature;
    armature = nullptr;
}

// Takes ownership of the armature and expects a node that has none yet, as an earlier pointer
// would be overwritten without being deleted. Setting owner is what makes a later create with the
// same armature fail.
void CCBoneKit::initWithArmature(Armature* value)
{
    armature = value;
    if (armature)
    {
        armature->owner = this;
    }
    scheduleAdvance();
    if (lantern::CCNode* display = getDisplayNode())
    {
        addChild(display, 0);
    }
}

// Runs update every frame, which is what an interval of 0 asks for. Both initWithArmature and
// onEnter call it, so it has to cope with an advance that is already scheduled.
void CCBoneKit::scheduleAdvance()
{
    // Unscheduling first keeps a second schedule from only changing the interval.
    unschedule(schedule_selector(CCBoneKit::update));
    schedule(schedule_selector(CCBoneKit::update), 0);
}

void CCBoneKit::update(float dt)
{
    if (!armature)
    {
        return;
    }
    // A handler may remove this node from its parent; it must outlive the advance, and goes
    // at its end when that removal let go of it.
    retain();
    const lantern::CCScopedRef<CCBoneKit> holdSelf(this);
    armature->advanceTime(dt);
}

// Restores the advance that onExit removed. On the first entry it merely replaces the schedule
// made by initWithArmature.
void CCBoneKit::onEnter()
{
    lantern::CCNode::onEnter();
    if (armature)
    {
        scheduleAdvance();
    }
}

void CCBoneKit::onExit()
{
    // This drops everything scheduled on the node, not just the advance. onEnter brings back only
    // the advance, so any other selector has to be scheduled again by whoever set it.
    unscheduleAllSelectors();
    lantern::CCNode::onExit();
}

// The cast yields null both for a missing display and for one that is not a CCDBNode, so callers
// must be ready for null even when an armature is present.
lantern::CCNode* CCBoneKit::getDisplayNode()
{
    CCDBNode* display = armature ? dynamic_cast<CCDBNode*>(armature->getDisplay()) : nullptr;
    return display ? display->getNode() : nullptr;
}

Animation* CCBoneKit::getAnimation()
{
    return armature ? armature->getAnimation() : nullptr;
}

void CCBoneKit::gotoAndPlay(const std::string& animationName, float fadeInTime, float duration, float loop,
                            uint32_t layer, const std::string& group, const std::string& fadeOutMode,
                            bool displayControl, bool pauseFadeOut, bool pauseFadeIn)
{
    if (Animation* animation = getAnimation())
    {
        animation->gotoAndPlay(animationName, fadeInTime, duration, loop, layer, group, fadeOutMode, displayControl,
                               pauseFadeOut, pauseFadeIn);
    }
}

// Without an animation the result is an empty array, not null, so scripts can loop over it
// unchecked.
lantern::CCArray* CCBoneKit::getAnimationList()
{
    Animation* animation = getAnimation();
    const size_t count = animation ? animation->getAnimationList().size() : 0;
    lantern::CCArray* names = lantern::CCArray::createWithCapacity(static_cast<unsigned int>(count));
    if (animation)
    {
        for (const std::string& name : animation->getAnimationList())
        {
            names->addObject(lantern::CCString::create(name));
        }
    }
    return names;
}

void CCBoneKit::setBoneTexture(const char* boneName, const char* textureName, const char* textureAtlasName)
{
    if (!armature)
    {
        return;
    }
    // Building a std::string from a null pointer is undefined, so a null argument becomes an empty
    // name here.
    const std::string bone = boneName ? boneName : "";
    const std::string texture = textureName ? textureName : "";
    const std::string atlas = textureAtlasName ? textureAtlasName : "";
    Bone* target = armature->getBone(bone);
    Slot* slot = target ? target->slot : nullptr;
    // The slot must currently show an entry of its list, because that entry is the one replaced.
    // With two displays, indexes 0 and 1 pass while -1 and 2 are refused. The check comes before
    // the new display is created, so a refusal leaves nothing to free.
    if (!slot || slot->currentIndex < 0 || static_cast<size_t>(slot->currentIndex) >= slot->displayList.size())
    {
        lantern::CCLog("BoneKit: setBoneTexture: armature \"%s\" has no bone \"%s\" showing a display",
                       armature->name.c_str(), bone.c_str());
        return;
    }
    Object* display = CCDBManager::getInstance()->getFactory().getTextureDisplay(texture, atlas, NaN, NaN);
    if (!display)
    {
        lantern::CCLog("BoneKit: setBoneTexture: no texture \"%s\" in atlas \"%s\"", texture.c_str(), atlas.c_str());
        return;
    }
    // The slot deletes the entry it replaces.
    target->setDisplay(display);
}

void CCBoneKit::setColor(const lantern::ccColor3B& color)
{
    if (lantern::CCNode* display = getDisplayNode())
    {
        // Cascading is turned on before the colour is set so that the colour also reaches the slot
        // nodes below. CCDBFactory::generateArmature turns on only the opacity cascade for its
        // root.
        display->setCascadeColorEnabled(true);
        display->setColor(color);
    }
}

const lantern::ccColor3B& CCBoneKit::getColor()
{
    lantern::CCNode* display = getDisplayNode();
    return display ? display->getColor() : lantern::CCNode::getColor();
}

// Changes the display node only; without one the call has no effect, because setOpacityModifyRGB
// forwards to the same node.
void CCBoneKit::setOpacity(uint8_t opacity)
{
    if (lantern::CCNode* display = getDisplayNode())
    {
        display->setOpacity(opacity);
    }
    setOpacityModifyRGB(true);
}

void CCBoneKit::setOpacityModifyRGB(bool value)
{
    if (lantern::CCNode* display = getDisplayNode())
    {
        display->setOpacityModifyRGB(value);
    }
}

bool CCBoneKit::isOpacityModifyRGB()
{
    lantern::CCNode* display = getDisplayNode();
    return display ? display->isOpacityModifyRGB() : lantern::CCNode::isOpacityModifyRGB();
}

// An id of 0 stands for no handler, as in getScriptHandler and lanternEventBridge, and is never
// passed to the engine.
void CCBoneKit::releaseHandler(int handler)
{
    if (handler == 0)
    {
        return;
    }
    if (lantern::CCScriptEngineProtocol* engine = lantern::ccScriptEngine())
    {
        engine->removeScriptHandler(handler);
    }
}

// Takes over the handler id in every case: it is stored, or released at once when there is no
// armature to listen to. With 7 held for a type, registering 9 releases 7 and stores 9.
// Registering 7 again erases the entry first, so unregisterScriptHandler removes the old listener
// but finds no id to release.
void CCBoneKit::registerScriptHandler(int handler, const std::string& type)
{
    lantern::CCLogDebug("%s %d %s", "registerScriptHandler", handler, type.c_str());
    const auto previous = scriptHandlers.find(type);
    if (previous != scriptHandlers.end() && previous->second == handler)
    {
        // Registering the same id again must not release it.
        scriptHandlers.erase(previous);
    }
    unregisterScriptHandler(type);
    if (!armature)
    {
        releaseHandler(handler);
        return;
    }
    const std::string key = funToString(handler);
    lantern::CCLogDebug("%s funId value: %s", "registerScriptHandler", key.c_str());
    // The lambda holds a bare pointer to this node. That works because the node owns the armature
    // and removes its listeners in the destructor.
    armature->addEventListener(type, [this](Event* event) { lanternEventBridge(event); }, key);
    scriptHandlers[type] = handler;
}

void CCBoneKit::unregisterScriptHandler(const std::string& type)
{
    if (armature)
    {
        armature->removeEventListener(type);
    }
    const auto found = scriptHandlers.find(type);
    if (found != scriptHandlers.end())
    {
        // The id is copied because the erase invalidates the iterator. The entry is gone before
        // the release, so a nested call cannot find the id and release it twice.
        const int handler = found->second;
        scriptHandlers.erase(found);
        releaseHandler(handler);
    }
}

void CCBoneKit::unregisterAllScriptHandler()
{
    // Swapping empties the member before any id is released, so the loop runs over a private copy
    // that calls made meanwhile cannot change.
    std::map<std::string, int> held;
    held.swap(scriptHandlers);
    if (armature)
    {
        armature->removeAllEventListener();
    }
    for (const auto& entry : held)
    {
        releaseHandler(entry.second);
    }
}

// Leaves the ids in scriptHandlers held. Afterwards hasScriptHandler answers false while
// getScriptHandler still returns the id, until it is unregistered or replaced.
void CCBoneKit::removeAllEventListener()
{
    if (armature)
    {
        armature->removeAllEventListener();
    }
}

bool CCBoneKit::hasScriptHandler(const std::string& type) const
{
    return scriptHandlers.count(type) != 0 && armature && armature->hasEventListener(type);
}

int CCBoneKit::getScriptHandler(const std::string& type) const
{
    const auto found = scriptHandlers.find(type);
    return found == scriptHandlers.end() ? 0 : found->second;
}

std::string CCBoneKit::funToString(int value)
{
    return "db_script_" + std::to_string(value);
}

void CCBoneKit::lanternEventBridge(Event* event)
{
    const std::string type = event->getType();
    const auto found = scriptHandlers.find(type);
    if (found == scriptHandlers.end() || found->second == 0)
    {
        return;
    }
    // Copied out because the handler may unregister itself while it runs, which would erase the
    // entry that found points to.
    const int handler = found->second;
    // The handler may remove or free this node, or the event.
    lantern::CCObjectHold holdSelf(this);
    lantern::CCObjectHold holdEvent(event);
    lantern::CCScriptEngineProtocol* engine = lantern::CCScriptEngineManager::sharedManager()->getScriptEngine();
    // Lua gets the event pushed straight onto its stack as the single argument. With no engine at
    // all the event is dropped.
    if (lantern::CCLuaEngine* lua = dynamic_cast<lantern::CCLuaEngine*>(engine))
    {
        lua->getLuaStack()->callHandler(handler,
                                        [event](lantern::CCLuaPushScope& args) { args.pushCCObject(event, "Event"); });
    }
    else if (engine)
    {
        // Other engines get the event through the generic entry point.
        engine->executeEvent(handler, type.c_str(), event, "Event");
    }
}

}  // namespace boneKit
