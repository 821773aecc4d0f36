#ifndef LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CCPHYSICSWORLD_H
#define LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CCPHYSICSWORLD_H

#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include <chipmunk/chipmunk.h>
#include <lua.hpp>

#include "base_nodes/CCNode.h"
#include "base_nodes/CCOwned.h"
#include "external/chipmunk/lantern_support/CCPhysicsBodyList.h"

NS_CC_BEGIN

class CCArray;
class CCPointArray;
class CCJoint;
class CCPhysicsBody;
class CCPhysicsCollisionProxy;
class CCPhysicsDebugNode;
class CCPhysicsShape;
class CCPhysicsVectorArray;

/**
 * A node that owns one rigid-body space and, once started, steps it by a fixed interval (the
 * director's animation interval when the world was made) before every other per-frame update.
 * After each step it moves every bound node to its body and then applies the additions and
 * removals that had to wait because the space was locked. A removed body stays in the space
 * until the end of the next step, which drops it: its rigid body, shapes and joints leave the
 * space then, whoever still holds it, and the separations that ends are reported with the body
 * still found. Collision events carry only bodies the world holds.
 *
 * Collision listeners are keyed by the unordered pair of collision types, as the library keys
 * its handlers: (a, b) and (b, a) share one slot, and a later registration for either order
 * replaces the earlier one and gives its handler back. Events report body 1 and body 2 in the
 * order of the live listener's types. Listeners may be added and removed from inside a
 * listener; a pair without a listener processes its collisions.
 *
 * Nothing the library would refuse reaches it: such requests are refused with a log line.
 */
class CCPhysicsWorld : public CCNode
{
public:
    /** The most bodies one world holds (listed, waiting to be added, or removed and waiting for
     *  the next step), and the most shapes and joints made for it that live at once (a shape
     *  the script keeps after its removal counts until it ends): past them a creation or an
     *  addBody is refused, gives null and logs the limit. Removed bodies waiting for a step go
     *  at once when a body needs their room and the world is not stepping. */
    static const unsigned int MAX_BODIES = 65536;
    static const unsigned int MAX_SHAPES = 262144;
    static const unsigned int MAX_JOINTS = 65536;
    /** The most pairs of touching shapes a world makes room for (ChipmunkAdapter::
     *  countTouchingPairs), each of which takes memory in the library's index and for its
     *  contacts: a shape that would pass it is refused (the call that makes it returns null),
     *  and a step past it (once the removed bodies waiting for it are gone) is refused, the
     *  world left as it was; each logs a line. The library's removal of a shape scans the last
     *  step's contacts, so removing a pile costs the square of its pairs: the bound keeps that
     *  to a fraction of a second. */
    static const unsigned int MAX_CONTACT_PAIRS = 65536;
    enum Kind
    {
        kBody,
        kShape,
        kJoint
    };

    CCPhysicsWorld();
    ~CCPhysicsWorld() override;

    static CCPhysicsWorld* create();
    static CCPhysicsWorld* create(float gravityX, float gravityY);
    bool init() override;

    cpSpace* getSpace() { return m_space; }
    void getGravity(float* x, float* y);
    void setGravity(float x, float y);
    float getDamping();
    void setDamping(float damping);
    float getIdleSpeedThreshold();
    void setIdleSpeedThreshold(float threshold);
    /** True while the space is locked: during a step, and while the library calls listeners. */
    bool isLocked();
    /** A debug node that draws this world's space; the caller adds it to the scene. */
    CCPhysicsDebugNode* createDebugNode();

    void start();
    void stop();
    void onExit() override;
    /** Steps by the step interval, whatever dt is. */
    void update(float dt) override;
    virtual void step(float dt);

    /** The body factories: a static body for mass <= 0, otherwise a dynamic one; null (with a
     *  log line or an engine assertion) when the body or its shape is refused. */
    CCPhysicsBody* createCircleBody(float mass, float radius, float offsetX, float offsetY);
    CCPhysicsBody* createBoxBody(float mass, float width, float height);
    CCPhysicsBody* createPolygonBody(float mass, CCPointArray* vertexes, float offsetX, float offsetY);
    /** The vertices from the flat Lua table at the stack index of L (the default Lua engine's
     *  state when L is null). */
    CCPhysicsBody* createPolygonBody(float mass, int luaTableIndex, float offsetX, float offsetY,
                                     lua_State* L = nullptr);
    CCPhysicsBody* createPolygonBody(float mass, int numVertexes, cpVect* vertexes, float offsetX, float offsetY);

    void addBody(CCPhysicsBody* body);
    CCArray* getAllBodies() { return m_bodiesList.array(); }
    CCPhysicsBody* getBodyByTag(int tag);
    void removeBodyByTag(int tag, bool unbindNodes = true);
    void removeBody(CCPhysicsBody* body, bool unbindNodes = true);
    void removeAllBodies(bool unbindNodes = true);
    /** Logs "NOT FOUND BODY %p" and gives null for a rigid body no body of the world wraps. */
    CCPhysicsBody* getBodyByCpBody(cpBody* body);
    /** getBodyByCpBody without the log line. */
    CCPhysicsBody* findBody(cpBody* body);

    void addShape(CCPhysicsShape* shape);
    void removeShape(CCPhysicsShape* shape);

