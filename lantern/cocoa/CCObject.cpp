#include "cocoa/CCObject.h"

#include <cstddef>
#include <mutex>
#include <new>

#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define LANTERN_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define LANTERN_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define LANTERN_POISON(p, n) ((void)(p), (void)(n))
#define LANTERN_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCDataVisitor.h"
#include "cocoa/CCObjectCensus.h"
#include "script_support/CCScriptSupport.h"

NS_CC_BEGIN

namespace {

// Pages of weak blocks, each aligned to its size so that a block finds its page. A page with a
// free block is listed as open; one left empty is freed while another is open. Pages are mapped
// on their own, outside the heap: one taken from it would split the run of objects made around
// it (a node, its actions, their entries), which a frame walks in the order they were made.
constexpr std::size_t kWeakPageBytes = 4096;

void* mapWeakPage()
{
    void* page = mmap(nullptr, kWeakPageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return page == MAP_FAILED ? nullptr : page;
}

struct WeakPage
{
    WeakPage* prev;
    WeakPage* next;
    void* freeBlocks;  // a list through the blocks given back
    unsigned int live;
    unsigned int carved;  // blocks taken from the page so far
};

constexpr unsigned int kBlocksPerPage =
    static_cast<unsigned int>((kWeakPageBytes - sizeof(WeakPage)) / sizeof(CCWeakControl));

struct WeakPages
{
    std::mutex mutex;
    WeakPage* open = nullptr;

    void link(WeakPage* page)
    {
        page->prev = nullptr;
        page->next = open;
        if (open)
            open->prev = page;
        open = page;
    }
    void unlink(WeakPage* page)
    {
        if (page->prev)
            page->prev->next = page->next;
        else
            open = page->next;
        if (page->next)
            page->next->prev = page->prev;
    }
    static bool full(const WeakPage* page) { return !page->freeBlocks && page->carved == kBlocksPerPage; }
};

// Never destroyed: weak references may end after static destructors have run.
WeakPages& weakPages()
{
    static WeakPages* pages = new WeakPages();
    return *pages;
}

}  // namespace

// A block given back is poisoned for the address sanitizer until it is handed out again.
void* CCWeakControl::operator new(std::size_t size)
{
    CC_UNUSED_PARAM(size);
    WeakPages& pages = weakPages();
    std::lock_guard<std::mutex> lock(pages.mutex);
    WeakPage* page = pages.open;
    if (!page)
    {
        page = static_cast<WeakPage*>(mapWeakPage());
        if (!page)
            throw std::bad_alloc();
        page->freeBlocks = nullptr;
        page->live = 0;
        page->carved = 0;
        pages.link(page);
    }
    void* block;
    if (page->freeBlocks)
    {
        block = page->freeBlocks;
        LANTERN_UNPOISON(block, sizeof(CCWeakControl));
        page->freeBlocks = *static_cast<void**>(block);
    }
    else
    {
        block = reinterpret_cast<char*>(page + 1) + page->carved * sizeof(CCWeakControl);
        ++page->carved;
    }
    ++page->live;
    if (WeakPages::full(page))
        pages.unlink(page);
    return block;
}

void CCWeakControl::operator delete(void* block) noexcept
{
    if (!block)
        return;
    WeakPages& pages = weakPages();
    std::lock_guard<std::mutex> lock(pages.mutex);
    WeakPage* page = reinterpret_cast<WeakPage*>(reinterpret_cast<std::uintptr_t>(block) & ~(kWeakPageBytes - 1));
    const bool wasFull = WeakPages::full(page);
    *static_cast<void**>(block) = page->freeBlocks;
    LANTERN_POISON(block, sizeof(CCWeakControl));
    page->freeBlocks = block;
    --page->live;
    if (wasFull)
        pages.link(page);
    if (page->live == 0 && (page->prev || page->next))
    {
        pages.unlink(page);
        LANTERN_UNPOISON(page, kWeakPageBytes);
        munmap(page, kWeakPageBytes);
    }
}

std::atomic<unsigned int> CCObject::uObjectCount{0};
std::atomic<int> CCObject::s_livingCount{0};
std::atomic<int> CCObject::s_createdInFrameCount{0};
std::atomic<int> CCObject::s_removedInFrameCount{0};

CCObject* CCCopying::copyWithZone(CCZone* pZone)
{
    CC_UNUSED_PARAM(pZone);
    CCAssert(0, "not implement");
    return nullptr;
}

CCObject::CCObject()
    : objectId(++uObjectCount), scriptId(0), m_uReference(1), pendingAutoreleases(0)
{
    ++s_livingCount;
    ++s_createdInFrameCount;
    if (CCObjectCensus::isEnabled())
    {
        m_uWeakBits |= kInCensus;
        CCObjectCensus::add(this);
    }
}

CCObject::~CCObject()
{
    endWeakReferences();
    if (m_uWeakBits & kInCensus)
    {
        CCObjectCensus::remove(this);
    }
    ++s_removedInFrameCount;
    --s_livingCount;
    if (pendingAutoreleases > 0)
    {
        CCPoolManager::sharedPoolManager()->removeObject(this);
    }
    CCScriptEngineProtocol* engine = ccScriptEngine();
    if (engine && (scriptId != 0 || engine->getScriptType() == kScriptTypeJavascript))
    {
        engine->removeScriptObjectByCCObject(this);
    }
}

CCObject* CCObject::copy()
{
    return copyWithZone(nullptr);
}

void CCObject::release()
{
    CCAssertOrReturn(m_uReference > 0, "reference count should greater than 0");
    --m_uReference;
    if (m_uReference == 0)
    {
        endWeakReferences();
        delete this;
    }
}

CCWeakControl* CCObject::makeWeakControl()
{
    if (m_uWeakBits & kEnding)
        return nullptr;
    CCWeakControl* control = new CCWeakControl{this, 1};
    m_uWeakBits |= reinterpret_cast<std::uintptr_t>(control);
    return control;
}

void CCObject::endWeakReferences()
{
    CCWeakControl* control = reinterpret_cast<CCWeakControl*>(m_uWeakBits & ~kFlags);
    m_uWeakBits = (m_uWeakBits & kInCensus) | kEnding;
    if (!control)
        return;
    control->object = nullptr;
    if (--control->count == 0)
        delete control;
}

void CCObject::retain()
{
    CCAssertOrReturn(m_uReference > 0, "reference count should greater than 0");
    ++m_uReference;
}

CCObject* CCObject::autorelease()
{
    CCPoolManager::sharedPoolManager()->addObject(this);
    return this;
}

bool CCObject::isEqual(const CCObject* pObject)
{
    return this == pObject;
}

void CCObject::acceptVisitor(CCDataVisitor& visitor)
{
    visitor.visitObject(this);
}

NS_CC_END
