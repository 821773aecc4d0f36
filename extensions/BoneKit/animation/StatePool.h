#ifndef LANTERN_EXTENSIONS_BONEKIT_ANIMATION_STATEPOOL_H
#define LANTERN_EXTENSIONS_BONEKIT_ANIMATION_STATEPOOL_H

#include <algorithm>
#include <cstddef>
#include <vector>

namespace boneKit {

/** Idle states kept for reuse. A state is listed once however often it comes back; the ones
 *  still idle when the pool dies are freed (their owners empty the pools at shutdown, before
 *  static destruction). T needs clearAll(). */
template <typename T>
class StatePool
{
public:
    StatePool() = default;

    ~StatePool()
    {
        for (T* state : _idle)
        {
            delete state;
        }
    }

    /** An idle state, or a new one when none is left. */
    T* borrow()
    {
        if (_idle.empty())
        {
            return new T();
        }
        T* state = _idle.back();
        _idle.pop_back();
        return state;
    }

    /** Lists the state as idle unless it is already. */
    void add(T* state)
    {
        if (std::find(_idle.begin(), _idle.end(), state) == _idle.end())
        {
            _idle.push_back(state);
        }
    }

    /** Clears and frees every idle state, the last pooled first. */
    void clear()
    {
        for (size_t i = _idle.size(); i-- > 0;)
        {
            _idle[i]->clearAll();
            delete _idle[i];
        }
        _idle.clear();
    }

    size_t size() const { return _idle.size(); }
    const std::vector<T*>& idle() const { return _idle; }

    StatePool(const StatePool&) = delete;
    StatePool& operator=(const StatePool&) = delete;

private:
    std::vector<T*> _idle;
};

}  // namespace boneKit

#endif
