// Rings of owning references (an armature's members, a bone's children, a slot's display
// entries and child armatures): every setter that would close one refuses it with one log line
// and an invalid_argument, and changes nothing, so everything stays freeable.

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../BoneKitArmature.h"
#include "extensions/BoneKit/Bone.h"
#include "extensions/BoneKit/Slot.h"
#include "extensions/BoneKit/core/Armature.h"
#include "extensions/BoneKit/core/ObjectWeakRef.h"
#include "extensions/BoneKit/core/OwnershipWalk.h"
#include "support/TestHelpers.h"

using namespace boneKit;
using boneKit::test::RecordingBridge;
using boneKit::test::TestDisplay;

namespace {

const char* const kRefused = ": refused, it would close a ring of owning references";

/** A slot showing one display of its own. */
Slot* makeShowingSlot(const std::string& name)
{
    Slot* slot = new Slot(new RecordingBridge());
    slot->name = name;
    slot->setDisplayList({new TestDisplay(name + ".d")});
    slot->changeDisplay(0);
    return slot;
}

/** An armature as the factory builds one: bone "<name>.b" holding slot "<name>.s". */
struct Rig
{
    Armature* armature;
    Bone* bone;
    Slot* slot;

    explicit Rig(const std::string& name)
        : armature(new Armature(new TestDisplay(name))), bone(new Bone()), slot(makeShowingSlot(name + ".s"))
    {
        bone->name = name + ".b";
        armature->addBone(bone, "");
        bone->addChild(slot);
    }
};

/** Three rigs, a bone outside any armature and room for one more armature; frees what no one
 *  owns, over and over, until nothing is left or only what no root reaches. */
struct RingWorld
{
    Rig a{"a"};
    Rig x{"x"};
    Rig y{"y"};
    Bone* loose = new Bone();
    Armature* extra = nullptr;

    std::vector<ObjectWeakRef<Armature>> armatures{a.armature, x.armature, y.armature};
    std::vector<ObjectWeakRef<DBObject>> members{a.bone, a.slot, x.bone, x.slot, y.bone, y.slot, loose};

    Armature* track(Armature* armature)
    {
        armatures.emplace_back(armature);
        return armature;
    }

    /** Each object's links and lists, to tell that a refusal changed nothing. */
    std::vector<const void*> links() const
    {
        std::vector<const void*> out;
        for (const ObjectWeakRef<Armature>& ref : armatures)
        {
            const Armature* armature = ref.get();
            if (!armature)
            {
                out.push_back(nullptr);
                continue;
            }
            out.push_back(armature->owner);
            out.insert(out.end(), armature->memberBones.begin(), armature->memberBones.end());
            out.insert(out.end(), armature->memberSlots.begin(), armature->memberSlots.end());
        }
        for (const ObjectWeakRef<DBObject>& ref : members)
        {
            const DBObject* object = ref.get();
            if (!object)
            {
                out.push_back(nullptr);
                continue;
            }
            out.insert(out.end(), {object->parent, object->armature, object->listingArmature});
            if (const Slot* slot = dynamic_cast<const Slot*>(object))
            {
                out.insert(out.end(), slot->displayList.begin(), slot->displayList.end());
                out.push_back(slot->getChildArmature());
            }
            if (const Bone* bone = dynamic_cast<const Bone*>(object))
            {
                out.insert(out.end(), bone->children.begin(), bone->children.end());
            }
        }
        return out;
    }

    void freeWhatNoOneOwns()
    {
        for (bool freed = true; freed;)
        {
            freed = false;
            for (const ObjectWeakRef<Armature>& ref : armatures)
            {
                if (Armature* armature = ref.get())
                {
                    if (!armature->owner)
                    {
                        delete armature;
                        freed = true;
                    }
                }
            }
            for (const ObjectWeakRef<DBObject>& ref : members)
            {
                DBObject* object = ref.get();
                if (object && !object->armature && !object->parent && !object->isListed())
                {
                    delete object;
                    freed = true;
                }
            }
        }
    }

    bool allFreed() const
    {
        for (const ObjectWeakRef<Armature>& ref : armatures)
        {
            if (ref.get())
            {
                return false;
            }
        }
        for (const ObjectWeakRef<DBObject>& ref : members)
        {
            if (ref.get())
            {
                return false;
            }
        }
        return true;
    }
};

struct RingCase
{
    const char* name;
    std::function<void(RingWorld&)> build;
    const char* setter;
    std::function<void(RingWorld&)> close;
};

size_t count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    {
        ++n;
    }
    return n;
}

}  // namespace

