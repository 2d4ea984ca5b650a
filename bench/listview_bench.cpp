// The play list's list view on the Qt backend with big lists: a bulk add of
// 100,000 tracks in one update, and 10,000 tracks added one by one, each
// fitted to the widest caption and painted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/qt/QtEventLoop.h"
#include "backends/qt/QtRenderer.h"
#include "backends/qt/Resources.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/MediaDevice.h"
#include "platform/Platform.h"
#include "support/NullDevices.h"
#include "toolkit/Application.h"
#include "toolkit/Form.h"
#include "toolkit/ListView.h"

namespace {

using namespace zelk;
using test::NoDesktop;
using test::NoMedia;
using test::NoOutput;

using test::NoDialogs;

// A window like the play list: one list view filling most of it.
class ListForm : public TForm {
public:
    explicit ListForm(Application& app) : TForm(app, "PlayList") {
        SetBounds(100, 100, 290, 222);
        list = &make<TListView>("ListView1", this);
        list->SetBounds(6, 23, 278, 173);
        list->SetColor(RGB(242, 242, 245));
        list->SetColumnWidth(278);
    }
    TListView* list;
};

// An application whose one window is shown by the Qt renderer.
struct Harness {
    Harness() {
        app.CreateForm(form);
        form->Show();
        settle();
    }
    static void settle() {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    NoDialogs dialogs;
    NoDesktop desktop;
    NoMedia media;
    NoOutput output;
    qt::QtEventLoop loop;
    qt::QtRenderer renderer;
    platform::Platform platform{loop,   dialogs, desktop, renderer, media,
                                output, nullptr, nullptr, nullptr,  {}};
    Application app{platform};
    ListForm* form = nullptr;
};

// Captions as the play list numbers them, of varied length.
std::vector<std::string> captions(int n) {
    std::vector<std::string> out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        out.push_back(std::to_string(i + 1) + ". Artist " + std::to_string(i % 97) + " - Track " +
                      std::string(static_cast<size_t>(i % 23), 'x') + ".mp3");
    return out;
}

void BM_BulkAddFitShow(benchmark::State& state) {
    const auto names = captions(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto h = std::make_unique<Harness>();
        state.ResumeTiming();
        TListItems& items = h->form->list->Items;
        items.BeginUpdate();
        for (const std::string& name : names)
            items.Add(name).SubItems.push_back("/music/" + name);
        items.EndUpdate();
        h->form->list->SetColumnWidth(-1);
        h->form->list->SetItemIndex(0);
        Harness::settle();
        state.PauseTiming();
        h.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BulkAddFitShow)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each add redraws the list; with fit set, each is fitted as well.
void BM_OneByOne(benchmark::State& state) {
    const auto names = captions(static_cast<int>(state.range(0)));
    const bool fitEach = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto h = std::make_unique<Harness>();
        state.ResumeTiming();
        TListView& list = *h->form->list;
        for (const std::string& name : names) {
            list.Items.Add(name).SubItems.push_back("/music/" + name);
            if (fitEach) list.SetColumnWidth(-1);
        }
        list.SetColumnWidth(-1);
        Harness::settle();
        state.PauseTiming();
        h.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OneByOne)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->ArgNames({"items", "fitEach"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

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
