#ifndef LANTERN_COCOA_CCOBJECT_H
#define LANTERN_COCOA_CCOBJECT_H

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/CCCommon.h"

NS_CC_BEGIN

class CCZone;
class CCObject;
class CCNode;
class CCEvent;
class CCDataVisitor;
class CCAutoreleasePool;

/** Shared by an object and its weak references (CCWeakRef): the object clears `object` when
 *  it ends; the last of them frees the block. Blocks come from pages of their own: a block
 *  outlives the objects made around it, and among them would split the free space that a
 *  frame's short-lived objects reuse. */
struct CCWeakControl
{
    CCObject* object;  // back-pointer: cleared by ~CCObject
    unsigned int count;

    static void* operator new(std::size_t size);
    static void operator delete(void* block) noexcept;
};

/** The copy protocol. The default does not copy. */
class CCCopying
{
public:
    virtual CCObject* copyWithZone(CCZone* pZone);
};

/** Reference-counted root of the object model. */
class CCObject : public CCCopying
{
public:
    /** Unique per object; the first object gets 1. */
    unsigned int objectId;
    /** 0 until the object is first handed to a script; then its object id. */
    int scriptId;

protected:
    unsigned int m_uReference;
    unsigned int pendingAutoreleases;

private:
    // The weak block (made on first use) with the census and ending flags in its low bits: one
    // word for the three.
    std::uintptr_t m_uWeakBits = 0;
    static constexpr std::uintptr_t kInCensus = 1;
    static constexpr std::uintptr_t kEnding = 2;
    static constexpr std::uintptr_t kFlags = kInCensus | kEnding;
    static_assert(alignof(CCWeakControl) > kFlags, "the flags live in the block pointer's low bits");
    CCWeakControl* makeWeakControl();
    void endWeakReferences();

public:
    // Loader threads construct objects too: ids and counts are atomic.
    static std::atomic<unsigned int> uObjectCount;
    static std::atomic<int> s_livingCount;
    static std::atomic<int> s_createdInFrameCount;
    static std::atomic<int> s_removedInFrameCount;

    CCObject();
    /** A copy is a new object: its own id, count and weak references. */
    CCObject(const CCObject&) : CCObject() {}
    CCObject& operator=(const CCObject&) { return *this; }
    virtual ~CCObject();

    void release();
    void retain();
    /** The block weak references share; made on first use, null once the object is ending. */
    CCWeakControl* ensureWeakControl()
    {
        if (m_uWeakBits > kFlags && !(m_uWeakBits & kEnding))
            return reinterpret_cast<CCWeakControl*>(m_uWeakBits & ~kFlags);
        return makeWeakControl();
    }
    CCObject* autorelease();
    CCObject* copy();
    bool isSingleReference() const { return m_uReference == 1; }
    unsigned int retainCount() const { return m_uReference; }
    unsigned int pendingAutoreleaseCount() const { return pendingAutoreleases; }

    virtual bool isEqual(const CCObject* pObject);
    virtual void acceptVisitor(CCDataVisitor& visitor);
    virtual void update(float dt) { CC_UNUSED_PARAM(dt); }

    friend class CCAutoreleasePool;
    friend class CCObjectCensus;
};

/** What a copyWithZone call is to fill in, or null when the callee creates the copy. */
class CCZone
{
public:
    explicit CCZone(CCObject* pObject = nullptr) : m_pCopyObject(pObject) {}
    CCObject* m_pCopyObject;  // weak: the copy being made, for the copy call
};

typedef void (CCObject::*SEL_SCHEDULE)(float);
typedef void (CCObject::*SEL_CallFunc)();
typedef void (CCObject::*SEL_CallFuncN)(CCNode*);
typedef void (CCObject::*SEL_CallFuncND)(CCNode*, void*);
typedef void (CCObject::*SEL_CallFuncO)(CCObject*);
typedef void (CCObject::*SEL_MenuHandler)(CCObject*);
typedef void (CCObject::*SEL_EventHandler)(CCEvent*);
typedef int (CCObject::*SEL_Compare)(CCObject*);

#define schedule_selector(_SELECTOR) (::lantern::SEL_SCHEDULE)(&_SELECTOR)
#define callfunc_selector(_SELECTOR) (::lantern::SEL_CallFunc)(&_SELECTOR)
#define callfuncN_selector(_SELECTOR) (::lantern::SEL_CallFuncN)(&_SELECTOR)
#define callfuncND_selector(_SELECTOR) (::lantern::SEL_CallFuncND)(&_SELECTOR)
#define callfuncO_selector(_SELECTOR) (::lantern::SEL_CallFuncO)(&_SELECTOR)
#define menu_selector(_SELECTOR) (::lantern::SEL_MenuHandler)(&_SELECTOR)
#define event_selector(_SELECTOR) (::lantern::SEL_EventHandler)(&_SELECTOR)
#define compare_selector(_SELECTOR) (::lantern::SEL_Compare)(&_SELECTOR)

NS_CC_END

#endif
