/*
 * Exercises a dictionary that takes string or integer keys and keeps insertion order, looking at
 * its contents, its reference counts and the assertions it reports. The fixture installs a
 * recording script engine before a test, so a refused call leaves its message in engine->asserts,
 * where a test can compare it. Dictionaries and values made with create are left to the
 * autorelease pool, which TearDown purges. Objects made with plain new are counted exactly and
 * released by hand at the end of their test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCInteger.h"
#include "support/RecordingScriptEngine.h"

using namespace lantern;

class DictionaryTest : public testing::Test
{
protected:
    // The engine is installed anew for every test, so a test sees the messages of its own calls.
    void SetUp() override { engine = test::RecordingScriptEngine::install(); }
    void TearDown() override
    {
        test::RecordingScriptEngine::uninstall();
        CCPoolManager::purgePoolManager();
    }

    // Copies the keys out in the order allKeys gives them. The cast is unchecked, so the
    // dictionary must be string-keyed.
    static std::vector<std::string> stringKeys(CCDictionary* d)
    {
        std::vector<std::string> out;
        CCObject* key = nullptr;
        CCArray* keys = d->allKeys();
        CCARRAY_FOREACH(keys, key)
        {
            out.push_back(static_cast<CCString*>(key)->getCString());
        }
        return out;
    }

    test::RecordingScriptEngine* engine = nullptr;
};

TEST_F(DictionaryTest, InsertionOrderAndReplacement)
{
    CCDictionary* d = CCDictionary::create();
    // Asking an untyped dictionary by string and then by integer neither reports nor fixes its key
    // kind, and allKeys gives null here, not an empty array.
    EXPECT_EQ(d->objectForKey("k"), nullptr);
    EXPECT_EQ(d->objectForKey(3), nullptr);
    EXPECT_EQ(d->allKeys(), nullptr);
    EXPECT_TRUE(engine->asserts.empty());

    CCObject* a = new CCObject();
    CCObject* b = new CCObject();
    d->setObject(a, "k");
    d->setObject(b, "m");
    d->setObject(a, "z");
    EXPECT_EQ(d->count(), 3u);
    // One reference from new and one for each of the keys "k" and "z".
    EXPECT_EQ(a->retainCount(), 3u);
    EXPECT_EQ(d->objectForKey("k"), a);
    EXPECT_EQ(stringKeys(d), (std::vector<std::string>{"k", "m", "z"}));

    d->setObject(a, "k");  // same value: nothing changes
    EXPECT_EQ(a->retainCount(), 3u);
    EXPECT_EQ(stringKeys(d), (std::vector<std::string>{"k", "m", "z"}));

    d->setObject(b, "k");  // another value: old released once, key moves to the end
    // a is down to new and "z", while b is up to new, "m" and "k".
    EXPECT_EQ(a->retainCount(), 2u);
    EXPECT_EQ(b->retainCount(), 3u);
    EXPECT_EQ(stringKeys(d), (std::vector<std::string>{"m", "z", "k"}));

    CCArray* forB = d->allKeysForObject(b);
    ASSERT_NE(forB, nullptr);
    // b is stored under both "m" and "k"; a value that is not stored gives an empty array instead
    // of null.
    EXPECT_EQ(forB->count(), 2u);
    EXPECT_EQ(d->allKeysForObject((new CCObject())->autorelease())->count(), 0u) << "possibly empty array";

    d->removeObjectForKey("m");
    // Removing an absent key does nothing, so b loses one reference for "m" and keeps those of new
    // and "k".
    d->removeObjectForKey("absent");
    EXPECT_EQ(b->retainCount(), 2u);
    EXPECT_EQ(stringKeys(d), (std::vector<std::string>{"z", "k"}));

    d->removeAllObjects();
    // With the dictionary emptied, the test's own references are the last ones, and the two
    // releases below end both objects.
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_EQ(b->retainCount(), 1u);
    EXPECT_EQ(d->randomObject(), nullptr);
    a->release();
    b->release();
}

TEST_F(DictionaryTest, KeyKindIsFixedByTheFirstKey)
{
    CCObject* v = new CCObject();
    CCDictionary* d = CCDictionary::create();
    d->setObject(v, "s");
    // Emptying the dictionary does not reset its key kind, which is why the integer key that
    // follows is refused.
    d->removeAllObjects();
    d->setObject(v, 5);  // still string-keyed
    EXPECT_EQ(d->count(), 0u);
    // The results are ignored here, as these calls are made for the messages they record.
    d->objectForKey(5);
    d->removeObjectForKey(5);

    CCDictionary* n = CCDictionary::create();
    n->setObject(v, 0);  // 0 is a valid integer key
    n->setObject(v, "s");
    n->objectForKey("s");
    n->removeObjectForKey("s");
    EXPECT_EQ(n->objectForKey(0), v);

    // An empty string key and a null value are both refused with the same message, whichever kind
    // of key the dictionary uses.
    d->setObject(v, "");
    d->setObject(nullptr, "x");
    n->setObject(nullptr, 1);

    // Comparing the whole list checks order and number too: set, get and remove with a wrong
    // integer key, the same three with a wrong string key, then the three invalid arguments. The
    // wording differs slightly from call to call and must match exactly.
    EXPECT_EQ(engine->asserts, (std::vector<std::string>{
        "this dictionary doesn't use integer as key.",
        "this dictionary does not use integer as key.",
        "this dictionary doesn't use integer as its key",
        "this dictionary doesn't use string as key.",
        "this dictionary does not use string as key.",
        "this dictionary doesn't use string as its key",
        "Invalid Argument!",
        "Invalid Argument!",
        "Invalid Argument!",
    }));
    EXPECT_EQ(d->count(), 0u);
    EXPECT_EQ(n->count(), 1u);
    // One reference from new and one from n under key 0; the refused calls retained nothing.
    EXPECT_EQ(v->retainCount(), 2u);
    v->release();
}

TEST_F(DictionaryTest, IntegerKeysIncludingPointerWidthOnes)
{
    CCDictionary* d = CCDictionary::create();
    // This needs 33 bits, so it relies on a 64-bit intptr_t. Its low 32 bits are 0x23456789, the
    // value a key cut to int would have.
    const intptr_t wide = static_cast<intptr_t>(0x123456789LL);
    d->setObject(CCString::create("w"), wide);
    d->setObject(CCString::create("neg"), -4);
    EXPECT_STREQ(d->valueForKey(wide)->getCString(), "w");
    EXPECT_STREQ(d->valueForKey(-4)->getCString(), "neg");
    // Lookup compares the full width, so the low half of a stored key finds nothing.
    EXPECT_EQ(d->objectForKey(0x23456789), nullptr);
    CCArray* keys = d->allKeys();
    ASSERT_EQ(keys->count(), 2u);
    // The listed key, unlike the stored one, carries just the low 32 bits, so a wide key from
    // allKeys can't be used to look its value up again.
    EXPECT_EQ(static_cast<CCInteger*>(keys->objectAtIndex(0))->getValue(), 0x23456789);
    EXPECT_EQ(static_cast<CCInteger*>(keys->objectAtIndex(1))->getValue(), -4);
    // The pick is random, so it is repeated to give an index outside the two entries a chance to
    // show.
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_NE(d->randomObject(), nullptr);
    }
}

TEST_F(DictionaryTest, LongKeysAreKeptWhole)
{
    CCDictionary* d = CCDictionary::create();
    const std::string k256(256, 'a');
    const std::string k300a = std::string(44, 'x') + k256;
    const std::string k300b = std::string(44, 'y') + k256;  // same last 256 characters
    d->setObject(CCString::create("256"), k256);
    d->setObject(CCString::create("a"), k300a);
    d->setObject(CCString::create("b"), k300b);
    d->setObject(CCString::create("a2"), k300a);
    // Four sets give three entries, because the second one under k300a matches the whole 300
    // characters and replaces "a" with "a2". The replacement also moves that key to the end, as
    // the last check shows.
    EXPECT_EQ(d->count(), 3u);
    EXPECT_STREQ(d->valueForKey(k256)->getCString(), "256");
    EXPECT_STREQ(d->valueForKey(k300a)->getCString(), "a2");
    EXPECT_STREQ(d->valueForKey(k300b)->getCString(), "b");
    EXPECT_EQ(stringKeys(d).back(), k300a);
}

TEST_F(DictionaryTest, ValueForKeyGivesOnlyStrings)
{
    CCDictionary* d = CCDictionary::create();
    d->setObject(CCInteger::create(7), "n");
    d->setObject(CCString::create("t"), "s");
    // A value of another class and a missing key both read as an empty string, never null, so the
    // result can be used without a check.
    EXPECT_STREQ(d->valueForKey("n")->getCString(), "");
    EXPECT_STREQ(d->valueForKey("absent")->getCString(), "");
    EXPECT_STREQ(d->valueForKey("s")->getCString(), "t");
}

TEST_F(DictionaryTest, DeepCopyKeepsOrderWithNewValues)
{
    CCDictionary* d = CCDictionary::create();
    CCString* one = CCString::create("1");
    d->setObject(one, "b");
    d->setObject(CCString::create("2"), "a");
    CCDictionary* copy = CCDictionary::createWithDictionary(d);
    EXPECT_EQ(stringKeys(copy), (std::vector<std::string>{"b", "a"}));
    CCObject* copied = copy->objectForKey("b");
    // The values are copied, not shared: same text, different object, and the new dictionary holds
    // the one reference to it.
    EXPECT_NE(copied, one);
    EXPECT_STREQ(static_cast<CCString*>(copied)->getCString(), "1");
    EXPECT_EQ(copied->retainCount(), 1u);

    // A copy of a dictionary that never had a key stays untyped. The reference that copy returns
    // belongs to the caller, hence the release.
    CCDictionary* empty = static_cast<CCDictionary*>(CCDictionary::create()->copy());
    EXPECT_EQ(empty->m_eDictType, kCCDictUntyped);
    empty->release();
}

TEST_F(DictionaryTest, ForeachAllowsRemovingTheCurrentElement)
{
    CCDictionary* d = CCDictionary::create();
    for (int i = 0; i < 5; ++i)
    {
        d->setObject(CCInteger::create(i), i);
    }
    std::vector<int> seen;
    CCDictElement* el = nullptr;
    CCDICT_FOREACH(d, el)
    {
        seen.push_back(static_cast<int>(el->getIntKey()));
        if (el->getIntKey() % 2 == 0)
        {
            // The element must not be read after this call. The walk still reaches all five keys,
            // and removing 0, 2 and 4 leaves two entries.
            d->removeObjectForElememt(el);
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(d->count(), 2u);

    // Keys are matched by their text: this "x" is a separate string object from the key stored
    // below.
    CCArray* keys = CCArray::create();
    keys->addObject(CCString::create("x"));
    CCDictionary* s = CCDictionary::create();
    s->setObject(CCInteger::create(1), "x");
    s->setObject(CCInteger::create(2), "y");
    s->removeObjectsForKeys(keys);
    EXPECT_EQ(s->count(), 1u);
    EXPECT_NE(s->objectForKey("y"), nullptr);
}
