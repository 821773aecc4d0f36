#ifndef LANTERN_EXTENSIONS_BONEKIT_CORE_OBJECTLIFETIME_H
#define LANTERN_EXTENSIONS_BONEKIT_CORE_OBJECTLIFETIME_H

namespace boneKit {

/** Shared by the weak references to one runtime object (ObjectWeakRef): `object` is cleared
 *  when the object is destroyed; the last reference frees the block. */
struct LifetimeControl
{
    const void* object;
    unsigned int count;
};

/** The lifetime of the runtime objects handed out by address: armatures, bones, slots,
 *  displays, animations and animation states report their construction (to the census of
 *  live objects) and their destruction, with their own address; clips report their
 *  destruction. A destruction clears the
 *  object's weak references, then tells the embedding code (the script bindings). */
class ObjectLifetime
{
public:
    typedef void (*Listener)(void* object);

    static void setListener(Listener value) { listener = value; }
    /** A constructor reports its class; a derived class's report replaces its base's. */
    static void created(const void* object, const char* className);
    static void destroyed(void* object);

    /** The block of the object's weak references, made on first use, one more count taken. */
    static LifetimeControl* acquire(const void* object);
    static void release(LifetimeControl* control);

private:
    static Listener listener;
};

}  // namespace boneKit

#endif
