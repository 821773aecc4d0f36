#ifndef LANTERN_EXTENSIONS_BONEKIT_CORE_OWNERSHIPWALK_H
#define LANTERN_EXTENSIONS_BONEKIT_CORE_OWNERSHIPWALK_H

#include "base_nodes/CCOwnershipWalk.h"

namespace boneKit {

class DBObject;
class Object;

/** The runtime's owning references as the engine's walk (lantern::CCOwnershipWalk) follows them:
 *  an armature owns its member bones and slots and its display, a bone its children, a slot its
 *  display entries (a child armature among them), a wrapper (CCDBNode) its node, whose engine
 *  references the same walk goes on through (a CCBoneKit node owns its armature). Parents,
 *  armature links and listing links are back-pointers, not edges. One walk, with the engine's
 *  bounds and refusal lines, for objects of both families. Every setter that adds an owning
 *  reference asks refuseRing first, so that no ring of them forms: a ring is never freed, and
 *  the dispose of one of its objects would reach itself. */
class OwnershipWalk
{
public:
    /** A bone or slot, or a display object (an armature among them). */
    class Part
    {
    public:
        Part(const DBObject* value) : member(value), display(nullptr) {}
        Part(const Object* value) : member(nullptr), display(value) {}

        bool empty() const { return !member && !display; }

    private:
        friend class OwnershipWalk;
        const DBObject* member;  // weak: read during one walk, which changes nothing
        const Object* display;  // weak: read during one walk, which changes nothing
    };

    /** Whether `holder` is `object` or owns it through any chain of owning references, the
     *  engine's among them. */
    static bool owns(Part holder, Part object);

    /** Hands `part` to an engine lister's list, for a node that owns it. */
    static void addTo(Part part, lantern::CCOwnedObjects& owned);

    /** A setter's check before `owner` keeps `owned`: when `owned` is `owner` or owns it, or the
     *  walk passes its bounds, logs "<setter>: refused, <why>" once and throws
     *  std::invalid_argument with that text; nothing has changed then. Null passes. */
    static void refuseRing(Part owner, Part owned, const char* setter);

private:
    static lantern::CCOwnedRef ref(Part part);
};

}  // namespace boneKit

#endif
