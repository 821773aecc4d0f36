#include <gtest/gtest.h>

#include <cstring>

#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCSet.h"

using namespace lantern;

namespace {

class Leaf : public CCObject
{
public:
    explicit Leaf(int* ended) : m_ended(ended) {}
    ~Leaf() override { ++*m_ended; }

private:
    int* m_ended;
};

// Puts `inner` into a new container of the kind named and returns the container (one reference).
CCObject* wrap(char kind, CCObject* inner)
{
    CCObject* outer = nullptr;
    if (kind == 'a')
    {
        CCArray* a = CCArray::createWithCapacity(1);
        a->addObject(inner);
        outer = a;
    }
    else if (kind == 'd')
    {
        CCDictionary* d = new CCDictionary();
        d->autorelease();
        d->setObject(inner, "inner");
        outer = d;
    }
    else
    {
        CCSet* s = new CCSet();
        s->autorelease();
        s->addObject(inner);
        outer = s;
    }
    outer->retain();
    inner->release();
    return outer;
}

}  // namespace

// A chain far deeper than the stack allows one destructor frame per level ends in a loop; what
// is still held elsewhere stays.
TEST(CCReleaseQueueTest, NestedContainersEndWithoutOneFramePerLevel)
{
    const char* kinds[] = {"a", "d", "s", "ads"};
    for (const char* pattern : kinds)
    {
        SCOPED_TRACE(pattern);
        CCPoolManager::sharedPoolManager()->push();
        int ended = 0;
        CCObject* chain = new Leaf(&ended);
        Leaf* kept = new Leaf(&ended);
        CCArray* holder = CCArray::create();
        holder->retain();
        holder->addObject(kept);
        kept->release();
        for (int i = 0; i < 200000; ++i)
        {
            if (i == 100)
            {
                // A member in the middle of the chain that another container also holds.
                CCArray* mid = CCArray::createWithCapacity(2);
                mid->addObject(chain);
                mid->addObject(kept);
                mid->retain();
                chain->release();
                chain = mid;
            }
            chain = wrap(pattern[i % strlen(pattern)], chain);
        }
        CCPoolManager::sharedPoolManager()->pop();
        chain->release();
        EXPECT_EQ(1, ended);
        EXPECT_TRUE(kept->isSingleReference());
        holder->release();
        EXPECT_EQ(2, ended);
    }
}
