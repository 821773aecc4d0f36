// Loading a UI layout file of 2,000 widgets of every kind with every key, in the JSON form and
// in the binary form made from it, both in one run: parsing (JSON) or binding (binary) and
// building the widget tree are timed apart. Images are sprite frames registered beforehand,
// and the char map and the bitmap font are loaded once before timing, so nothing is decoded.
// Prints the time per widget of each form and the binary/JSON ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "cocoa/CCAutoreleasePool.h"
#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"
#include "extensions/Studio/Json/CocoLoader.h"
#include "extensions/Studio/Json/DictionaryHelper.h"
#include "extensions/Studio/Reader/GUIReader.h"
#include "extensions/Studio/Reader/WidgetPropertiesReader0300.h"
#include "platform/CCImage.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CsbWriter.h"
#include "support/HeadlessDirector.h"
#include "support/TestHelpers.h"
#include "textures/CCTexture2D.h"

using namespace lantern;
using namespace lantern::extension;

namespace {

// The total for the whole document, with the root and the panels that group the items counted in.
const int kWidgets = 2000;
const char* const kFrames[] = {"box.png", "big.png", "small.png", "bar.png", "square.png"};

// Every image of the document names a registered frame; the char map and the font stay files.
void useFrames(rapidjson::Value& v)
{
    // Works on the value in place and then goes into each member or element, so an image
    // description at any depth is reached. An object is changed only if it has both resourceType
    // and a string path; other values are left alone.
    if (v.IsObject())
    {
        if (v.HasMember("resourceType") && v.HasMember("path") && v["path"].IsString())
        {
            const std::string path = v["path"].GetString();
            // For example "box.png" gets type 1, which makes its path a frame name, while
            // "digits.png" and "one.fnt" keep the type they came with and load from the temporary
            // directory.
            if (path != "digits.png" && path.find(".fnt") == std::string::npos)
                v["resourceType"].SetInt(1);
        }
        for (auto m = v.MemberBegin(); m != v.MemberEnd(); ++m)
            useFrames(m->value);
    }
    else if (v.IsArray())
    {
        for (auto& e : v.GetArray())
            useFrames(e);
    }
}

// Counts the node itself and everything below it: a panel with two leaves gives 3, and a node
// without a children array gives 1.
int countWidgets(const rapidjson::Value& node)
{
    int n = 1;
    if (node.HasMember("children") && node["children"].IsArray())
    {
        for (const auto& c : node["children"].GetArray())
            n += countWidgets(c);
    }
    return n;
}

/** The director, the frames, the char map and font files, and the document in both forms. */
class LoadHost
{
public:
    // The steps build on each other: frames and files first, then the document, then its binary
    // form, then one untimed build. An early return leaves `binary` empty, which is how ok()
    // learns of the failure.
    LoadHost() : m_director(480, 320, 1.0 / 60)
    {
        if (!m_director.ok())
            return;
        std::vector<unsigned char> white(64 * 64 * 4, 0xff);
        CCTexture2D* texture = new CCTexture2D();
        texture->initWithData(white.data(), kCCTexture2DPixelFormat_RGBA8888, 64, 64, CCSizeMake(64, 64));
        texture->autorelease();
        // All five names share one texture and the same 40 x 40 area, so the names differ but the
        // image data does not.
        for (const char* name : kFrames)
        {
            CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
                CCSpriteFrame::createWithTexture(texture, CCRectMake(0, 0, 40, 40)), name);
        }
        // 144 x 20 pixels of 4 bytes, 11,520 in all. The same pixels are saved twice, as the char
        // map and as the page that one.fnt names.
        std::vector<unsigned char> cells(144 * 20 * 4, 0xff);
        CCImage image;
        image.initWithImageData(cells.data(), static_cast<int>(cells.size()), kFmtRawData, 144, 20, 8);
        image.saveToFile(m_dir.file("digits.png").c_str(), false);
        image.saveToFile(m_dir.file("one.png").c_str(), false);
        m_dir.write("one.fnt",
                    "info face=\"One\" size=12 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
                    "padding=0,0,0,0 spacing=0,0\ncommon lineHeight=14 base=12 scaleW=16 scaleH=16 pages=1 packed=0\n"
                    "page id=0 file=\"one.png\"\nchars count=1\n"
                    "char id=65 x=0 y=0 width=10 height=12 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=0\n");
        directory = m_dir.path() + "/";
        GUIReader::shareReader()->setFilePath(directory);

