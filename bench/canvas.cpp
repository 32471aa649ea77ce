// Cost of painting a max/min/mean-like view: hatched day columns 17 pixels
// wide, day lines and labels, recorded and painted on an image; days past
// the right edge fall outside the device, as in a scrolled window.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <string>

#include "graphics/RecordingCanvas.h"
#include "platform/qt/QtCanvas.h"

namespace {

using namespace vanto;

// QGuiApplication keeps references to argc and argv, so they, the name and the application itself
// are static and live until exit. A second call finds the instance and does nothing.
void ensureApplication() {
    static int argc = 1;
    static char name[] = "bench_canvas";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        // A platform already named in the environment wins. The variable has to be set before the
        // application below is constructed, because Qt picks its platform plugin there.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        static QGuiApplication application(argc, argv);
    }
}

void drawDays(Canvas& canvas, Size size, int days) {
    // The logical width grows with the days, 540 units for 30 and 6570 for 365, while the device
    // size stays the same. The negative height makes logical y grow upwards.
    canvas.setMapping(
        Mapping::anisotropic({0, 0}, {days * 18, 600}, {0, size.height}, {size.width, -size.height}));
    canvas.setBackgroundMode(BackgroundMode::Transparent);
    canvas.setFont({"Arial", 11, 6});
    const BrushStyle hatches[] = {BrushStyle::ForwardDiagonal, BrushStyle::BackwardDiagonal,
                                  BrushStyle::DiagonalCross};
    for (int day = 0; day < days; ++day) {
        const int x = day * 18;
        canvas.setPen(Pen::none());
        canvas.setBrush(Brush::hatch(hatches[day % 3], Colour::rgb(0, 255, 255)));
        canvas.rectangle({x + 1, 560, x + 18, 40});
        canvas.setPen({PenStyle::Dot, 0, Colour::rgb(0, 0, 255)});
        // The remainders vary the slope from day to day: day 8 runs from 410 up to 440.
        canvas.moveTo({x - 9, 400 + day % 7 * 10});
        canvas.lineTo({x + 9, 410 + day % 5 * 10});
        canvas.setPen({PenStyle::DashDotDot, 0, Colour::rgb(255, 0, 0)});
        canvas.moveTo({x - 9, 200 + day % 7 * 10});
        canvas.lineTo({x + 9, 210 + day % 5 * 10});
        canvas.text({x + 4, 38}, std::to_string(day % 31 + 1), {HorizontalAlign::Right, VerticalAlign::Top});
    }
}

void recordDays(benchmark::State& state) {
    const int days = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // A new canvas for each pass keeps the entries of earlier passes from piling up.
        RecordingCanvas canvas;
        drawDays(canvas, {1200, 800}, days);
        benchmark::DoNotOptimize(canvas.entries().data());
    }
}
BENCHMARK(recordDays)->Arg(30)->Arg(365);

void paintDaysOnImage(benchmark::State& state) {
    ensureApplication();
    const int days = static_cast<int>(state.range(0));
    QImage image(1200, 800, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        // The canvas is destroyed before the painter it draws through, and both are gone before
        // the next pass fills the image.
        QPainter painter(&image);
        QtCanvas canvas(painter);
        drawDays(canvas, {1200, 800}, days);
    }
}
BENCHMARK(paintDaysOnImage)->Arg(30)->Arg(365);

}  // namespace
