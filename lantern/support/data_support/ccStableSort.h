#ifndef LANTERN_SUPPORT_DATA_SUPPORT_CCSTABLESORT_H
#define LANTERN_SUPPORT_DATA_SUPPORT_CCSTABLESORT_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace lantern {
namespace sort_detail {

// Insertion sort of first[0..count) by `precedes` while it moves at most about two elements per
// element; false when that budget ran out, with the range a permutation of what it was in
// which equal elements are still in their order (each move swaps one adjacent pair out of
// order).
template <typename T, typename Precedes>
bool insertionSortWithinBudget(T* first, size_t count, Precedes precedes)
{
    size_t budget = 2 * count + 32;
    for (size_t i = 1; i < count; ++i)
    {
        if (!precedes(first[i], first[i - 1]))
        {
            continue;
        }
        T moving = first[i];
        size_t j = i;
        do
        {
            first[j] = first[j - 1];
            --j;
        } while (--budget > 0 && j > 0 && precedes(moving, first[j - 1]));
        first[j] = moving;
        if (budget == 0)
        {
            return false;
        }
    }
    return true;
}

}  // namespace sort_detail

/** Sorts first[0..count) by `precedes` (a strict weak order), keeping equal elements in their
 *  order: the order an insertion sort gives. A nearly sorted range (the usual case: a list
 *  sorted last frame with a few changes) is sorted by insertion, one pass when nothing moved;
 *  past a budget of moves proportional to the count a merge sort finishes, so that any range
 *  costs at most about count log count comparisons. */
template <typename T, typename Precedes>
void ccStableSort(T* first, size_t count, Precedes precedes)
{
    if (count > 1 && !sort_detail::insertionSortWithinBudget(first, count, precedes))
    {
        std::stable_sort(first, first + count, precedes);
    }
}

/** As ccStableSort, ascending by keyOf(element) (a value with operator<): the merge sort runs
 *  over the keys side by side with their elements, so that a range of pointers is not followed
 *  again at each comparison. */
template <typename T, typename KeyOf>
void ccStableSortByKey(T* first, size_t count, KeyOf keyOf)
{
    auto precedes = [&](const T& a, const T& b) { return keyOf(a) < keyOf(b); };
    if (count < 2 || sort_detail::insertionSortWithinBudget(first, count, precedes))
    {
        return;
    }
    using Key = decltype(keyOf(*first));
    std::vector<std::pair<Key, T>> keyed;
    keyed.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        keyed.emplace_back(keyOf(first[i]), first[i]);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const std::pair<Key, T>& a, const std::pair<Key, T>& b) { return a.first < b.first; });
    for (size_t i = 0; i < count; ++i)
    {
        first[i] = keyed[i].second;
    }
}

/** The sort key of a child: z order, then order of arrival. */
inline int64_t ccZOrderThenArrival(int zOrder, unsigned int orderOfArrival)
{
    return static_cast<int64_t>(zOrder) * 4294967296LL + orderOfArrival;
}

}  // namespace lantern

#endif
