/*
 * Keeps a process-wide register of live objects and turns it into counts per class. Two tables sit
 * behind one mutex: pointers to counted objects, whose class is looked up at counting time, and
 * plain objects, stored with the name given at registration. counts() merges both into a
 * name-sorted map, and report() and difference() turn such maps into text.
 */
#include "cocoa/CCObjectCensus.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

#include "cocoa/CCObject.h"

NS_CC_BEGIN

std::atomic<bool> CCObjectCensus::s_enabled{false};

namespace {

struct Census
{
    std::mutex mutex;
    std::unordered_set<CCObject*> objects;  // weak: each object takes itself out as it ends
    std::unordered_map<const void*, std::string> plain;
};

// Never destroyed: objects may end after static destructors have run.
Census& census()
{
    static Census* c = new Census();
    return *c;
}

// __cxa_demangle returns a malloc'd buffer, hence the copy into result before free; on failure the
// raw name is used and free gets null. Only a leading namespace goes: lantern::CCSet becomes
// CCSet.
std::string demangled(const char* name)
{
    int status = 0;
    char* text = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = status == 0 && text ? text : name;
    std::free(text);
    const std::string prefix = "lantern::";
    if (result.compare(0, prefix.size(), prefix) == 0)
        result.erase(0, prefix.size());
    return result;
}

}  // namespace

void CCObjectCensus::enable()
{
    s_enabled.store(true, std::memory_order_relaxed);
}

void CCObjectCensus::add(CCObject* object)
{
    Census& c = census();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.objects.insert(object);
}

void CCObjectCensus::remove(CCObject* object)
{
    Census& c = census();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.objects.erase(object);
}

void CCObjectCensus::addPlain(const void* object, const char* className)
{
    if (!isEnabled() || !object)
        return;
    Census& c = census();
    std::lock_guard<std::mutex> lock(c.mutex);
    // Assignment, not insert: an address registered twice counts once, under the later name.
    c.plain[object] = className ? className : "?";
}

void CCObjectCensus::removePlain(const void* object)
{
    if (!isEnabled() || !object)
        return;
    Census& c = census();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.plain.erase(object);
}

std::map<std::string, int> CCObjectCensus::counts()
{
    Census& c = census();
    std::lock_guard<std::mutex> lock(c.mutex);
    std::map<std::string, int> result;
    // The mutex is not recursive and stays held for the walk, so nothing called here may add or
    // remove an entry.
    for (CCObject* object : c.objects)
        ++result[demangled(typeid(*object).name())];
    for (const auto& entry : c.plain)
        ++result[entry.second];
    return result;
}

int CCObjectCensus::total()
{
    Census& c = census();
    std::lock_guard<std::mutex> lock(c.mutex);
    return static_cast<int>(c.objects.size() + c.plain.size());
}

std::string CCObjectCensus::report()
{
    // One snapshot feeds both the lines and the sum, so they agree even while other threads make
    // objects.
    const std::map<std::string, int> live = counts();
    int sum = 0;
    std::string lines;
    for (const auto& entry : live)
    {
        sum += entry.second;
        lines += "  " + entry.first + " " + std::to_string(entry.second) + "\n";
    }
    return "object census: " + std::to_string(sum) + " live\n" + lines;
}

std::string CCObjectCensus::difference(const std::map<std::string, int>& before,
                                       const std::map<std::string, int>& after)
{
    // A class missing on one side counts as 0 there: before {CCArray 3, CCSet 1} and after
    // {CCArray 5} give CCArray +2 and CCSet -1. The minus sign comes from to_string.
    std::map<std::string, int> delta;
    for (const auto& entry : after)
        delta[entry.first] += entry.second;
    for (const auto& entry : before)
        delta[entry.first] -= entry.second;
    std::string text;
    for (const auto& entry : delta)
    {
        if (entry.second == 0)
            continue;
        text += entry.first + (entry.second > 0 ? " +" : " ") + std::to_string(entry.second) + "\n";
    }
    return text;
}

NS_CC_END
