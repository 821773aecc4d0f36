/*
 * Places a sprite by its own skin placement and its bone's transform, and writes the resulting
 * corners into a texture atlas. setSkinData derives m_tSkinTransform, updateArmatureTransform
 * joins it with the bone's into m_sTransform, and updateTransform and both world transforms read
 * that result. After the bone moves, updateArmatureTransform therefore has to run before any of
 * them.
 */
#include "extensions/Studio/Armature/display/CCSkin.h"

#include "extensions/Studio/Armature/CCArmature.h"
#include "extensions/Studio/Armature/CCBone.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTextureAtlas.h"
#include "cocoa/ccCreateIfInit.h"

NS_CC_EXT_BEGIN

CCBone* CCSkin::getBone()
{
    return m_pBone.get();
}

CCSkin* CCSkin::create()
{
    return ccCreateIfInit<CCSkin>([&](CCSkin* skin) { return skin->init(); });
}

CCSkin* CCSkin::createWithSpriteFrameName(const char* pszSpriteFrameName)
{
    return ccCreateIfInit<CCSkin>([&](CCSkin* skin) { return skin->initWithSpriteFrameName(pszSpriteFrameName); });
}

CCSkin* CCSkin::create(const char* pszFileName)
{
    return ccCreateIfInit<CCSkin>([&](CCSkin* skin) { return skin->initWithFile(pszFileName); });
}

CCSkin::CCSkin() : m_pBone(nullptr), m_pArmature(nullptr), m_tSkinTransform(CCAffineTransformMakeIdentity())
{
}

CCSkin::~CCSkin()
{
}

bool CCSkin::initWithSpriteFrameName(const char* pszSpriteFrameName)
{
    CCAssertOrReturn(pszSpriteFrameName != nullptr, "CCSkin::initWithSpriteFrameName: the frame name is nil", false);
    // The frame must already be in the shared cache; nothing is loaded here.
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(pszSpriteFrameName);
    if (!frame)
    {
        CCLOG("Cann't find CCSpriteFrame with %s. Please check your .plist file", pszSpriteFrameName);
        return false;
    }
    bool ret = initWithSpriteFrame(frame);
    m_sDisplayName = pszSpriteFrameName;
    return ret;
}

bool CCSkin::initWithFile(const char* pszFilename)
{
    bool ret = CCSprite::initWithFile(pszFilename);
    // A std::string cannot be built from a null pointer, hence the fallback.
    m_sDisplayName = pszFilename ? pszFilename : "";
    return ret;
}

void CCSkin::setSkinData(const CCBaseData& data)
{
    m_tSkinData = data;
    setScaleX(data.scaleX);
    setScaleY(data.scaleY);
    // Skews are in radians and node rotations in degrees: 57.29578 is 180 / pi. A skewX of 0.5
    // gives about 28.65 degrees, and a skewY of 0.5 gives -28.65 because its sign is turned.
    setRotationX(data.skewX * 57.29578f);
    setRotationY(-data.skewY * 57.29578f);
    setPosition(CCPoint(data.x, data.y));
    // Must follow the setters above, whose scale, rotation and position it reads.
    m_tSkinTransform = nodeToParentTransform();
    updateArmatureTransform();
}

void CCSkin::updateArmatureTransform()
{
    if (!m_pBone)
    {
        m_sTransform = m_tSkinTransform;
        return;
    }
    // The skin's transform applies first, then the bone's: with plain shifts of (10, 0) and (100,
    // 50) the skin lands at (110, 50).
    m_sTransform = CCAffineTransformConcat(m_tSkinTransform, m_pBone->nodeToArmatureTransform());
    // With a batch node, the armature's own transform goes in too, so the corners are in the batch
    // node's space.
    if (m_pArmature && m_pArmature->getBatchNode())
        m_sTransform = CCAffineTransformConcat(m_sTransform, m_pArmature->nodeToParentTransform());
}

void CCSkin::updateTransform()
{
    if (isVisible())
    {
        const CCSize& size = m_obRect.size;
        float x1 = m_obOffsetPosition.x;
        float y1 = m_obOffsetPosition.y;
        float x2 = x1 + size.width;
        float y2 = y1 + size.height;
        const CCAffineTransform& t = m_sTransform;
        auto place = [&](ccVertex3F& v, float px, float py) {
            // For a pure shift of (5, 7), corner (40, 20) goes to (45, 27).
            v.x = px * t.a + py * t.c + t.tx;
            v.y = px * t.b + py * t.d + t.ty;
            v.z = m_fVertexZ;
        };
        place(m_sQuad.bl.vertices, x1, y1);
        place(m_sQuad.br.vertices, x2, y1);
        place(m_sQuad.tl.vertices, x1, y2);
        place(m_sQuad.tr.vertices, x2, y2);
    }
    else
    {
        const ccVertex3F origin = {0, 0, 0};
        // A quad with all corners in one point covers no area, yet it still takes its slot in the
        // atlas.
        m_sQuad.bl.vertices = m_sQuad.br.vertices = m_sQuad.tl.vertices = m_sQuad.tr.vertices = origin;
    }
    if (m_pobTextureAtlas)
        m_pobTextureAtlas->updateQuad(&m_sQuad, m_pobTextureAtlas->getTotalQuads());
}

CCAffineTransform CCSkin::nodeToWorldTransform()
{
    CCAffineTransform armatureToWorld =
        m_pBone && m_pBone->getArmature() ? m_pBone->getArmature()->nodeToWorldTransform() : CCAffineTransformMakeIdentity();
    return CCAffineTransformConcat(m_sTransform, armatureToWorld);
}

CCAffineTransform CCSkin::nodeToWorldTransformAR()
{
    CCAffineTransform displayTransform = m_sTransform;
    // Moves the origin to the transformed anchor point and keeps rotation and scale. With anchor
    // (20, 10) and a plain shift of (100, 50) it becomes (120, 60).
    CCPoint anchor = __CCPointApplyAffineTransform(m_obAnchorPointInPoints, displayTransform);
    displayTransform.tx = anchor.x;
    displayTransform.ty = anchor.y;
    CCAffineTransform armatureToWorld =
        m_pBone && m_pBone->getArmature() ? m_pBone->getArmature()->nodeToWorldTransform() : CCAffineTransformMakeIdentity();
    return CCAffineTransformConcat(displayTransform, armatureToWorld);
}

void CCSkin::setBone(CCBone* bone)
{
    m_pBone = bone;
    // A null bone, or one without an armature, leaves the earlier armature and atlas in place.
    if (bone && bone->getArmature())
    {
        m_pArmature = bone->getArmature();
        bindTextureAtlas();
    }
}

void CCSkin::bindTextureAtlas()
{
    // The atlas is looked up by the present texture, so a skin given another texture has to bind
    // again.
    if (m_pArmature)
        setTextureAtlas(m_pArmature->getTexureAtlasWithTexture(m_pobTexture));
}

NS_CC_EXT_END
