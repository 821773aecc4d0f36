/*
 * Supplies armature descriptions in JSON and XML, and a dump that turns the records parsed from
 * them into text. Once a description has been loaded into the shared data manager, dumpRecords()
 * looks its records up by name and prints them through pose() and fmt(), with dictionaries walked
 * in key order by byName(). Two loads can then be compared as strings, and a difference shows as a
 * differing line.
 */
#ifndef LANTERN_TESTS_EXTENSIONS_STUDIO_ARMATURE_UTILS_ARMATUREFIXTURES_H
#define LANTERN_TESTS_EXTENSIONS_STUDIO_ARMATURE_UTILS_ARMATUREFIXTURES_H

#include <cstdio>
#include <map>
#include <string>

#include "cocoa/CCDictionary.h"
#include "extensions/Studio/Armature/datas/CCDatas.h"
#include "extensions/Studio/Armature/utils/CCArmatureDataManager.h"

namespace lantern {
namespace test {

// One two-bone armature at data version 0.1: the body's frames rotate through +-170 degrees, the
// arm hangs below the body. The XML twin below is written with the form's own conventions.
const char* const kHeroJson = R"({"content_scale":1,
"armature_data":[{"strVersion":"0.1","version":0.1,"name":"hero","bone_data":[
  {"name":"body","parent":"","z":0,"display_data":[{"name":"body.png","displayType":0}]},
  {"name":"arm","parent":"body","z":1,"display_data":[{"name":"arm.png","displayType":0},{"name":"sword","displayType":1}]}]}],
"animation_data":[{"name":"hero","mov_data":[{"name":"walk","dr":12,"to":4,"drTW":10,"lp":true,"twE":3,"mov_bone_data":[
  {"name":"body","dl":0,"frame_data":[
    {"x":0,"y":10,"dr":5,"dI":0,"evt":"step","twE":0},
    {"x":10,"y":0,"kX":2.96705973,"dr":3,"bd_src":770,"bd_dst":1,"twE":0},
    {"x":10,"y":0,"kX":-2.96705973,"dr":4,"twE":5}]},
  {"name":"arm","dl":0.5,"frame_data":[{"x":5,"y":0,"dr":12,"twE":0}]}]}]}],
"texture_data":[{"name":"body.png","width":40,"height":80,"pX":0.25,"pY":0.75,
  "contour_data":[{"vertex":[{"x":1,"y":2},{"x":3,"y":4},{"x":5,"y":6}]}]}]})";

// Set against the JSON above, this form has y pointing the other way (-10 for 10), skews in
// degrees (170 for 2.96705973 radians) and delays counted from one (1.5 for 0.5). The pivot is in
// pixels from the other vertical edge: 10 / 40 = 0.25 and 1 - 20 / 80 = 0.75. Contour points run
// in reverse order. The arm's y of -10 equals the body's, where the JSON gives the arm's offset
// from its parent, 0. Change one text and the other must follow.
const char* const kHeroXml = R"(<skeleton version="2.0">
<armatures><armature name="hero">
  <b name="body" z="0"><d name="body.png" isArmature="0"/></b>
  <b name="arm" parent="body" z="1"><d name="arm.png"/><d name="sword" isArmature="1"/></b>
</armature></armatures>
<animations><animation name="hero"><mov name="walk" dr="12" to="4" drTW="10" lp="1" twE="2">
  <b name="body">
    <f lantern_x="0" lantern_y="-10" dr="5" dI="0" evt="step" twE="NaN"/>
    <f lantern_x="10" lantern_y="0" kX="170" dr="3" bd="8" twE="0"/>
    <f lantern_x="10" lantern_y="0" kX="-170" dr="4" twE="5"/>
  </b>
  <b name="arm" dl="1.5"><f lantern_x="5" lantern_y="-10" dr="12" twE="0"/></b>