    void addCollisionScriptListener(int handler, int collisionTypeA, int collisionTypeB);
    void removeCollisionScriptListener(int collisionTypeA, int collisionTypeB);
    void removeAllCollisionListeners();
    /** The live listener of the unordered pair, or null. */
    CCPhysicsCollisionProxy* getCollisionListener(int collisionTypeA, int collisionTypeB);

    /** Whether one more of the kind fits under its limit; false after the log line. */
    bool hasRoomFor(Kind kind);
    /** Whether a shape not yet in the space keeps the pairs of touching shapes within
     *  MAX_CONTACT_PAIRS (the library keeps a record of each pair from the shape's insertion
     *  on); false after the log line. */
    bool hasRoomForPairsOf(cpShape* shape);
    /** The objects of the kind made for the world and alive. */
    unsigned int liveCount(Kind kind) const;
    /** The bodies the world holds: listed, waiting to be added, or removed and waiting. */
    unsigned int heldBodies() const;
    /** The count of the world's live shapes, shared with each of them: a shape counts until it
     *  ends, wherever it is then. */
    const std::shared_ptr<unsigned int>& liveShapes() const { return m_liveShapes; }

    // Bookkeeping of the objects made for this world, so that the world can detach them when
    // it dies before they do.
    void bodyCreated(CCPhysicsBody* body);
    void bodyDestroyed(CCPhysicsBody* body);
    void jointCreated(CCJoint* joint);
    void jointDestroyed(CCJoint* joint);
    void debugNodeDestroyed(CCPhysicsDebugNode* node);
    /** Removes the constraint from the space and frees it, once the space can be changed. */
    void destroyConstraint(cpConstraint* constraint);
    /** Removes the rigid body from the space and frees it, once the space can be changed. The
     *  space's own static body is left alone. */
    void destroyRigidBody(cpBody* body);

private:
    CCPhysicsWorld(const CCPhysicsWorld&) = delete;
    CCPhysicsWorld& operator=(const CCPhysicsWorld&) = delete;

    CCPhysicsBody* createPolygonBody(float mass, CCPhysicsVectorArray* vertexes, float offsetX, float offsetY);
    void registerBody(CCPhysicsBody* body);
    /** Applies the deferred constraint removals, shape removals and rigid-body frees while the
     *  space is unlocked, and schedules itself for the space's unlock otherwise. */
    void flushDeferred();
    /** Takes the removed bodies out of the space and lets them go (the space is unlocked). */
    void dropRemovedBodies();
    /** Puts a body the world lists into the space with its shapes and the joints whose other
     *  body is not dropped. */
    void enterSpace(CCPhysicsBody* body);
    /** Takes the bodies out of the space with their shapes and joints (the space is unlocked);
     *  when nothing else is left in it, the shapes go at once (ChipmunkAdapter::renewSpace). */
    void takeOutOfSpace(const std::vector<CCPhysicsBody*>& bodies);
    /** The library's handler of the unordered pair, calling the world's listener of the pair. */
    void installHandler(int collisionTypeA, int collisionTypeB);
    /** More than MAX_CONTACT_PAIRS pairs of shapes in the space touch. */
    bool tooManyTouchingPairs();
    static void flushDeferredAfterStep(cpSpace* space, void* key, void* data);
    /** Takes everything out of the space and detaches every object made for the world. */
    void emptySpace();

    template <typename Call>
    static void dispatch(cpArbiter* arbiter, void* data, Call call);
    static cpBool onBegin(cpArbiter* arbiter, cpSpace* space, cpDataPointer data);
    static cpBool onPreSolve(cpArbiter* arbiter, cpSpace* space, cpDataPointer data);
    static void onPostSolve(cpArbiter* arbiter, cpSpace* space, cpDataPointer data);
    static void onSeparate(cpArbiter* arbiter, cpSpace* space, cpDataPointer data);

    cpSpace* m_space;
    float m_stepInterval;
    std::map<cpBody*, CCPhysicsBody*> m_bodies;
    // The listed bodies are found by their rigid body in m_bodies.
    CCPhysicsBodyList m_bodiesList{this, CCPhysicsBodyList::kListed, false};
    CCPhysicsBodyList m_removedBodies{this, CCPhysicsBodyList::kRemoved, true};
    CCOwned<CCArray> m_removedShapes{this};
    CCOwned<CCArray> m_addedBodies{this};
    CCOwned<CCArray> m_addedShapes{this};
    CCOwned<CCArray> m_listeners{this};

    // Removed bodies whose queue is being emptied; still found by getBodyByCpBody.
    std::vector<CCPhysicsBody*> m_drainingBodies;
    std::unordered_map<cpBody*, CCPhysicsBody*> m_drainingByRigid;  // weak: each erased before its release
    std::vector<cpConstraint*> m_deferredConstraints;
    std::vector<cpBody*> m_deferredRigidBodies;
    // The touching pairs at the last count, and those that shapes added since may have made;
    // counted again (when a shape would pass the bound) only after a step or a removal.
    size_t m_touchingPairs = 0;
    size_t m_pairsSinceCount = 0;
    bool m_touchingPairsCounted = false;
    bool m_flushScheduled = false;
    bool m_flushing = false;
    // Set when the world starts dying: listeners are no longer called.
    bool m_dying = false;
    std::set<CCPhysicsBody*> m_liveBodies;
    std::shared_ptr<unsigned int> m_liveShapes = std::make_shared<unsigned int>(0);
    std::set<CCJoint*> m_liveJoints;
    std::set<CCPhysicsDebugNode*> m_debugNodes;
};

NS_CC_END

#endif
