#ifndef LANTERN_EXTENSIONS_STUDIO_ARMATURE_DISPLAY_CCSKIN_H
#define LANTERN_EXTENSIONS_STUDIO_ARMATURE_DISPLAY_CCSKIN_H

#include <string>

#include "extensions/Studio/Armature/datas/CCBaseData.h"
#include "cocoa/CCWeakRef.h"
#include "sprite_nodes/CCSprite.h"

NS_CC_EXT_BEGIN

class CCArmature;
class CCBone;

/** The sprite display of a bone. It never draws itself: its armature has it append its quad to
 *  a shared texture atlas. */
class CCSkin : public CCSprite
{
public:
    static CCSkin* create();
    static CCSkin* createWithSpriteFrameName(const char* pszSpriteFrameName);
    static CCSkin* create(const char* pszFileName);

    CCSkin();
    virtual ~CCSkin();

    virtual bool initWithSpriteFrameName(const char* pszSpriteFrameName) override;
    virtual bool initWithFile(const char* pszFilename) override;

    /** Appends the skin's quad (all corners at the origin while hidden) to its atlas. */
    virtual void updateTransform() override;
    virtual CCAffineTransform nodeToWorldTransform() override;
    CCAffineTransform nodeToWorldTransformAR();

    /** The node transform becomes the skin transform in the armature's (or batch node's) space. */
    void updateArmatureTransform();

    virtual const CCBaseData& getSkinData() { return m_tSkinData; }
    virtual void setSkinData(const CCBaseData& data);
    /** The bone is not held: it reads null once the bone is gone. */
    virtual CCBone* getBone();
    virtual void setBone(CCBone* bone);
    virtual std::string getDisplayName() { return m_sDisplayName; }

    /** Takes the atlas of its armature (or of the armature's batch node) for its texture. */
    void bindTextureAtlas();

protected:
    CCBaseData m_tSkinData;
    CCWeakRef<CCBone> m_pBone;
    CCWeakRef<CCArmature> m_pArmature;
    CCAffineTransform m_tSkinTransform;
    std::string m_sDisplayName;
};

NS_CC_EXT_END

#endif
