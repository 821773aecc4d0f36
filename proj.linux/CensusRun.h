#ifndef LANTERN_PROJ_LINUX_CENSUSRUN_H
#define LANTERN_PROJ_LINUX_CENSUSRUN_H

/** The player's object census for test runs (the setting LANTERN_OBJECT_CENSUS=1): counts live
 *  objects by class from the first one on, and at exit prints what nothing could free. */
class CensusRun
{
public:
    /** Turns the census on when the setting asks; call before the first object is made. */
    static bool begin();
    /** After the frame loop, while the script engine lives: a game its frame limit stopped ends
     *  its director as one that ends itself does, the script lets go of what it owns, Lua
     *  collects what it no longer reaches and the caches a script can purge are emptied. */
    static void tearDown();
    /** At the very end: drains what the end autoreleased and prints the census. */
    static void report();
};

#endif