        rapidjson::Document doc;
        const std::string fixture = test::readFile(LANTERN_TEST_FIXTURES "/ui/every-kind.json");
        if (!DictionaryHelper::parseJson(doc, fixture.data(), fixture.size()))
            return;
        // Must come before the copies below are taken, so that every repeated subtree carries the
        // changed types.
        useFrames(doc);
        // The root's subtrees, repeated until the file holds the widget count, in panels of at
        // most 200 children (a binary node holds 255 at most); leaves fill the rest.
        rapidjson::Value& root = doc["widgetTree"];
        // A deep copy, because root["children"] is replaced further down while these subtrees
        // serve as the patterns to repeat.
        rapidjson::Value kinds(root["children"], doc.GetAllocator());
        rapidjson::Value children(rapidjson::kArrayType);
        rapidjson::Value* group = nullptr;
        // Starts at 1 for the root itself.
        int count = 1;
        // Goes round the kinds until the count is exactly kWidgets. A kind that no longer fits is
        // passed over, so the fixture needs at least one child that counts as a single widget, or
        // the loop would not end.
        for (unsigned int i = 0; count < kWidgets; i = (i + 1) % kinds.Size())
        {
            if (group == nullptr || (*group)["children"].Size() >= 200)
            {
                // Copies the root with all its properties, then empties the copied children, so
                // the panel is a valid widget of the root's kind.
                rapidjson::Value panel(root, doc.GetAllocator());
                panel["children"].SetArray();
                children.PushBack(panel, doc.GetAllocator());
                // Taken again after each PushBack, since growing the array can move its elements
                // and leave an older pointer dangling.
                group = &children[children.Size() - 1];
                ++count;
            }
            const int n = countWidgets(kinds[i]);
            // With 1,998 counted, a subtree of 3 would give 2,001 and is skipped; a leaf brings
            // the count to 1,999.
            if (count + n > kWidgets)
                continue;
            (*group)["children"].PushBack(rapidjson::Value(kinds[i], doc.GetAllocator()), doc.GetAllocator());
            count += n;
        }
        widgets = count;
        // rapidjson assignment moves the value, so `children` is null from here on.
        root["children"] = children;
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        doc.Accept(writer);
        json = buffer.GetString();
        // Made from the very text that the JSON runs parse, so both forms describe the same tree.
        binary = test::CsbWriter::fromJson(json);

        // The char map and the font are loaded once here, and stay cached.
        build(parse());
    }

    bool ok() const { return m_director.ok() && !binary.empty(); }

    rapidjson::Document parse() const
    {
        rapidjson::Document doc;
        DictionaryHelper::parseJson(doc, json.data(), json.size());
        return doc;
    }
    // Drops the returned widget: the autorelease pool holds it until release() is called.
    void build(const rapidjson::Document& doc) const
    {
        WidgetPropertiesReader0300 reader;
        reader.createWidget(doc, directory.c_str(), "bench.json");
    }
    // Pops the current autorelease pool. Call it after each timed build, or the trees of all
    // iterations pile up in memory.
    void release() const { CCPoolManager::sharedPoolManager()->pop(); }

    std::string directory;
    std::string json;
    std::string binary;
    int widgets = 0;

private:
    bench::HeadlessDirector m_director;
    test::TempDir m_dir;
};

// Made on the first call and kept for the life of the process. Each benchmark calls it ahead of
// its timed loop, so the setup is not measured.
LoadHost& host()
{
    static LoadHost* instance = new LoadHost();
    return *instance;
}

