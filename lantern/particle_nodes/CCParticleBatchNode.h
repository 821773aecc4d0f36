#ifndef LANTERN_PARTICLE_NODES_CCPARTICLEBATCHNODE_H
#define LANTERN_PARTICLE_NODES_CCPARTICLEBATCHNODE_H

#include "CCTextureProtocol.h"
#include "base_nodes/CCNode.h"

NS_CC_BEGIN

class CCParticleSystem;
class CCTextureAtlas;

/** Capacity used when none is given. */
static const unsigned int kCCParticleDefaultCapacity = 500;

/** Draws particle systems that share one texture and blend pair with one draw call. Each
 *  child owns a contiguous run of quads in the atlas, in child order; the children are never
 *  visited. */
class CCParticleBatchNode : public CCNode, public CCTextureProtocol
{
public:
    static CCParticleBatchNode* createWithTexture(CCTexture2D* tex,
                                                  unsigned int capacity = kCCParticleDefaultCapacity);
    static CCParticleBatchNode* create(const char* fileImage, unsigned int capacity = kCCParticleDefaultCapacity);

    CCParticleBatchNode();
    virtual ~CCParticleBatchNode();

    /** False when the atlas cannot be made (no texture, no memory). */
    bool initWithTexture(CCTexture2D* tex, unsigned int capacity);
    bool initWithFile(const char* fileImage, unsigned int capacity);

    virtual void addChild(CCNode* child) override;
    virtual void addChild(CCNode* child, int zOrder) override;
    virtual void addChild(CCNode* child, int zOrder, int tag) override;
    /** Makes room for the system's quads at the index; false (reported) when the atlas cannot
     *  grow, with nothing changed. */
    bool insertChild(CCParticleSystem* system, unsigned int index);
    virtual void removeChild(CCNode* child, bool cleanup) override;
    using CCNode::removeChild;
    virtual void removeAllChildrenWithCleanup(bool cleanup) override;
    virtual void reorderChild(CCNode* child, int zOrder) override;
    /** Blanks one quad of the atlas (its four corners at the origin). */
    void disableParticle(unsigned int particleIndex);

    virtual void draw() override;
    virtual void visit() override;

    virtual CCTexture2D* getTexture() override;
    virtual void setTexture(CCTexture2D* texture) override;
    virtual void setBlendFunc(ccBlendFunc blendFunc) override { m_tBlendFunc = blendFunc; }
    virtual ccBlendFunc getBlendFunc() override { return m_tBlendFunc; }
    virtual CCTextureAtlas* getTextureAtlas() { return m_pTextureAtlas; }
    /** Retains the new atlas and releases the old one. */
    virtual void setTextureAtlas(CCTextureAtlas* atlas);

private:
    unsigned int addChildHelper(CCParticleSystem* child, int z, int aTag);
    bool increaseAtlasCapacityTo(unsigned int quantity);
    void updateAllAtlasIndexes();
    void getCurrentIndex(unsigned int* oldIndex, unsigned int* newIndex, CCNode* child, int z);

    CCOwned<CCTextureAtlas> m_pTextureAtlas{this};
    ccBlendFunc m_tBlendFunc;
};

NS_CC_END

#endif
