#ifndef LANTERN_SUPPORT_LIVEOBJECTS_H
#define LANTERN_SUPPORT_LIVEOBJECTS_H

#include <mutex>
#include <set>

namespace lantern {

/** The objects of one kind alive in the process, for its end: the kind's ShutdownRegistry step
 *  walks them. Never destroyed: an object may die during static destruction. */
template <class T>
class LiveObjects
{
public:
    static void add(T* object)
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        state().objects.insert(object);
    }

    static void remove(T* object)
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        state().objects.erase(object);
    }

    /** Calls f on each live object, with the list locked. */
    template <class F>
    static void forEach(F f)
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        for (T* object : state().objects)
            f(object);
    }

private:
    struct State
    {
        std::mutex mutex;
        std::set<T*> objects;
    };

    static State& state()
    {
        static State* s = new State();
        return *s;
    }
};

}  // namespace lantern

#endif