void perWidget(benchmark::State& state)
{
    state.counters["widgets"] = host().widgets;
    // The two flags turn the count into seconds per widget: 4 ms per iteration over 2,000 widgets
    // gives 0.000002.
    state.counters["per_widget"] =
        benchmark::Counter(host().widgets, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_JsonParse(benchmark::State& state)
{
    if (!host().ok())
        return state.SkipWithError("no headless surface or fixture");
    for (auto _ : state)
    {
        // The document is destroyed at the end of each pass, so the time includes freeing it.
        rapidjson::Document doc = host().parse();
        benchmark::DoNotOptimize(doc.IsObject());
    }
    perWidget(state);
}
BENCHMARK(BM_JsonParse)->Unit(benchmark::kMillisecond);

void BM_JsonBuild(benchmark::State& state)
{
    if (!host().ok())
        return state.SkipWithError("no headless surface or fixture");
    // Parsed once outside the loop; the build takes it as const, so each pass reads the same
    // document.
    const rapidjson::Document doc = host().parse();
    for (auto _ : state)
    {
        host().build(doc);
        // Tearing the tree down is kept out of the build time.
        state.PauseTiming();
        host().release();
        state.ResumeTiming();
    }
    perWidget(state);
}
BENCHMARK(BM_JsonBuild)->Unit(benchmark::kMillisecond);

void BM_BinaryBind(benchmark::State& state)
{
    if (!host().ok())
        return state.SkipWithError("no headless surface or fixture");
    // The loader is given a writable pointer, so it works on a copy and the shared binary stays as
    // it was made.
    std::string image = host().binary;
    for (auto _ : state)
    {
        CocoLoader loader;
        benchmark::DoNotOptimize(loader.ReadCocoBinBuff(&image[0], image.size()));
    }
    perWidget(state);
}
BENCHMARK(BM_BinaryBind)->Unit(benchmark::kMillisecond);

void BM_BinaryBuild(benchmark::State& state)
{
    if (!host().ok())
        return state.SkipWithError("no headless surface or fixture");
    // Declared before the loader, so the buffer outlives it.
    std::string image = host().binary;
    CocoLoader loader;
    if (!loader.ReadCocoBinBuff(&image[0], image.size()))
        return state.SkipWithError("the binary form does not bind");
    // createWidgetFromBinary gets no directory argument, unlike createWidget, so the directory is
    // set on the shared reader.
    GUIReader::shareReader()->setFilePath(host().directory);
    for (auto _ : state)
    {
        WidgetPropertiesReader0300 reader;
        reader.createWidgetFromBinary(&loader, loader.GetRootCocoNode(), "bench.csb");
        state.PauseTiming();
        host().release();
        state.ResumeTiming();
    }
    perWidget(state);
}
BENCHMARK(BM_BinaryBuild)->Unit(benchmark::kMillisecond);

/** Console output, keeping the CPU time per iteration of each run for the summary. */
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            // Leaves out aggregates and failed runs. The time is in the unit of the benchmark,
            // milliseconds for all four here; with repetitions the last run replaces the earlier
            // ones.
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred)
                millis[run.benchmark_name()] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Gives 0 for a benchmark that was filtered out or failed.
    double get(const char* name) const
    {
        auto it = millis.find(name);
        return it != millis.end() ? it->second : 0.0;
    }
    std::map<std::string, double> millis;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Falls back to 1 when the setup failed, to avoid dividing by zero.
    const double widgets = host().widgets > 0 ? host().widgets : 1;
    // Milliseconds per pass to microseconds per widget: 4 ms over 2,000 widgets is 2 us.
    const double jsonParse = reporter.get("BM_JsonParse") * 1000 / widgets;
    const double jsonBuild = reporter.get("BM_JsonBuild") * 1000 / widgets;
    const double binaryBind = reporter.get("BM_BinaryBind") * 1000 / widgets;
    const double binaryBuild = reporter.get("BM_BinaryBuild") * 1000 / widgets;
    std::printf("%d widgets, JSON %zu bytes, binary %zu bytes\n", host().widgets, host().json.size(),
                host().binary.size());
    std::printf("JSON:   %.2f us per widget (parse %.2f + build %.2f)\n", jsonParse + jsonBuild, jsonParse, jsonBuild);
    std::printf("binary: %.2f us per widget (bind %.2f + build %.2f)\n", binaryBind + binaryBuild, binaryBind,
                binaryBuild);
    // Each JSON time is a divisor below, so the ratios are printed only if both were measured.
    if (jsonParse + jsonBuild > 0 && jsonParse > 0 && jsonBuild > 0)
        std::printf("binary/JSON: %.2f overall, bind/parse %.2f, build %.2f\n",
                    (binaryBind + binaryBuild) / (jsonParse + jsonBuild), binaryBind / jsonParse,
                    binaryBuild / jsonBuild);
    benchmark::Shutdown();
    return 0;
}
