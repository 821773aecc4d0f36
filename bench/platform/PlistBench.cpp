// Property-list reading: XML and binary parse of a sprite-frame-sized dictionary.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/linux/PlistValue.h"
#include "platform/linux/PlistXmlWriter.h"

using lantern::host::PlistValue;

namespace {

// Builds a sprite-frame dictionary in memory and times converting it to and from XML text.
// framesTree supplies the same shape of tree to both benchmarks, called before the timed loop, so
// building the input costs nothing in the results. The parse benchmark first turns that tree into
// text and then reads the text back, while the write benchmark starts from the tree itself.
PlistValue framesTree(int frames)
{
    PlistValue all = PlistValue::makeDictionary();
    for (int i = 0; i < frames; i++)
    {
        PlistValue f = PlistValue::makeDictionary();
        f.set("frame", PlistValue::makeString("{{2,2},{64,64}}"));
        f.set("offset", PlistValue::makeString("{0,0}"));
        f.set("rotated", PlistValue::makeBoolean(i % 2 == 0));
        f.set("sourceSize", PlistValue::makeString("{64,64}"));
        all.appendEntry("frame_" + std::to_string(i) + ".png", f);
    }
    PlistValue root = PlistValue::makeDictionary();
    root.set("frames", all);
    PlistValue meta = PlistValue::makeDictionary();
    meta.set("format", PlistValue::makeInteger(2));
    root.set("metadata", meta);
    return root;
}

void BM_ParseXmlPlist(benchmark::State& state)
{
    std::string xml = lantern::host::PlistXmlWriter::toXml(framesTree(static_cast<int>(state.range(0))));
    for (auto _ : state)
    {
        // A fresh value per pass, so freeing the previous result is part of the measured time.
        PlistValue v;
        benchmark::DoNotOptimize(PlistValue::parse(xml.data(), xml.size(), v));
    }
    // Turns the timing into bytes per second, which makes the 100 and 1000 frame runs comparable.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_ParseXmlPlist)->Arg(100)->Arg(1000);

void BM_WriteXmlPlist(benchmark::State& state)
{
    PlistValue tree = framesTree(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(lantern::host::PlistXmlWriter::toXml(tree));
    }
}
BENCHMARK(BM_WriteXmlPlist)->Arg(100)->Arg(1000);

}  // namespace
