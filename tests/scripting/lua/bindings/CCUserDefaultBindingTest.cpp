// The user defaults' string functions from Lua: a value keeps every byte, zero bytes included,
// in the store and in the next run.

#include <string>

#include "platform/linux/HostDefaultsStore.h"
#include "support/HostDirectories.h"
#include "support/user_default/CCUserDefault.h"
#include "tests/scripting/lua/bindings/LuaEngineFixture.h"

namespace lantern {
namespace test {
namespace {

using CCUserDefaultBindingTest = LuaEngineFixture;

// Writes strings through the Lua user defaults, flushes them, drops the shared store and reads
// them back, so the values must survive the trip through the file. The samples hold zero bytes,
// carriage returns in a value and in a key, and one string with each byte from 0 to 255. The
// remaining rows cover defaults and refused arguments.
TEST_F(CCUserDefaultBindingTest, StringValuesKeepEveryByteThroughARestart)
{
    HostDirectories dirs;
    // Drops a store that earlier code may have opened, so the writes below begin with a fresh one.
    host::HostDefaultsStore::purgeShared();
    run("ud = CCUserDefault:sharedUserDefault()\n"
        "every = {} for b = 0, 255 do every[#every + 1] = string.char(b) end every = table.concat(every)\n"
        "ud:setStringForKey('nul', 'a\\0b\\0') ud:setStringForKey('every', every)\n"
        "ud:setStringForKey('cr', 'line1\\r\\nline2\\rend') ud:setStringForKey('name\\r', 'kept') ud:flush()");
    host::HostDefaultsStore::purgeShared();  // the next run reads the file again
    // The length of 4 counts both zero bytes in a, 0, b, 0. An absent key without a default, or
    // with nil, gives an empty string. The numbers 5 and 6 are taken as strings, so the unknown
    // key returns the default 6.
    const Case cases[] = {
        {"ud:getStringForKey('nul') == 'a\\0b\\0', #ud:getStringForKey('nul')", "true,4"},
        {"ud:getStringForKey('every') == every", "true"},
        {"ud:getStringForKey('cr') == 'line1\\r\\nline2\\rend', ud:getStringForKey('name\\r')", "true,kept"},
        {"ud:getStringForKey('none', 'x\\0y') == 'x\\0y', ud:getStringForKey('none'), ud:getStringForKey('none', nil)",
         "true,,"},
        {"ud:getStringForKey(nil), ud:getStringForKey(5, 6)", ",6"},
        {"ud:setStringForKey('k')", "error: error in function 'setStringForKey'.\n     argument #3 is '[no object]'; "
                                    "'string' expected.\n"},
        {"ud:getStringForKey('k', {})", "error: error in function 'getStringForKey'.\n     argument #3 is 'table'; "
                                        "'string' expected.\n"},
        // The same as the generated functions beside them.
        {"ud.getIntegerForKey(nil, 'k')", "error: invalid 'self' in function 'getIntegerForKey'"},
        {"ud.getStringForKey(nil, 'k')", "error: invalid 'self' in function 'getStringForKey'"},
        {"ud.setStringForKey(nil, 'k', 'v')", "error: invalid 'self' in function 'setStringForKey'"},
    };
    expectCases(std::begin(cases), std::end(cases));
    // Both shared objects are dropped so that later tests do not inherit these values from memory.
    CCUserDefault::purgeSharedUserDefault();
    host::HostDefaultsStore::purgeShared();
}

}  // namespace
}  // namespace test
}  // namespace lantern
