/*
 * Declares a family of preset particle emitters, each a thin subclass of the quad-drawing particle
 * system with the same four entry points and no data of its own. The presets differ in the
 * settings their initialisers apply, while emission, ageing and drawing stay in the base classes.
 * Initialisation is two-step: construction leaves an emitter without a particle pool, and one of
 * the virtual init methods must succeed before it can run. The texture accessor is a free
 * function, so it can be used without any emitter.
 */
#ifndef LANTERN_PARTICLE_NODES_CCPARTICLEEXAMPLES_H
#define LANTERN_PARTICLE_NODES_CCPARTICLEEXAMPLES_H

#include "particle_nodes/CCParticleSystemQuad.h"

NS_CC_BEGIN

/** The built-in soft white spot, decoded once and kept in the texture cache under
 *  "__firePngData"; null when it cannot be decoded. */
CCTexture2D* getDefaultTexture();

// Ready-made effects over the default texture; init() uses each effect's own particle count.

class CCParticleFire : public CCParticleSystemQuad
{
public:
    static CCParticleFire* create();
    // Static, so it is not overridden but hidden: a class derived from a preset needs its own pair
    // of factories, since the inherited ones still hand back the preset's pointer type.
    static CCParticleFire* createWithTotalParticles(unsigned int numberOfParticles);
    virtual ~CCParticleFire() {}
    // Replaces the base init(), which would ask for 150 particles.
    virtual bool init() override;
    // Virtual dispatch matters here: loading a preset from a plist or dictionary also passes
    // through this override, because the base loader calls initWithTotalParticles() first and then
    // writes the dictionary's values over what it set. Settings placed here therefore act as
    // defaults for that path, and any field the loader does not read keeps the preset's value.
    virtual bool initWithTotalParticles(unsigned int numberOfParticles) override;
};

class CCParticleFireworks : public CCParticleSystemQuad
{
public:
    static CCParticleFireworks* create();
    static CCParticleFireworks* createWithTotalParticles(unsigned int numberOfParticles);
    virtual ~CCParticleFireworks() {}
    virtual bool init() override;
    virtual bool initWithTotalParticles(unsigned int numberOfParticles) override;
};

class CCParticleSun : public CCParticleSystemQuad
{
public:
    static CCParticleSun* create();
    static CCParticleSun* createWithTotalParticles(unsigned int numberOfParticles);
    virtual ~CCParticleSun() {}
    virtual bool init() override;
    virtual bool initWithTotalParticles(unsigned int numberOfParticles) override;
};

class CCParticleGalaxy : public CCParticleSystemQuad
{
public:
    static CCParticleGalaxy* create();
    static CCParticleGalaxy* createWithTotalParticles(unsigned int numberOfParticles);
    virtual ~CCParticleGalaxy() {}
    virtual bool init() override;
    virtual bool initWithTotalParticles(unsigned int numberOfParticles) override;
};

class CCParticleFlower : public CCParticleSystemQuad
{
public:
    static CCParticleFlower* create();
    static CCParticleFlower* createWithTotalParticles(unsigned int numberOfParticles);
    virtual ~CCParticleFlower() {}
    virtual bool init() override;
    virtual bool initWithTotalParticles(unsigned int numberOfParticles) override;
};

class CCParticleMeteor : public CCParticleSystemQuad
{
public:
    static CCParticleMeteor* create();
    static CCParticleMeteor* createWithTotalParticles(unsigned int numberOfParticles);
    virtual ~CCParticleMeteor() {}
    virtual bool init() override;
    virtual bool initWithTotalParticles(unsigned int numberOfParticles) override;
};

class CCParticleSpiral : public CCParticleSystemQuad
{
public:
    static CCParticleSpiral* create();
    static CCParticleSpiral* createWithTotalParticles(unsigned int numberOfParticles);
    virtual ~CCParticleSpiral() {}
    virtual bool init() override;
    virtual bool initWithTotalParticles(unsigned int numberOfParticles) override;
};

class CCParticleExplosion : public CCParticleSystemQuad
{
public:
    static CCParticleExplosion* create();
    static CCParticleExplosion* createWithTotalParticles(unsigned int numberOfParticles);
    virtual ~CCParticleExplosion() {}
    virtual bool init() override;
    virtual bool initWithTotalParticles(unsigned int numberOfParticles) override;
};

class CCParticleSmoke : public CCParticleSystemQuad
{
public:
    static CCParticleSmoke* create();
    static CCParticleSmoke* createWithTotalParticles(unsigned int numberOfParticles);
    virtual ~CCParticleSmoke() {}
    virtual bool init() override;
    virtual bool initWithTotalParticles(unsigned int numberOfParticles) override;
};

class CCParticleSnow : public CCParticleSystemQuad
{
public:
    static CCParticleSnow* create();
    static CCParticleSnow* createWithTotalParticles(unsigned int numberOfParticles);
    virtual ~CCParticleSnow() {}
    virtual bool init() override;
    virtual bool initWithTotalParticles(unsigned int numberOfParticles) override;
};

class CCParticleRain : public CCParticleSystemQuad
{
public:
    static CCParticleRain* create();
    static CCParticleRain* createWithTotalParticles(unsigned int numberOfParticles);
    virtual ~CCParticleRain() {}
    virtual bool init() override;
    virtual bool initWithTotalParticles(unsigned int numberOfParticles) override;
};

NS_CC_END

#endif