</mov></animation></animations>
<TextureAtlas><SubTexture name="body.png" lantern_pX="10" lantern_pY="20" width="40" height="80">
  <con><con_vt x="5" y="-6"/><con_vt x="3" y="-4"/><con_vt x="1" y="-2"/></con>
</SubTexture></TextureAtlas></skeleton>)";

// The same armature at data version 1.1: colours, frame starts (out of order), easing
// parameters, a skin and a particle display, at content scale 0.5.
const char* const kHeroJson11 = R"({"content_scale":0.5,
"armature_data":[{"strVersion":"1.1","version":1.1,"name":"hero11","bone_data":[
  {"name":"body","parent":"","x":4,"y":6,"cX":2,"color":{"a":10,"r":20,"g":30,"b":40},"display_data":[
    {"name":"body.png","displayType":0,"skin_data":[{"x":2,"y":4,"cX":1.5,"cY":0.5,"kX":0.1,"kY":0.2}]},
    {"name":"","displayType":2,"plist":"fire.plist"}]}]}],
"animation_data":[{"name":"hero11","mov_data":[{"name":"idle","dr":10,"lp":false,"sc":2,"mov_bone_data":[
  {"name":"body","frame_data":[
    {"fi":5,"x":2,"color":{"a":1,"r":2,"g":3,"b":4},"tweenFrame":false,"twEP":[1,2,3,4,5,6,7,8],"twE":-1},
    {"fi":0,"y":8}]}]}]}],
"texture_data":[{"name":"t","width":10,"height":20,"pX":0.5,"pY":0.25}]})";

// Five fixed decimals hide the tiny float differences left by unit conversion: 2.96705973 prints
// as 2.96706. The comparison with 0 also holds for negative zero, which is how its sign is
// dropped.
inline std::string fmt(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.5f", v == 0 ? 0.0f : v);  // never "-0"
    return buf;
}

// Prints the fields that bones, skins and frames share through their base type. Colour appears
// only if the record carries it, so "no colour" and "a default colour" give different text.
inline std::string pose(const extension::CCBaseData* n)
{
    std::string s = "(" + fmt(n->x) + "," + fmt(n->y) + " z" + std::to_string(n->zOrder) + " k" + fmt(n->skewX) + ","
                    + fmt(n->skewY) + " c" + fmt(n->scaleX) + "," + fmt(n->scaleY);
    if (n->hasColorInfo)
        s += " rgba" + std::to_string(n->r) + "," + std::to_string(n->g) + "," + std::to_string(n->b) + ","
             + std::to_string(n->a);
    return s + ")";
}

// Copies a dictionary into a sorted map, so the dump does not depend on the dictionary's own
// order. The keys must be strings, and the objects must really be of type T, since the cast is
// unchecked. The pointers are borrowed: the map must not outlive the dictionary's hold on them.
template <typename T>
std::map<std::string, T*> byName(CCDictionary* dict)
{
    std::map<std::string, T*> out;
    CCDictElement* e = nullptr;
    CCDICT_FOREACH(dict, e)
    out[e->getStrKey()] = static_cast<T*>(e->getObject());
    return out;
}

