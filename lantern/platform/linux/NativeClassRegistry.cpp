/*
 * Keeps native class methods in a two-level map, from class name to selector to method, so a call
 * can be looked up by text.
 */
#include "platform/linux/NativeClassRegistry.h"

NS_CC_BEGIN

NativeClassRegistry& NativeClassRegistry::shared()
{
    static NativeClassRegistry registry;
    return registry;
}

void NativeClassRegistry::registerMethod(const std::string& className, const std::string& selector,
                                         const std::string& resultType,
                                         std::function<NativeValue(const NativeValue::Array&)> function)
{
    // Registering the same selector again replaces its method, and the first method registered for
    // a class creates the class entry.
    m_classes[className][selector] = NativeMethod{resultType, std::move(function)};
}

void NativeClassRegistry::removeClass(const std::string& className)
{
    m_classes.erase(className);
}

bool NativeClassRegistry::hasClass(const std::string& className) const
{
    return m_classes.count(className) != 0;
}

const NativeMethod* NativeClassRegistry::findMethod(const std::string& className,
                                                    const std::string& selector) const
{
    // Uses find, not operator[], so that a lookup never adds an empty class that hasClass would
    // then report. The returned pointer refers into the map and dangles once removeClass drops the
    // class.
    auto cls = m_classes.find(className);
    if (cls == m_classes.end())
        return nullptr;
    auto method = cls->second.find(selector);
    return method == cls->second.end() ? nullptr : &method->second;
}

NS_CC_END