TEST(OwnershipWalkTest, EverySetterRefusesWhatWouldCloseARing)
{
    const auto slotShowsX = [](RingWorld& w) { w.a.slot->setChildArmature(w.x.armature); };
    const auto xHoldsSlot = [](RingWorld& w) { w.x.armature->addChild(w.a.slot, ""); };
    // The loose bone, above the slot, is the one x is to hold.
    const auto boneHoldsSlotShowingX = [](RingWorld& w) {
        w.loose->addChild(w.a.slot);
        w.a.slot->setChildArmature(w.x.armature);
    };
    const RingCase cases[] = {
        // The slot shows x, then joins x.
        {"x takes the slot", slotShowsX, "Armature::addChild",
         [](RingWorld& w) { w.x.armature->addChild(w.a.slot, ""); }},
        {"x lists the slot", slotShowsX, "Armature::addDBObject",
         [](RingWorld& w) { w.x.armature->addDBObject(w.a.slot); }},
        {"the slot sets x as its armature", slotShowsX, "Slot::setArmature",
         [](RingWorld& w) { w.a.slot->setArmature(w.x.armature); }},
        {"a bone of x takes the slot", slotShowsX, "Bone::addChild",
         [](RingWorld& w) { w.x.bone->addChild(w.a.slot); }},
        {"x takes the slot under its bone", slotShowsX, "Armature::addChild",
         [](RingWorld& w) { w.x.armature->addChild(w.a.slot, "x.b"); }},
        // The slot joins x, then shows it.
        {"the slot in x takes x as its child armature", xHoldsSlot, "Slot::setChildArmature",
         [](RingWorld& w) { w.a.slot->setChildArmature(w.x.armature); }},
        {"the slot in x takes x as its display", xHoldsSlot, "Slot::setDisplayValue",
         [](RingWorld& w) { w.a.slot->setDisplayValue(w.x.armature); }},
        {"the slot in x takes x in a new display list", xHoldsSlot, "Slot::setDisplayList",
         [](RingWorld& w) { w.a.slot->setDisplayList({w.x.armature}); }},
        {"an armature shown by its own bone", nullptr, "Slot::setDisplayValue",
         [](RingWorld& w) { w.x.bone->setDisplay(w.x.armature); }},
        // x holds a bone above the slot.
        {"the slot under x's bone shows x",
         [](RingWorld& w) {
             w.loose->addChild(w.a.slot);
             w.x.armature->addBone(w.loose, "");
         },
         "Slot::setChildArmature", [](RingWorld& w) { w.a.slot->setChildArmature(w.x.armature); }},
        {"x takes the bone above the slot that shows it", boneHoldsSlotShowingX, "Armature::addBone",
         [](RingWorld& w) { w.x.armature->addBone(w.loose, ""); }},
        {"the bone above the slot that shows x joins x", boneHoldsSlotShowingX, "Bone::setArmature",
         [](RingWorld& w) { w.loose->setArmature(w.x.armature); }},
        {"a bone of x takes the bone above the slot that shows x", boneHoldsSlotShowingX, "Bone::addChild",
         [](RingWorld& w) { w.x.bone->addChild(w.loose); }},
        // Nested: the slot shows x, x's slot shows y, y holds the slot.
        {"y takes the slot that shows x",
         [](RingWorld& w) {
             w.x.slot->setChildArmature(w.y.armature);
             w.a.slot->setChildArmature(w.x.armature);
         },
         "Armature::addChild", [](RingWorld& w) { w.y.armature->addChild(w.a.slot, ""); }},
        {"the slot in y shows x",
         [](RingWorld& w) {
             w.x.slot->setChildArmature(w.y.armature);
             w.y.armature->addChild(w.a.slot, "y.b");
         },
         "Slot::setChildArmature", [](RingWorld& w) { w.a.slot->setChildArmature(w.x.armature); }},
        // An armature owns its display: one armature shown by another.
        {"the slot in y shows the armature whose display is y",
         [](RingWorld& w) {
             w.y.armature->addChild(w.a.slot, "");
             w.extra = w.track(new Armature(w.y.armature));
         },
         "Slot::setChildArmature", [](RingWorld& w) { w.a.slot->setChildArmature(w.extra); }},
    };
    for (const RingCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        RingWorld w;
        if (c.build)
        {
            c.build(w);
        }
        const std::vector<const void*> before = w.links();
        lantern::test::StdoutCapture out;
        std::string thrown;
        try
        {
            c.close(w);
        }
        catch (const std::invalid_argument& e)
        {
            thrown = e.what();
        }
        const std::string log = out.finish();
        EXPECT_EQ(std::string(c.setter) + kRefused, thrown);
        EXPECT_EQ(1u, count(log, std::string(c.setter) + kRefused)) << log;
        EXPECT_EQ(1u, count(log, "refused")) << log;
        EXPECT_EQ(before, w.links()) << "the refusal changed nothing";
        w.freeWhatNoOneOwns();
        EXPECT_TRUE(w.allFreed());
    }
}