/** Every record of the named armature, animation and texture, as text. */
inline std::string dumpRecords(const std::string& armature, const std::string& texture, bool textureSize = true)
{
    using namespace extension;
    CCArmatureDataManager* m = CCArmatureDataManager::sharedArmatureDataManager();
    std::string out;
    // A name the manager does not know adds no text, so a dump taken after a removal can simply be
    // compared with an empty string.
    if (CCArmatureData* a = m->getArmatureData(armature.c_str()))
    {
        out += "armature " + a->name + " v" + fmt(a->dataVersion) + "\n";
        for (auto& b : byName<CCBoneData>(&a->boneDataDic))
        {
            out += " bone " + b.first + " parent '" + b.second->parentName + "' " + pose(b.second) + "\n";
            // Displays keep their list order, unlike the bones, because frames refer to them by
            // index.
            for (unsigned int i = 0; i < b.second->displayDataList.count(); ++i)
            {
                CCDisplayData* d = static_cast<CCDisplayData*>(b.second->displayDataList.objectAtIndex(i));
                out += "  display " + std::to_string(d->displayType) + " '" + d->displayName + "'";
                // Only sprite displays have a skin; for the other kinds the cast gives null and
                // the line ends after the name.
                if (CCSpriteDisplayData* s = dynamic_cast<CCSpriteDisplayData*>(d))
                    out += " skin " + pose(&s->skinData);
                out += "\n";
            }
        }
    }
    // The animation is looked up under the armature's name, so a description must use the same
    // name for both, as "hero" does.
    if (CCAnimationData* an = m->getAnimationData(armature.c_str()))
    {
        out += "animation " + an->name + "\n";
        for (auto& mv : byName<CCMovementData>(&an->movementDataDic))
        {
            CCMovementData* d = mv.second;
            out += " movement " + d->name + " dr" + std::to_string(d->duration) + " to" + std::to_string(d->durationTo)
                   + " tw" + std::to_string(d->durationTween) + " lp" + std::to_string(d->loop) + " sc" + fmt(d->scale)
                   + " e" + std::to_string(d->tweenEasing) + "\n";
            for (auto& mb : byName<CCMovementBoneData>(&d->movementBoneDataDic))
            {
                CCMovementBoneData* b = mb.second;
                out += "  track " + b->name + " dl" + fmt(b->delay) + " sc" + fmt(b->scale) + " dur" + fmt(b->duration)
                       + "\n";
                // Frames are printed as stored, not sorted here, so the order the reader left them
                // in is part of the comparison.
                for (unsigned int i = 0; i < b->frameList.count(); ++i)
                {
                    CCFrameData* f = static_cast<CCFrameData*>(b->frameList.objectAtIndex(i));
                    out += "   frame @" + std::to_string(f->frameIndex) + " dr" + std::to_string(f->duration) + " "
                           + pose(f) + " e" + std::to_string(f->tweenEasing) + " bd" + std::to_string(f->blendFunc.src)
                           + "/" + std::to_string(f->blendFunc.dst) + " tw" + std::to_string(f->isTween) + " dI"
                           + std::to_string(f->displayIndex) + " evt'" + f->eventName + "' p"
                           + std::to_string(f->easingParamCount);
                    // The count bounds the read of the parameters. None gives just "p0"; two of
                    // them, 1 and 2, give "p2,1.00000,2.00000".
                    for (int p = 0; p < f->easingParamCount; ++p)
                        out += "," + fmt(f->easingParams[p]);
                    out += "\n";
                }
            }
        }
    }
    // Textures have names of their own, such as "t" beside "hero11", hence the separate parameter.
    if (CCTextureData* t = m->getTextureData(texture.c_str()))
    {
        out += "texture " + t->name + " pivot " + fmt(t->pivotX) + "," + fmt(t->pivotY);
        // Passing false for textureSize leaves the size out, for comparing records whose sizes are
        // not meant to agree.
        if (textureSize)
            out += " size " + fmt(t->width) + "," + fmt(t->height);
        out += "\n";
        for (unsigned int i = 0; i < t->contourDataList.count(); ++i)
        {
            CCContourData* c = static_cast<CCContourData*>(t->contourDataList.objectAtIndex(i));
            out += " contour";
            // Vertices are printed in stored order, so a contour read back to front gives
            // different text even with the same points.
            for (unsigned int v = 0; v < c->vertexList.count(); ++v)
            {
                CCContourVertex2* p = static_cast<CCContourVertex2*>(c->vertexList.objectAtIndex(v));
                out += " " + fmt(p->x) + "," + fmt(p->y);
            }
            out += "\n";
        }
    }
    return out;
}

}  // namespace test
}  // namespace lantern

#endif
