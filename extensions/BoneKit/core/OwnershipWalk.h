#ifndef LANTERN_EXTENSIONS_BONEKIT_CORE_OWNERSHIPWALK_H
#define LANTERN_EXTENSIONS_BONEKIT_CORE_OWNERSHIPWALK_H

#include <cstddef>
#include <vector>

namespace lantern {
class CCNode;
}

namespace boneKit {

class DBObject;
class Object;

/** The walk of the runtime's owning references: an armature owns its member bones and slots
 *  and its display, a bone its children, a slot its display entries (a child armature among
 *  them). Parents, armature links and listing links are back-pointers, not edges. Every setter
 *  that adds an owning reference asks refuseRing first, so that no ring of them forms: a ring
 *  is never freed, and the dispose of one of its objects would reach itself. */
class OwnershipWalk
{
public:
    /** A walk visits at most this many objects; past it, it stops, logs and answers "owns". */
    static constexpr size_t kMaxObjects = size_t(1) << 20;

    /** A bone or slot, or a display object (an armature among them). */
    class Part
    {
    public:
        Part(const DBObject* value) : member(value), display(nullptr) {}
        Part(const Object* value) : member(nullptr), display(value) {}

        bool operator==(const Part& other) const { return member == other.member && display == other.display; }
        bool empty() const { return !member && !display; }

    private:
        friend class OwnershipWalk;
        const DBObject* member;  // weak: read during one walk, which changes nothing
        const Object* display;  // weak: read during one walk, which changes nothing
    };

    /** Whether `holder` is `object` or owns it through any chain of owning references, the
     *  engine's among them: a wrapper (CCDBNode) owns what its node keeps, and a CCBoneKit node
     *  among that owns its armature. */
    static bool owns(Part holder, Part object, size_t limit = kMaxObjects);

    /** As owns, through the runtime's own references only: a wrapper's node is not followed. */
    static bool ownsWithin(Part holder, Part object, size_t limit = kMaxObjects);

    /** Appends the engine nodes that `holder` keeps through the wrappers (CCDBNode) it owns
     *  by any chain of owning references; the walk does not go on past a wrapper. */
    static void listNodes(Part holder, std::vector<lantern::CCNode*>& nodes, size_t limit = kMaxObjects);

    /** A setter's check before `owner` keeps `owned`: when `owned` is `owner` or owns it, logs
     *  "<setter>: refused, it would close a ring of owning references" once and throws
     *  std::invalid_argument with that text; nothing has changed then. Null passes. */
    static void refuseRing(Part owner, Part owned, const char* setter);

private:
    static bool ownsFrom(Part holder, Part object, size_t limit, bool throughNodes);
    /** The walk from `holder` until `object` (empty: none) is met; with `nodes`, also lists
     *  the wrapped nodes met; with `throughNodes`, a wrapped node that owns `object` meets it. */
    static bool walk(Part holder, Part object, size_t limit, std::vector<lantern::CCNode*>* nodes,
                     bool throughNodes);
};

}  // namespace boneKit

#endif
