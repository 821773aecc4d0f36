#ifndef LANTERN_COCOA_CCOBJECTCENSUS_H
#define LANTERN_COCOA_CCOBJECTCENSUS_H

#include <atomic>
#include <map>
#include <string>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCObject;

/** Counts the live engine objects by class: every reference-counted object made while it is
 *  on, and the plain objects the Lua binding registers. Off by default (then it costs one flag
 *  test per object made); tests and the player's census setting turn it on before the first
 *  object. Safe from loader threads. */
class CCObjectCensus
{
public:
    static void enable();
    static bool isEnabled() { return s_enabled.load(std::memory_order_relaxed); }

    /** Live objects by their most derived class name (demangled), plain objects included. */
    static std::map<std::string, int> counts();
    /** Every live counted object. */
    static int total();
    /** The classes whose count differs between two censuses, as "Name +n" / "Name -n" lines. */
    static std::string difference(const std::map<std::string, int>& before,
                                  const std::map<std::string, int>& after);

    /** "object census: N live" and a "  Name n" line per class, sorted by name (the player
     *  prints it at exit when its census setting is on). */
    static std::string report();

    /** A plain (not reference-counted) object begins or ends; the binding's lifetime records
     *  call these. */
    static void addPlain(const void* object, const char* className);
    static void removePlain(const void* object);

private:
    friend class CCObject;
    static void add(CCObject* object);
    static void remove(CCObject* object);
    static std::atomic<bool> s_enabled;
};

NS_CC_END

#endif
