// What the main window's moving parts cost on the Qt backend: one tick of the
// scrolling track name (a pixel's scroll and the strip that comes in), the same
// tick when the display must be drawn whole, and one step of the position bar,
// a pixel's move or a value that stays on the same pixel. Each iteration paints
// and flushes. QT_QPA_PLATFORM=xcb under Xvfb includes the X server's share.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backends/qt/GaugeWidget.h"
#include "backends/qt/MarqueeWidget.h"
#include "backends/qt/QtEventLoop.h"
#include "backends/qt/QtRenderer.h"
#include "backends/qt/Resources.h"
#include "backends/qt/TextWidgets.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "support/NullDevices.h"
#include "toolkit/Application.h"
#include "toolkit/Choices.h"
#include "toolkit/Form.h"
#include "toolkit/StdControls.h"

namespace {

using namespace zelk;

using test::NoDialogs;

// The displays and the position bar of the main window, at their places.
class DisplayForm : public TForm {
public:
    explicit DisplayForm(Application& app) : TForm(app, "Plor") {
        SetBounds(200, 110, 290, 95);
        SetColor(clSilver);
        SetFrameless(true);
        auto& panel = make<TPanel>("Panel1", this);
        panel.SetBounds(4, 20, 282, 20);
        panel.SetColor(clBlack);
        name = &make<TMarquee>("TrackName", &panel);
        name->SetBounds(0, 0, 229, 20);
        name->SetColor(clBlack);
        name->SetFont({clSilver, -13, false, "MS Sans Serif"});
        name->SetCaption("012. Some Artist - A Rather Long Track Title, Live at the Hall.mp3");
        auto& time = make<TLabel>("TrackTime", &panel);
        time.SetBounds(228, 0, 54, 20);
        time.SetAlignment(TAlignment::Center);
        time.SetColor(clBlack);
        time.SetFont({clSilver, -15, false, "MS Sans Serif"});
        time.SetCaption("00:01:02");
        bar = &make<TGauge>("TrackPos", this);
        bar->SetBounds(4, 48, 213, 8);
        bar->SetMaxValue(215000);
    }
    TMarquee* name;
    TGauge* bar;
};

struct Harness {
    Harness() {
        app.CreateForm(form);
        form->Show();
        for (int i = 0; i < 5; ++i)
            settle();
        marquee = dynamic_cast<qt::MarqueeWidget*>(qt::QtRenderer::widgetOf(*form->name));
        marquee->setClock([this] { return now; });
    }
    static void settle() { QCoreApplication::processEvents(QEventLoop::AllEvents); }
    NoDialogs dialogs;
    test::NoDesktop desktop;
    test::NoMedia media;
    test::NoOutput output;
    qt::QtEventLoop loop;
    qt::QtRenderer renderer;
    platform::Platform platform{loop,   dialogs, desktop, renderer, media,
                                output, nullptr, nullptr, nullptr,  {}};
    Application app{platform};
    DisplayForm* form = nullptr;
    qt::MarqueeWidget* marquee = nullptr;
    std::int64_t now = 0;
};

Harness& harness() {
    static Harness h;
    return h;
}

void BM_MarqueeTick(benchmark::State& state) {
    Harness& h = harness();
    for (auto _ : state) {
        h.now += 30;
        h.marquee->tick();
        Harness::settle();
    }
}
BENCHMARK(BM_MarqueeTick)->Unit(benchmark::kMicrosecond);

// The same tick with the whole display drawn again.
void BM_MarqueeTickWholeRepaint(benchmark::State& state) {
    Harness& h = harness();
    for (auto _ : state) {
        h.now += 30;
        h.marquee->tick();
        h.marquee->update();
        Harness::settle();
    }
}
BENCHMARK(BM_MarqueeTickWholeRepaint)->Unit(benchmark::kMicrosecond);

// 215 s over 211 pixels: a step of 1.02 s moves the fill a pixel, a step of
// 100 ms (most of the bar's ticks) mostly does not.
void BM_PositionBarStep(benchmark::State& state) {
    Harness& h = harness();
    const int step = static_cast<int>(state.range(0));
    int value = 0;
    h.form->bar->SetEnabled(true);
    for (auto _ : state) {
        value = (value + step) % 215000;
        h.form->bar->SetProgress(value);
        Harness::settle();
    }
}
BENCHMARK(BM_PositionBarStep)
    ->Arg(1020)
    ->Arg(100)
    ->ArgName("stepMs")
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    qt::initResources();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