// What closes no ring is taken as before, however deep the armatures nest.
TEST(OwnershipWalkTest, WhatClosesNoRingIsAccepted)
{
    RingWorld w;
    lantern::test::StdoutCapture out;
    // a's slot shows x, whose slot shows y.
    w.x.slot->setChildArmature(w.y.armature);
    w.a.slot->setChildArmature(w.x.armature);
    EXPECT_EQ(w.x.armature, w.a.slot->getChildArmature());
    EXPECT_EQ(w.y.armature, w.x.slot->getChildArmature());
    // y's slot moves under a bone that joins a, three levels above y, and shows a new armature.
    w.loose->addChild(w.y.slot);
    w.a.armature->addBone(w.loose, "a.b");
    EXPECT_EQ(w.a.armature, w.y.slot->getArmature());
    Armature* shown = w.track(new Armature(new TestDisplay("shown")));
    w.loose->setDisplay(shown);
    EXPECT_EQ(shown, w.y.slot->getChildArmature());
    EXPECT_EQ(std::string::npos, out.finish().find("refused"));
    w.freeWhatNoOneOwns();
    EXPECT_TRUE(w.allFreed());
}

// The walk is a loop: a ring through a chain of a hundred thousand bones is found, and what
// holds the chain is freed afterwards.
TEST(OwnershipWalkTest, ARingThroughADeepChainIsRefused)
{
    const size_t depth = 100000;
    Armature* armature = new Armature(nullptr);
    ObjectWeakRef<Armature> weak = armature;
    std::vector<Bone*> chain(1, new Bone());
    for (size_t i = 1; i < depth; ++i)
    {
        chain.push_back(new Bone());
        chain[i - 1]->addChild(chain[i]);
    }
    Slot* slot = makeShowingSlot("bottom");
    chain.back()->addChild(slot);
    armature->boneSortDeferred = true;
    armature->addBone(chain.front(), "");
    armature->boneSortDeferred = false;

    lantern::test::StdoutCapture out;
    EXPECT_THROW(slot->setChildArmature(armature), std::invalid_argument);
    EXPECT_NE(std::string::npos, out.finish().find(std::string("Slot::setChildArmature") + kRefused));
    EXPECT_EQ(nullptr, slot->getChildArmature());
    delete armature;
    EXPECT_EQ(nullptr, weak.get());
}

// The engine's walk and its bounds: child armatures nested past its depth (each level a slot
// and the armature it shows) are refused with the bound's line, not the ring line.
TEST(OwnershipWalkTest, NestingPastTheWalksDepthIsRefusedWithItsLine)
{
    Rig rig("r");
    Rig other("o");
    EXPECT_TRUE(OwnershipWalk::owns(rig.armature, rig.slot));
    EXPECT_FALSE(OwnershipWalk::owns(rig.armature, other.slot));
    EXPECT_FALSE(OwnershipWalk::owns(rig.slot, rig.armature)) << "a member's armature is a back-pointer";
    delete other.armature;

    lantern::test::StdoutCapture out;
    Armature* top = rig.armature;
    int levels = 1;
    for (; levels < 200; ++levels)
    {
        Rig next("n" + std::to_string(levels));
        try
        {
            next.slot->setChildArmature(top);
        }
        catch (const std::invalid_argument& refused)
        {
            EXPECT_NE(std::string::npos, std::string(refused.what()).find("more than 256 references deep"));
            delete next.armature;
            break;
        }
        top = next.armature;
    }
    EXPECT_GT(levels, 100);
    EXPECT_LT(levels, 200);
    const std::string log = out.finish();
    EXPECT_NE(
        std::string::npos,
        log.find("Slot::setChildArmature: refused, what it would keep owns objects more than 256 references deep"));
    EXPECT_EQ(std::string::npos, log.find("close a ring"));
    delete top;
}
