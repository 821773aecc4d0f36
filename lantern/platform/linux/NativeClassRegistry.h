#ifndef LANTERN_PLATFORM_LINUX_NATIVECLASSREGISTRY_H
#define LANTERN_PLATFORM_LINUX_NATIVECLASSREGISTRY_H

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/CCPlatformMacros.h"
#include "platform/linux/NativeValue.h"

NS_CC_BEGIN

/** One class method: its arguments (one per colon of the selector) and its result, whose type
 *  code is "@" (value), "c" (boolean), "i", "f", "v" (none) or another code scripts cannot take. */
struct NativeMethod
{
    std::string resultType;
    std::function<NativeValue(const NativeValue::Array&)> function;
};

/** Named native classes with class methods found by selector text. A method may throw a
 *  std::exception to report a failure of the call. */
class NativeClassRegistry
{
public:
    static NativeClassRegistry& shared();

    void registerMethod(const std::string& className, const std::string& selector,
                        const std::string& resultType,
                        std::function<NativeValue(const NativeValue::Array&)> function);
    void removeClass(const std::string& className);

    bool hasClass(const std::string& className) const;
    /** The method of a selector, or null. */
    const NativeMethod* findMethod(const std::string& className, const std::string& selector) const;

private:
    std::map<std::string, std::map<std::string, NativeMethod>> m_classes;
};

NS_CC_END

#endif
