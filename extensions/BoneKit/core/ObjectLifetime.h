#ifndef LANTERN_EXTENSIONS_BONEKIT_CORE_OBJECTLIFETIME_H
#define LANTERN_EXTENSIONS_BONEKIT_CORE_OBJECTLIFETIME_H

namespace boneKit {

/** Tells the embedding code (the script bindings) that a runtime object handed out by address
 *  is being destroyed: armatures, bones, slots, animations and animation states call it from
 *  their destructors with their own address. */
class ObjectLifetime
{
public:
    typedef void (*Listener)(void* object);

    static void setListener(Listener value) { listener = value; }
    static void destroyed(void* object)
    {
        if (listener)
        {
            listener(object);
        }
    }

private:
    static Listener listener;
};

}  // namespace boneKit

#endif
