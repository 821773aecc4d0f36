// Text rendering into images: one 20-character line and a 10-line wrapped paragraph,
// plain and with stroke and shadow. Reported per render.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/CCImage.h"

using lantern::CCImage;

namespace {

const char* kLine = "Score 12345 / Lives3";  // 20 characters

std::string paragraph()
{
    std::string text;
    for (int i = 0; i < 10; i++)
    {
        text += "The quick brown fox jumps over the lazy dog ";
    }
    return text;
}

void render(benchmark::State& state, const char* text, int boxWidth, bool styled)
{
    for (auto _ : state)
    {
        CCImage image;
        bool ok = image.initWithStringShadowStroke(text, boxWidth, 0, CCImage::kAlignCenter, "DejaVu Sans", 20, 1, 1,
                                                   1, styled, 2, -2, 1, styled ? 2 : 0, styled, 0, 0, 0, 2);
        if (!ok)
        {
            state.SkipWithError("render failed");
            break;
        }
        benchmark::DoNotOptimize(image.getData());
    }
}

void BM_TextLine(benchmark::State& state) { render(state, kLine, 0, state.range(0) != 0); }
BENCHMARK(BM_TextLine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TextParagraph(benchmark::State& state)
{
    static const std::string text = paragraph();
    // About 44 characters a line at 20 px wraps the text into ten lines at 400 px.
    render(state, text.c_str(), 400, state.range(0) != 0);
}
BENCHMARK(BM_TextParagraph)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
