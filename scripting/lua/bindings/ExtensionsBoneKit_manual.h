#ifndef LANTERN_SCRIPTING_LUA_BINDINGS_EXTENSIONSBONEKIT_MANUAL_H
#define LANTERN_SCRIPTING_LUA_BINDINGS_EXTENSIONSBONEKIT_MANUAL_H

#include <string>

struct lua_State;

namespace boneKit {
class Animation;
class AnimationData;
class Armature;
class DBObject;
class Object;
class Slot;
class TransformTimeline;
}  // namespace boneKit

/** Does an engine owner hold the object (a bone or slot its armature or parent bone, a display or
 *  armature its slot, armature or node, an animation its armature)? Then `delete` refuses it and
 *  its collection leaves it to the owner. */
bool luab_ExtensionsBoneKit_held(const boneKit::DBObject* object);
/** armature:removeDBObject(object): for a bone or slot the armature holds, the whole removal
 *  (removeBone, removeSlot); the bookkeeping step alone would leave its links to the armature. */
void luab_ExtensionsBoneKit_removeDBObject(boneKit::Armature* armature, boneKit::DBObject* object);
bool luab_ExtensionsBoneKit_held(const boneKit::Object* object);
bool luab_ExtensionsBoneKit_held(const boneKit::Animation* animation);
/** A clip its armature data lists: the skeleton owns it, and the playing states read it. */
bool luab_ExtensionsBoneKit_held(const boneKit::AnimationData* data);

/** The collector of a value whose object an engine owner still holds: the script gave the object
 *  up, so it is freed at the first garbage collection after no owner holds it (unless an owner
 *  frees it first). */
void luab_ExtensionsBoneKit_orphan(lua_State* L, boneKit::DBObject* object);
void luab_ExtensionsBoneKit_orphan(lua_State* L, boneKit::Object* object);
void luab_ExtensionsBoneKit_orphan(lua_State* L, boneKit::Animation* animation);
void luab_ExtensionsBoneKit_orphan(lua_State* L, boneKit::AnimationData* data);

/** AnimationState.borrowObject(): a state from the pool, collected with its value: a state no
 *  animation holds and the pool does not list goes back to the pool then. */
int luab_ExtensionsBoneKit_AnimationState_borrowObject00(lua_State* L);

/** data:dispose(): refused ("object still in use") for a clip the skeleton owns. */
void luab_ExtensionsBoneKit_AnimationData_dispose(lua_State* L, boneKit::AnimationData* data);

/** data:addTimeline(timeline, name): refused ("object still in use") for a clip the skeleton owns,
 *  whose states may be stepping the timeline it would replace, and for a timeline another clip
 *  or name keeps. */
void luab_ExtensionsBoneKit_AnimationData_addTimeline(lua_State* L, boneKit::AnimationData* data,
                                                      boneKit::TransformTimeline* timeline, const std::string& name);

/** slot:setDisplay(display): the slot shows what it owns (an entry of its list, or the display of
 *  a child armature it owns) or nothing; any other display raises an error, since the slot would
 *  keep a pointer to what it does not own. */
void luab_ExtensionsBoneKit_Slot_setDisplay(lua_State* L, boneKit::Slot* slot, boneKit::Object* display);

/** Armature.sortBone(a, b): compares two (depth, bone) pairs of the usertype
 *  "const std::pair<int,Bone*>", which no function hands out, so scripts meet its argument
 *  error. */
int luab_ExtensionsBoneKit_Armature_sortBone00(lua_State* L);

/** Detaches, in this Lua state, the userdata of armatures, bones, slots, animations,
 *  animation states and clips when the runtime destroys them on the state's thread, so that a later call raises the
 *  "invalid 'self'" error instead of reaching freed memory; frees, at each garbage collection,
 *  the objects given up while held that no owner holds any more. The state is forgotten when it
 *  closes. */
void luab_ExtensionsBoneKit_watchLifetimes(lua_State* L);

#endif
