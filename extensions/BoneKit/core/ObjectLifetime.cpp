#include "extensions/BoneKit/core/ObjectLifetime.h"

#include <mutex>
#include <unordered_map>

#include "cocoa/CCObjectCensus.h"

namespace boneKit {

ObjectLifetime::Listener ObjectLifetime::listener = nullptr;

namespace {

/** The live objects that weak references point at. Loader threads build and drop data
 *  objects too, so the table is locked. Never destroyed: objects may end after static
 *  destructors have run. */
struct Controls
{
    std::mutex mutex;
    std::unordered_map<const void*, LifetimeControl*> byObject;
};

Controls& controls()
{
    static Controls* c = new Controls();
    return *c;
}

}  // namespace

void ObjectLifetime::created(const void* object, const char* className)
{
    lantern::CCObjectCensus::addPlain(object, className);
}

void ObjectLifetime::destroyed(void* object)
{
    {
        Controls& c = controls();
        std::lock_guard<std::mutex> lock(c.mutex);
        const auto found = c.byObject.find(object);
        if (found != c.byObject.end())
        {
            LifetimeControl* control = found->second;
            c.byObject.erase(found);
            control->object = nullptr;
            if (--control->count == 0)
            {
                delete control;
            }
        }
    }
    lantern::CCObjectCensus::removePlain(object);
    if (listener)
    {
        listener(object);
    }
}

LifetimeControl* ObjectLifetime::acquire(const void* object)
{
    if (!object)
    {
        return nullptr;
    }
    Controls& c = controls();
    std::lock_guard<std::mutex> lock(c.mutex);
    LifetimeControl*& control = c.byObject[object];
    if (!control)
    {
        // One count for the table, dropped when the object ends.
        control = new LifetimeControl{object, 1};
    }
    ++control->count;
    return control;
}

void ObjectLifetime::release(LifetimeControl* control)
{
    if (!control)
    {
        return;
    }
    Controls& c = controls();
    std::lock_guard<std::mutex> lock(c.mutex);
    if (--control->count == 0)
    {
        delete control;
    }
}

}  // namespace boneKit
