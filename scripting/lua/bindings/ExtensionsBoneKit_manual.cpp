#include "scripting/lua/bindings/ExtensionsBoneKit_manual.h"

#include <algorithm>
#include <thread>
#include <utility>
#include <vector>

#include "extensions/BoneKit/Bone.h"
#include "extensions/BoneKit/Slot.h"
#include "extensions/BoneKit/animation/Animation.h"
#include "extensions/BoneKit/animation/AnimationState.h"
#include "extensions/BoneKit/core/Armature.h"
#include "extensions/BoneKit/core/ObjectLifetime.h"
#include "extensions/BoneKit/objects/AnimationData.h"
#include "extensions/BoneKit/objects/ArmatureData.h"
#include "scripting/lua/luab/luab.h"
#include "scripting/lua/luab/luab_manual.h"
#include "support/ShutdownRegistry.h"

namespace {

const char* const kWatchKey = "luab_bonekit_lifetimes";
/** Usertypes under which the watched objects are pushed; any may keep a box table of its own. */
const char* const kWatchedTypes[] = {"Armature",          "Bone",           "Slot",
                                     "DBObject",          "Animation",      "AnimationState",
                                     "Object",            "boneKit::Object", "boneKit::CCDBNode",
                                     "AnimationData",     "boneKit::Timeline"};

std::vector<lua_State*>& watchedStates()
{
    static std::vector<lua_State*> states;
    return states;
}

/** The thread of the watched states. Loader threads build and drop data no script has seen. */
std::thread::id& watchingThread()
{
    static std::thread::id id;
    return id;
}

/** Detaches the userdata of the pointer found in the box table on top of the stack; pops it. */
void detachIn(lua_State* L, void* object)
{
    if (lua_istable(L, -1))
    {
        lua_pushlightuserdata(L, object);
        lua_rawget(L, -2);
        if (lua_isuserdata(L, -1))
        {
            luab_detach(L, -1);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

/** An object the script gave up while an owner held it; `object` is the address its class
 *  reports to ObjectLifetime. */
struct Orphan
{
    enum Kind
    {
        kDBObject,
        kObject,
        kAnimation,
        kClip
    };
    Kind kind;
    void* object;
};

std::vector<Orphan>& orphans()
{
    static std::vector<Orphan> list;
    return list;
}

bool isHeld(const Orphan& orphan)
{
    switch (orphan.kind)
    {
    case Orphan::kDBObject:
        return luab_ExtensionsBoneKit_held(static_cast<const boneKit::DBObject*>(orphan.object));
    case Orphan::kObject:
        return luab_ExtensionsBoneKit_held(static_cast<const boneKit::Object*>(orphan.object));
    case Orphan::kAnimation:
        return luab_ExtensionsBoneKit_held(static_cast<const boneKit::Animation*>(orphan.object));
    case Orphan::kClip:
        return luab_ExtensionsBoneKit_held(static_cast<const boneKit::AnimationData*>(orphan.object));
    }
    return true;
}

void destroy(const Orphan& orphan)
{
    switch (orphan.kind)
    {
    case Orphan::kDBObject:
        delete static_cast<boneKit::DBObject*>(orphan.object);
        break;
    case Orphan::kObject:
        delete static_cast<boneKit::Object*>(orphan.object);
        break;
    case Orphan::kAnimation:
        delete static_cast<boneKit::Animation*>(orphan.object);
        break;
    case Orphan::kClip:
        delete static_cast<boneKit::AnimationData*>(orphan.object);
        break;
    }
}

void addOrphan(Orphan::Kind kind, void* object)
{
    std::vector<Orphan>& list = orphans();
    const auto same = [object](const Orphan& o) { return o.object == object; };
    if (std::find_if(list.begin(), list.end(), same) == list.end())
    {
        list.push_back(Orphan{kind, object});
    }
}

/** Frees the orphans no owner holds, one at a time: a destruction takes the entries of what it
 *  frees along off the list (the lifetime listener), and may let go of an orphan seen before. */
void freeLetGoOrphans()
{
    static bool freeing = false;
    if (freeing)
    {
        return;
    }
    freeing = true;
    std::vector<Orphan>& list = orphans();
    for (size_t i = 0; i < list.size();)
    {
        if (isHeld(list[i]))
        {
            ++i;
            continue;
        }
        const Orphan orphan = list[i];
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        destroy(orphan);
        i = 0;
    }
    freeing = false;
}

const char* const kCollectionKey = "luab_bonekit_collection";

/** A value that nothing references: its collector runs once per garbage collection. */
void pushCollectionSentinel(lua_State* L)
{
    lua_newuserdata(L, 1);
    lua_pushstring(L, kCollectionKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    lua_setmetatable(L, -2);
}

int atCollection(lua_State* L)
{
    freeLetGoOrphans();
    pushCollectionSentinel(L);
    lua_pop(L, 1);
    return 0;
}

/** The collector of a state the script borrowed. */
void collectBorrowedState(lua_State*, void* object)
{
    auto* state = static_cast<boneKit::AnimationState*>(object);
    const std::vector<boneKit::AnimationState*>& idle = boneKit::AnimationState::idleStates();
    if (!state->holder && std::find(idle.begin(), idle.end(), state) == idle.end())
    {
        boneKit::AnimationState::returnObject(state);
    }
}

void detachEverywhere(void* object)
{
    if (std::this_thread::get_id() != watchingThread())
    {
        return;
    }
    std::vector<Orphan>& list = orphans();
    list.erase(std::remove_if(list.begin(), list.end(), [object](const Orphan& o) { return o.object == object; }),
               list.end());
    for (lua_State* L : watchedStates())
    {
        const int top = lua_gettop(L);
        lua_pushstring(L, LUAB_UBOX);
        lua_rawget(L, LUA_REGISTRYINDEX);
        detachIn(L, object);
        for (const char* type : kWatchedTypes)
        {
            luaL_getmetatable(L, type);
            if (lua_istable(L, -1))
            {
                lua_pushstring(L, LUAB_UBOX);
                lua_rawget(L, -2);
                detachIn(L, object);
            }
            lua_settop(L, top);
        }
        // A value that dies in the collection that freed the object has left the (weak) box
        // tables already: its collection registration goes here, so no collector reads the
        // object, nor frees a later object at its address.
        lua_pushstring(L, LUAB_GC);
        lua_rawget(L, LUA_REGISTRYINDEX);
        luab_rawclearptr(L, -1, object);
        lua_settop(L, top);
    }
}

int forgetState(lua_State* L)
{
    freeLetGoOrphans();
    std::vector<lua_State*>& states = watchedStates();
    states.erase(std::remove(states.begin(), states.end(), L), states.end());
    return 0;
}

}  // namespace

int luab_ExtensionsBoneKit_Armature_sortBone00(lua_State* L)
{
    const char* pair = "const std::pair<int,Bone*>";
    luab_CheckError err;
    if (luab_isusertable(L, 1, "Armature", 0, &err) && !luab_isvaluenil(L, 2, &err) &&
        luab_isusertype(L, 2, pair, 0, &err) && !luab_isvaluenil(L, 3, &err) && luab_isusertype(L, 3, pair, 0, &err) &&
        luab_isnoobj(L, 4, &err))
    {
        typedef std::pair<int, boneKit::Bone*> DepthBone;
        const DepthBone* a = static_cast<const DepthBone*>(luab_tousertype(L, 2, nullptr));
        const DepthBone* b = static_cast<const DepthBone*>(luab_tousertype(L, 3, nullptr));
        luab_pushboolean(L, a && b && boneKit::Armature::sortBone(*a, *b) ? 1 : 0);
        return 1;
    }
    luab_functionerror(L, "sortBone", &err);
    return 0;
}

int luab_ExtensionsBoneKit_AnimationState_borrowObject00(lua_State* L)
{
    luab_CheckError err;
    if (luab_isusertable(L, 1, "AnimationState", 0, &err) && luab_isnoobj(L, 2, &err))
    {
        luab_pushusertype(L, boneKit::AnimationState::borrowObject(), "AnimationState");
        luab_register_gc(L, lua_gettop(L));
        return 1;
    }
    luab_functionerror(L, "borrowObject", &err);
    return 0;
}

void luab_ExtensionsBoneKit_removeDBObject(boneKit::Armature* armature, boneKit::DBObject* object)
{
    if (object && object->armature == armature)
    {
        if (boneKit::Bone* bone = dynamic_cast<boneKit::Bone*>(object))
        {
            armature->removeBone(bone);
            return;
        }
        if (boneKit::Slot* slot = dynamic_cast<boneKit::Slot*>(object))
        {
            armature->removeSlot(slot);
            return;
        }
    }
    armature->removeDBObject(object);
}

bool luab_ExtensionsBoneKit_held(const boneKit::DBObject* object)
{
    // The lists are the truth: dispose clears the links but leaves the lists.
    return object->armature || object->parent || object->isListed();
}

bool luab_ExtensionsBoneKit_held(const boneKit::Object* object)
{
    return object->owner != nullptr;
}

bool luab_ExtensionsBoneKit_held(const boneKit::Animation* animation)
{
    return animation->armature && animation->armature->getAnimation() == animation;
}

bool luab_ExtensionsBoneKit_held(const boneKit::AnimationData* data)
{
    const boneKit::ArmatureData* owner = data->owner;
    return owner && std::find(owner->animationDataList.begin(), owner->animationDataList.end(), data) !=
                        owner->animationDataList.end();
}

void luab_ExtensionsBoneKit_orphan(lua_State*, boneKit::DBObject* object)
{
    addOrphan(Orphan::kDBObject, object);
}

void luab_ExtensionsBoneKit_orphan(lua_State*, boneKit::Object* object)
{
    addOrphan(Orphan::kObject, object);
}

void luab_ExtensionsBoneKit_orphan(lua_State*, boneKit::Animation* animation)
{
    addOrphan(Orphan::kAnimation, animation);
}

void luab_ExtensionsBoneKit_orphan(lua_State*, boneKit::AnimationData* data)
{
    addOrphan(Orphan::kClip, data);
}

void luab_ExtensionsBoneKit_AnimationData_dispose(lua_State* L, boneKit::AnimationData* data)
{
    if (luab_ExtensionsBoneKit_held(data))
    {
        luab_error(L, "object still in use in function 'dispose'", nullptr);
    }
    data->dispose();
}

void luab_ExtensionsBoneKit_AnimationData_addTimeline(lua_State* L, boneKit::AnimationData* data,
                                                      boneKit::TransformTimeline* timeline, const std::string& name)
{
    if (luab_ExtensionsBoneKit_held(data) || !data->addTimeline(timeline, name))
    {
        luab_error(L, "object still in use in function 'addTimeline'", nullptr);
    }
}

void luab_ExtensionsBoneKit_Slot_setDisplay(lua_State* L, boneKit::Slot* slot, boneKit::Object* display)
{
    bool owned = !display || display->owner == slot;
    for (size_t i = 0; !owned && i < slot->displayList.size(); ++i)
    {
        const auto* child = dynamic_cast<const boneKit::Armature*>(slot->displayList[i]);
        owned = child && child->getDisplay() == display;
    }
    if (!owned)
    {
        luab_error(L, "the slot does not own the display in function 'setDisplay'", nullptr);
    }
    slot->setDisplay(display);
}

void luab_ExtensionsBoneKit_watchLifetimes(lua_State* L)
{
    std::vector<lua_State*>& states = watchedStates();
    if (std::find(states.begin(), states.end(), L) != states.end())
    {
        return;
    }
    states.push_back(L);
    watchingThread() = std::this_thread::get_id();
    boneKit::ObjectLifetime::setListener(detachEverywhere);
    // The end finds an object's boxes in the box tables, which a collected box has left: every
    // box of these types is emptied at its collection, so one a finalizer stores again reads as
    // released, whoever owns the object.
    for (const char* type : kWatchedTypes)
    {
        luab_finalizetype(L, type);
    }
    // BoneKit objects that die after the end (static ones) no longer reach a script.
    lantern::ShutdownRegistry::join(lantern::ShutdownRegistry::kScriptHooks, "BoneKit lifetime listener", [] {
        boneKit::ObjectLifetime::setListener(nullptr);
        watchedStates().clear();
    });
    lua_pushstring(L, kCollectionKey);
    lua_newtable(L);
    lua_pushcfunction(L, atCollection);
    lua_setfield(L, -2, "__gc");
    lua_rawset(L, LUA_REGISTRYINDEX);
    pushCollectionSentinel(L);
    lua_pop(L, 1);
    luab_setcollector(L, "AnimationState", collectBorrowedState);
    // A sentinel whose collection, when the state closes, stops the watching.
    lua_pushstring(L, kWatchKey);
    lua_newuserdata(L, 1);
    lua_newtable(L);
    lua_pushcfunction(L, forgetState);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}
