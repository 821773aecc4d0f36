#ifndef LANTERN_EXTENSIONS_CCBREADER_CCBSEQUENCEPROPERTY_H
#define LANTERN_EXTENSIONS_CCBREADER_CCBSEQUENCEPROPERTY_H

#include <string>

#include "base_nodes/CCOwned.h"
#include "cocoa/CCArray.h"

NS_CC_EXT_BEGIN

/** One animated property of a node in one sequence: its name, type code and keyframes in
 *  file order. The two channels of a sequence are properties without a name. */
class CCBSequenceProperty : public CCObject
{
public:
    CCBSequenceProperty();
    virtual ~CCBSequenceProperty();

    virtual bool init();

    const char* getName() const { return m_sName.c_str(); }
    void setName(const char* pName) { m_sName = pName ? pName : ""; }

    int getType() const { return m_nType; }
    void setType(int nType) { m_nType = nType; }

    CCArray* getKeyframes() { return m_pKeyframes; }

private:
    std::string m_sName;
    int m_nType;
    CCOwned<CCArray> m_pKeyframes{this};
};

NS_CC_EXT_END

#endif
