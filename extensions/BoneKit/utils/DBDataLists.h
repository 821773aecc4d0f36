#ifndef LANTERN_EXTENSIONS_BONEKIT_UTILS_DBDATALISTS_H
#define LANTERN_EXTENSIONS_BONEKIT_UTILS_DBDATALISTS_H

#include <string>
#include <vector>

namespace boneKit {

/** Disposes and deletes every element of an owning list, then empties it. */
template <typename T>
void disposeEach(std::vector<T*>& list)
{
    for (T* element : list)
    {
        element->dispose();
        delete element;
    }
    list.clear();
}

/** The first element whose name is equal, or null. */
template <typename T>
T* findNamed(const std::vector<T*>& list, const std::string& name)
{
    for (T* element : list)
    {
        if (element->name == name)
        {
            return element;
        }
    }
    return nullptr;
}

}  // namespace boneKit

#endif
