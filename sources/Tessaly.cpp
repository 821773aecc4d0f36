/*
 * Gives scripts two class methods, one that ends the process and one that reads the device's
 * country code.
 */
#include "sources/Tessaly.h"

#include <cstdlib>

#include "platform/linux/HostDevice.h"
#include "platform/linux/NativeClassRegistry.h"

using namespace lantern;

void Tessaly::registerClassMethods()
{
    NativeClassRegistry& registry = NativeClassRegistry::shared();
    registry.registerMethod("Tessaly", "exit", "v", [](const NativeValue::Array&) {
        exit();
        return NativeValue();
    });
    registry.registerMethod("Tessaly", "getCountryCode", "@",
                            [](const NativeValue::Array&) { return getCountryCode(); });
}

void Tessaly::exit()
{
    // The std:: is needed because a plain exit here names this method. The call does not return,
    // so the registered wrapper never reaches its return.
    std::exit(0);
}

NativeValue Tessaly::getCountryCode()
{
    const std::string code = host::HostDevice::countryCode();
    return code.empty() ? NativeValue() : NativeValue::stringValue(code);
}
