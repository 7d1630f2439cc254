// SPDX-License-Identifier: GPL-3.0-or-later
// Field view timings: the whole-field redraw, the clear, single rip-animation ticks, and what
// the field image makes to show a changed area.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>

#include "core/Random.h"
#include "view/FieldCanvas.h"
#include "view/RipAnimation.h"

using namespace zel;
using namespace zel::view;

namespace {

// The game's own tile pictures, as the program draws them.
TTilePictures BenchPictures() {
    return StockTilePictures();
}

TTileGrid BenchGrid() {
    TTileGrid grid;
    for (int i = 0; i < FieldCells; ++i)
        grid[i] = TTileKind(i * 7 % 8);
    grid[CellIndex(7, 4)] = tkAll;
    return grid;
}

void BM_ClearField(benchmark::State& state) {
    TFieldCanvas canvas;
    canvas.ClearField();
    for (auto _ : state) {
        canvas.ClearField();
        benchmark::DoNotOptimize(canvas.Pixel(1119, 559));
    }
}
BENCHMARK(BM_ClearField);

void BM_DrawField(benchmark::State& state) {
    TFieldCanvas canvas;
    canvas.ClearField();
    canvas.SetPictures(BenchPictures());
    const TTileGrid grid = BenchGrid();
    for (auto _ : state) {
        canvas.DrawField(grid);
        benchmark::DoNotOptimize(canvas.Pixel(1119, 559));
    }
}
BENCHMARK(BM_DrawField);

// The same redraw done with QPainter, one drawImage per cell, for comparison.
void BM_DrawFieldQPainter(benchmark::State& state) {
    QImage canvas(FieldWidth, FieldHeight, QImage::Format_RGB32);
    canvas.fill(Navy);
    TTilePictures pics = BenchPictures();
    for (QImage& p : pics)
        p = p.convertToFormat(QImage::Format_RGB32);
    const TTileGrid grid = BenchGrid();
    for (auto _ : state) {
        QPainter painter(&canvas);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (int c = 0; c < FieldCols; ++c)
            for (int r = 0; r < FieldRows; ++r)
                painter.drawImage(CellSize * c, CellSize * r, pics[grid[CellIndex(c, r)]]);
        painter.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_DrawFieldQPainter);

// Puts picture back into the tile's left column at the rows the last strip tore.
void Unpaint(TFieldCanvas& canvas, const TRipAnimation& anim) {
    const int x0 = CellSize * anim.Col(), y0 = CellSize * anim.Row() + anim.LastStrip();
    canvas.SetPen(qRgb(10, 20, 30));
    canvas.HLine(x0, y0, x0 + 1);
    canvas.HLine(x0, y0 + 1, x0 + 1);
    canvas.SetPen(Navy);
}

// A tick early in a rip: the first draw always finds picture.
void BM_RipTickEarly(benchmark::State& state) {
    TFieldCanvas canvas;
    canvas.ClearField();
    const TTileGrid grid = BenchGrid();
    canvas.DrawField(grid, BenchPictures());
    TSeededRandom rng(5);
    TRipAnimation anim(canvas, rng, grid);
    anim.Start(7, 4);
    for (auto _ : state) {
        benchmark::DoNotOptimize(anim.Tick());
        Unpaint(canvas, anim);
    }
}
BENCHMARK(BM_RipTickEarly);

// The last tick of a rip: one pixel of the left column shows picture, so most draws miss
// (about 27 draws on average) before the strip is painted and the rip completes.
void BM_RipTickLate(benchmark::State& state) {
    TFieldCanvas canvas;
    canvas.ClearField();
    const TTileGrid grid = BenchGrid();
    canvas.DrawField(grid, BenchPictures());
    const int x0 = CellSize * 7, y0 = CellSize * 4;
    for (int j = 0; j < PictureSize; ++j)
        if (j != 40) canvas.HLine(x0, y0 + j, x0 + 1);
    TSeededRandom rng(5);
    TRipAnimation anim(canvas, rng, grid);
    for (auto _ : state) {
        anim.Start(7, 4);
        benchmark::DoNotOptimize(anim.Tick());
        canvas.SetPen(qRgb(10, 20, 30)); // rows 39 and 41 were navy already
        canvas.HLine(x0, y0 + 40, x0 + 1);
    }
}
BENCHMARK(BM_RipTickLate);

// A whole rip of a tkAll tile from the first strip to completion (redraw not timed).
void BM_WholeRip(benchmark::State& state) {
    TFieldCanvas canvas;
    canvas.ClearField();
    canvas.SetPictures(BenchPictures());
    const TTileGrid grid = BenchGrid();
    TSeededRandom rng(9);
    TRipAnimation anim(canvas, rng, grid);
    long ticks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        canvas.DrawField(grid);
        anim.Start(7, 4);
        state.ResumeTiming();
        while (anim.Tick() == TRipTick::Running)
            ++ticks;
        ++ticks;
    }
    state.counters["ticks_per_rip"] =
        benchmark::Counter(double(ticks), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeRip);

// What the field image makes for one changed area: a strip of a rip (55x2) or the whole field,
// at a scale of 1 and 2.
void BM_ShowArea(benchmark::State& state) {
    TFieldCanvas canvas;
    canvas.ClearField();
    const TTileGrid grid = BenchGrid();
    canvas.DrawField(grid, BenchPictures());
    canvas.SetPen(Navy);
    for (int k = 0; k < 40; k += 3)
        canvas.HLine(CellSize * 7, CellSize * 4 + k, CellSize * 7 + PictureSize);
    const qreal scale = qreal(state.range(1));
    canvas.SetDisplayScale(scale);
    const QRect logical = state.range(0) ? QRect(0, 0, FieldWidth, FieldHeight)
                                         : QRect(CellSize * 7, CellSize * 4 + 20, PictureSize, 2);
    const QRect area((QPointF(logical.topLeft()) * scale).toPoint(), logical.size() * scale);
    for (auto _ : state) {
        const QImage shown = canvas.RenderShown(area);
        benchmark::DoNotOptimize(shown.constBits());
    }
}
BENCHMARK(BM_ShowArea)
    ->ArgNames({"whole", "scale"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 2})
    ->Args({1, 2});

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
