#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "support/data_support/ccStableSort.h"

namespace {

struct Item
{
    int key;
    int arrival;
};

// Sorts the items by key, counting comparisons (or, by key, looks at keys).
size_t sortCounting(std::vector<Item>& items)
{
    size_t comparisons = 0;
    lantern::ccStableSort(items.data(), items.size(), [&](const Item& a, const Item& b) {
        ++comparisons;
        return a.key < b.key;
    });
    return comparisons;
}

size_t sortByKeyCounting(std::vector<Item>& items)
{
    size_t looks = 0;
    lantern::ccStableSortByKey(items.data(), items.size(), [&](const Item& a) {
        ++looks;
        return a.key;
    });
    return looks;
}

bool inStableOrder(const std::vector<Item>& items)
{
    for (size_t i = 1; i < items.size(); ++i)
    {
        const Item& a = items[i - 1];
        const Item& b = items[i];
        if (a.key > b.key || (a.key == b.key && a.arrival > b.arrival))
            return false;
    }
    return true;
}

}  // namespace

// One large size, every shape of input: the order is the stable one, and the work stays within
// n log n comparisons (a nearly sorted list within a few per element).
TEST(StableSort, OrderIsStableAndComparisonsStayNearNLogN)
{
    const int n = 100000;
    const double nLogN = n * std::log2(double(n));
    struct Case
    {
        const char* name;
        int (*key)(int i, int n);
        double maxComparisons;
    };
    const Case cases[] = {
        {"sorted", [](int i, int) { return i; }, double(n)},
        {"all equal", [](int, int) { return 7; }, double(n)},
        {"one late child at the front", [](int i, int n) { return i == n - 1 ? -1 : i; }, 3.0 * n},
        {"a few swapped neighbours", [](int i, int) { return i % 1000 == 1 ? i - 2 : i; }, 3.0 * n},
        {"reversed", [](int i, int n) { return n - i; }, 2.0 * nLogN},
        {"1000 z orders scattered", [](int i, int) { return int((int64_t(i) * 7919) % 1000); }, 2.0 * nLogN},
        {"pseudo-random", [](int i, int) { return int((uint32_t(i) * 2654435761u) >> 8); }, 2.0 * nLogN},
    };
    for (const Case& c : cases)
    {
        std::vector<Item> items(n);
        for (int i = 0; i < n; ++i)
            items[i] = Item{c.key(i, n), i};
        std::vector<Item> byKey = items;
        const size_t comparisons = sortCounting(items);
        EXPECT_TRUE(inStableOrder(items)) << c.name;
        EXPECT_LE(double(comparisons), c.maxComparisons) << c.name;
        // By key: two looks per comparison of the insertion pass, one per element after it.
        const size_t looks = sortByKeyCounting(byKey);
        EXPECT_TRUE(inStableOrder(byKey)) << c.name;
        EXPECT_LE(double(looks), 2.0 * (2.0 * n + 32 + n) + n) << c.name;
    }
}

TEST(StableSort, ShortRangesAndTheFallbackMidShift)
{
    std::vector<Item> none;
    EXPECT_EQ(sortCounting(none), 0u);
    EXPECT_EQ(sortByKeyCounting(none), 0u);
    std::vector<Item> one{{3, 0}};
    EXPECT_EQ(sortCounting(one), 0u);
    EXPECT_EQ(sortByKeyCounting(one), 0u);

    // The budget (2 n + 32 moves) runs out while one element is being shifted: the merge sort
    // takes over from a permutation that still keeps equal keys in order.
    for (int n : {2, 3, 17, 40, 41, 200})
    {
        std::vector<Item> items;
        for (int i = 0; i < n; ++i)
            items.push_back(Item{(n - i) / 2, i});
        std::vector<Item> byKey = items;
        sortCounting(items);
        EXPECT_TRUE(inStableOrder(items)) << n;
        sortByKeyCounting(byKey);
        EXPECT_TRUE(inStableOrder(byKey)) << n;
    }
}
