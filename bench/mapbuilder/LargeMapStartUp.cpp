// Large city maps: the program's start-up and its full search listing on
// street grids of about 49,000, 200,000, 500,000 and 1,000,000 segments and
// on the delivered maps, each against a reference measured in the same run.
//
//   StartUp     the program started offscreen on the map, up to the first
//               frame its map window paints; the reference opens the same
//               map's layers in a document without a window. The counter
//               "ratio" is the start-up's time over the reference's (goal: at
//               most 5), "memory_ratio" the start-up's peak memory over the
//               memory in use after the reference's open (goal: at most 2).
//   SearchAll   the search "*" typed into the search form of the started
//               program with the street table chosen in its layer list, up
//               to the moment the result list holds every row; the
//               reference runs the same statement in SQLite and reads the
//               same rows' four fields (goal: "ratio" at most 2).
//   IdleCpu     the processor time the started program uses per second of
//               waiting, with the street table chosen and listed, over two
//               seconds; the reference is the same on the delivered map of
//               Hanoi (goal: "cpu_ms_per_s" at most 2 at every size, so
//               "ratio" near 1: nothing done while idle grows with the map).
//   IdleCpuQuickViewClosed  the same with the quick view closed, on the grid
//               of 1,000,000 segments and on Hanoi; the reference is the same
//               map with the quick view shown (goal: "cpu_ms_per_s" under 1).
//   ListingOnScreen  SearchAll's listing in the program on the X display
//               of $DISPLAY against the same listing offscreen (goal:
//               "ratio" at most 1.2); skipped without a display.
//   FirstPaint  StartUp on the grids of 500,000 and 1,000,000 segments
//               against the same start-up with the layers' spatial indexes
//               left unbuilt, medians of each (goal: "ratio" at most 1.1).
//   ZoomedWindow  the started program's map window showing the same area
//               of the 1,000,000- and the 49,000-segment grids at one pixel
//               a metre, near their corners: "ratio" is the large
//               grid's redraw and paint over the small one's, "zoom_ratio"
//               the same of three Zoom In commands from a view eight times
//               as wide to that area (goal: both at most 1.2, a view costs
//               what it shows).
//
// Each measurement runs in a process of its own (this program, started
// again with "--run"), so that peak memory belongs to one measurement and
// nothing one leaves behind helps the next. The grid maps are made once by
// the map builder and kept in the build folder ("build/bench-maps"), made
// again when this program is newer than them, so that they hold what the
// builder writes today; the delivered maps are copied there too, so that
// nothing the program writes beside a map reaches the source tree.

#include "tools/MapBuilder.h"

#include "app/shell/CChildFrame.h"
#include "app/search/CFormSearch.h"
#include "app/outbar/CGfxOutBarCtrl.h"
#include "app/shell/CMainFrame.h"
#include "app/search/CSearchBar.h"
#include "app/shell/CTovrinApp.h"
#include "app/map/CTovrinDoc.h"
#include "app/views/CTovrinView.h"

#include "engine/documents/CEditLayerDoc.h"

#include "platform/base/appinfo.h"
#include "platform/dao/COleVariant.h"
#include "platform/dao/JetQuery.h"
#include "platform/dao/SqliteConnection.h"
#include "platform/dao/fieldvalue.h"
#include "platform/dao/sqltext.h"
#include "platform/ui/framework/CDocTemplate.h"
#include "platform/ui/winapi/messageloop.h"
#include "platform/ui/qt/windowhandle.h"
#include "platform/ui/qt/WindowWidget.h"

#include "bench/support/BenchMain.h"
#include "bench/support/median.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// ---- the maps --------------------------------------------------------------------

// Beside the program's folder ("build/bin/"), in the build folder.
fs::path MapCache() { return (fs::path(GetProgramFolder()) / "..").lexically_normal().parent_path() / "bench-maps"; }

// A square grid of `side` streets each way, every street crossing every
// other: 2 x side x (side - 1) segments, each with a named row.
void WriteGrid(const fs::path& file, int side)
{
    std::ofstream out(file);
    out << "{\"type\":\"FeatureCollection\",\"features\":[";
    const double lon0 = 11.9, lat0 = 57.7, step = 0.0009;
    char point[64];
    for (int i = 0; i < side; ++i)
        for (int across = 0; across < 2; ++across) {
            out << (i || across ? "," : "") << "{\"type\":\"Feature\",\"properties\":{\"name\":\""
                << (across ? "Tvargatan " : "Langgatan ") << i
                << "\",\"highway\":\"residential\"},\"geometry\":{\"type\":\"LineString\",\"coordinates\":[";
            for (int j = 0; j < side; ++j) {
                const int col = across ? i : j, row = across ? j : i;
                std::snprintf(point, sizeof point, "%s[%.7f,%.7f]", j ? "," : "", lon0 + col * step * 1.8,
                              lat0 + row * step);
                out << point;
            }
            out << "]}}";
        }
    out << "]}\n";
}

// Whether the map of a map-list file was made before this program was built.
bool OlderThanThisProgram(const fs::path& list)
{
    std::error_code error;
    const fs::file_time_type made = fs::last_write_time(list, error);
    return error || made < fs::last_write_time(fs::read_symlink("/proc/self/exe"));
}

// The map-list file of a map of the cache, made on first use.
std::string CachedMap(const std::string& name, int side)
{
    const fs::path folder = MapCache() / name;
    const fs::path list = folder / (name + ".QLM");
    if (!OlderThanThisProgram(list))
        return list.string();
    fs::remove_all(folder);
    fs::create_directories(folder);
    if (side == 0) {
        const fs::path source = fs::path(TOVRIN_SOURCE_DIR) / "maps" / name;
        for (const fs::directory_entry& file : fs::directory_iterator(source))
            fs::copy_file(file.path(), folder / file.path().filename(), fs::copy_options::overwrite_existing);
        return list.string();
    }
    const fs::path input = folder / "grid.geojson";
    WriteGrid(input, side);
    MapBuildOptions options;
    options.input = input.string();
    options.mapList = list.string();
    std::string error;
    MapBuilder builder;
    if (!builder.Build(options, error)) {
        std::fprintf(stderr, "the map %s cannot be built: %s\n", name.c_str(), error.c_str());
        std::abort();
    }
    fs::remove(input);
    return list.string();
}

// ---- what a measuring process does -----------------------------------------------

long StatusKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field));
    return 0;
}

// Notes the first paint of one widget.
class PaintWatch : public QObject {
public:
    QWidget* m_widget = nullptr;
    bool m_painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_widget && watched == m_widget)
            m_painted = true;
        return false;
    }
};

struct StartedProgram {
    CTovrinApp* app = nullptr;
    CView* view = nullptr;
    CFormSearch* form = nullptr;
};

CView* FirstView(CTovrinApp& app)
{
    POSITION tp = app.GetFirstDocTemplatePosition();
    CDocTemplate* temp = tp ? app.GetNextDocTemplate(tp) : nullptr;
    POSITION dp = temp ? temp->GetFirstDocPosition() : nullptr;
    CDocument* doc = dp ? temp->GetNextDoc(dp) : nullptr;
    POSITION vp = doc ? doc->GetFirstViewPosition() : nullptr;
    return vp ? doc->GetNextView(vp) : nullptr;
}

// Starts the program on the map and runs its message loop until the map
// window has painted once.
StartedProgram StartUp(const std::string& map)
{
    static std::vector<std::string> words;
    words = {"tovrin", "/nologo", map};
    static std::vector<char*> argv;
    argv.clear();
    for (std::string& w : words)
        argv.push_back(w.data());
    StartedProgram started;
    started.app = new CTovrinApp;
    started.app->SetCommandLine(static_cast<int>(argv.size()), argv.data());
    if (!started.app->InitApplication() || !started.app->InitInstance())
        std::abort();
    started.view = FirstView(*started.app);
    if (!started.view)
        std::abort();
    // The program's idle work (the bars' command states) runs when its own
    // message loop would run it.
    static bool inIdle = false;
    CTovrinApp* app = started.app;
    static IdleWork idle([app] {
        if (inIdle)
            return;
        inIdle = true;
        for (LONG count = 0; count < 16 && app->OnIdle(count); ++count) {
        }
        inIdle = false;
    });
    PaintWatch watch;
    watch.m_widget = LookupWindow(started.view->m_hWnd)->m_widget;
    QCoreApplication::instance()->installEventFilter(&watch);
    while (!watch.m_painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    QCoreApplication::instance()->removeEventFilter(&watch);
    if (auto* frame = dynamic_cast<CChildFrame*>(started.view->GetParentFrame()))
        started.form = frame->GetSearchBar().GetFormSearch();
    return started;
}

void RunOpen(const std::string& map)
{
    const Clock::time_point start = Clock::now();
    auto* doc = new CTovrinDoc;
    if (!doc->OnOpenDocument(map.c_str()))
        std::abort();
    const double seconds = Seconds(start);
    std::printf("%.6f %ld\n", seconds, StatusKilobytes("VmRSS:"));
}

void RunStartUp(const std::string& map)
{
    const Clock::time_point start = Clock::now();
    StartUp(map);
    const double seconds = Seconds(start);
    std::printf("%.6f %ld\n", seconds, StatusKilobytes("VmHWM:"));
}

// The map window of the started program at one pixel a metre, on the centre
// of a view eight times as wide that begins 500 m in from the map's corner;
// printed: the time of one redraw and paint there, and of three Zoom In
// commands from the wide view to there, each drawn and painted; the means of
// many.
void RunZoomed(const std::string& map)
{
    StartedProgram started = StartUp(map);
    auto* view = dynamic_cast<CTovrinView*>(started.view);
    CMapListDoc* doc = view ? dynamic_cast<CMapListDoc*>(view->GetDocument()) : nullptr;
    if (!doc)
        std::abort();
    const double width = view->m_rcClient.Width(), height = view->m_rcClient.Height();
    // The wide view's centre is the area's centre.
    const double left = doc->GetMinX() + 500.0 + 3.5 * width, top = doc->GetMinY() + 500.0 + 3.5 * height;
    auto show = [&](double scale) {
        view->SetScale(scale);
        const double w = width / scale, h = height / scale;
        view->m_rcWorld.SetRect(left + width / 2 - w / 2, top + height / 2 - h / 2, left + width / 2 + w / 2,
                                top + height / 2 + h / 2);
        view->UpdateScrollBars();
        view->SyncScrollPositions();
    };
    auto paint = [view] {
        view->Refresh();
        view->UpdateWindow();
    };
    constexpr int Runs = 40;
    double zooms = 0, redraws = 0;
    for (int i = 0; i < Runs; ++i) {
        show(0.125);
        paint();
        Clock::time_point start = Clock::now();
        for (int k = 0; k < 3; ++k) {
            view->SendMessage(WM_COMMAND, ID_VIEW_ZOOM_IN, 0);
            view->UpdateWindow();
        }
        zooms += Seconds(start);
        start = Clock::now();
        paint();
        redraws += Seconds(start);
    }
    std::printf("%.6f %.6f\n", redraws / Runs, zooms / Runs);
}

// One turn of the program's loop: what is pending, or else a wait for it
// (the program's idle work runs before the wait).
void RunLoopOnce() { QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents); }

// Chooses the table in the layer list as a click does, which searches it.
void ChooseTable(CFormSearch& form, const char* table)
{
    auto* list = form.m_pOutBar ? dynamic_cast<CListCtrl*>(form.m_pOutBar->GetFolderChildWnd(0)) : nullptr;
    for (int row = 0; list && row < list->GetItemCount(); ++row)
        if (list->GetItemText(row, 0) == table) {
            list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            return;
        }
    std::abort();
}

void RunSearch(const std::string& map)
{
    StartedProgram started = StartUp(map);
    if (!started.form)
        std::abort();
    CFormSearch& form = *started.form;
    // Whatever the searches of the chosen table still have to list is done
    // first.
    ChooseTable(form, "Streets");
    while (form.IsSearching())
        RunLoopOnce();
    const Clock::time_point start = Clock::now();
    form.m_edtKeyword.SetWindowText("*");
    while (form.IsSearching())
        RunLoopOnce();
    const double seconds = Seconds(start);
    std::printf("%.6f %d\n", seconds, form.m_lstResults.GetItemCount());
}

// The processor time of this process so far, in seconds.
double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void RunIdle(const std::string& map, bool quickViewClosed)
{
    StartedProgram started = StartUp(map);
    if (!started.form)
        std::abort();
    ChooseTable(*started.form, "Streets");
    while (started.form->IsSearching())
        RunLoopOnce();
    if (quickViewClosed) {
        auto* frame = dynamic_cast<CMainFrame*>(started.app->m_pMainWnd);
        if (!frame)
            std::abort();
        frame->ShowControlBar(frame->GetQuickViewBar(), FALSE, FALSE);
    }
    // The program's own message loop waits, as it does for a user; what the
    // listing left to paint is painted before the watch starts.
    auto wait = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
    wait(500);
    const double cpu = CpuSeconds();
    const Clock::time_point start = Clock::now();
    wait(2000);
    std::printf("%.6f %.6f\n", CpuSeconds() - cpu, Seconds(start));
}

// ---- the measuring processes, seen from the benchmark ----------------------------

// Runs this program again as "--run WHAT MAP" and reads the numbers it prints;
// on the given Qt platform, or else on the one this program runs on.
std::vector<double> Measure(const char* what, const std::string& map, const char* platform = nullptr)
{
    const fs::path config = fs::temp_directory_path() / ("tovrin-bench-config-" + std::to_string(getpid()));
    fs::create_directories(config);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string out = (config / "numbers").string();
    std::vector<std::string> words = {self, "--run", what, map, config.string(), out};
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<std::string> settings;
    for (char** e = environ; *e; ++e)
        if (!platform || std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0)
            settings.emplace_back(*e);
    if (platform)
        settings.push_back(std::string("QT_QPA_PLATFORM=") + platform);
    std::vector<char*> env;
    for (std::string& e : settings)
        env.push_back(e.data());
    env.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), env.data()) != 0)
        std::abort();
    int status = 0;
    waitpid(pid, &status, 0);
    std::vector<double> numbers;
    std::ifstream in(out);
    for (double v; in >> v;)
        numbers.push_back(v);
    fs::remove_all(config);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || numbers.size() < 2) {
        std::fprintf(stderr, "the measurement \"%s\" on %s failed\n", what, map.c_str());
        std::abort();
    }
    return numbers;
}

// The reference of the search: the search form's statement, translated as
// the database classes translate it (the engine's LIKE and its order of
// text), run by SQLite on a connection of the database classes, with every
// row's four fields read as SQLite hands them.
double ReadRowsWithSqlite(const std::string& map, long& rows)
{
    const std::string db = (fs::path(map).replace_extension(".db")).string();
    const Clock::time_point start = Clock::now();
    std::shared_ptr<SqliteConnection> connection = SqliteConnection::Acquire(db);
    const JetQuery query = TranslateJetQuery(
        connection->Handle(),
        "SELECT [VemOra_GraphicID], [Key], [Name], [District] FROM [Streets] WHERE [Key] LIKE ? ORDER BY [Name]",
        {StoredFromParameter(COleVariant("***"))});
    std::string columns;
    for (int field : query.fields)
        columns += (columns.empty() ? "" : ", ") + QuoteIdentifier(query.table.Columns()[field].name);
    const std::string sql = "SELECT " + columns + " FROM " + query.table.QuotedName() + " WHERE " + query.where +
                            " ORDER BY " + query.orderBy + ", " + query.table.RowId();
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(connection->Handle(), sql.c_str(), -1, &raw, nullptr);
    const std::string key = ToSqlText(query.parameters.at(0).bytes);
    sqlite3_bind_text(raw, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    rows = 0;
    std::size_t bytes = 0;
    while (sqlite3_step(raw) == SQLITE_ROW) {
        for (int i = 0; i < 4; ++i)
            if (const unsigned char* text = sqlite3_column_text(raw, i))
                bytes += std::strlen(reinterpret_cast<const char*>(text));
        ++rows;
    }
    sqlite3_finalize(raw);
    benchmark::DoNotOptimize(bytes);
    return Seconds(start);
}

struct BenchMap {
    const char* name;
    int side;
};

const BenchMap kMaps[] = {{"grid49k", 157}, {"grid200k", 317}, {"grid500k", 500},
                          {"grid1m", 707},   {"gothenburg", 0}, {"hanoi", 0}};
constexpr int kHanoi = 5;

void BM_StartUp(benchmark::State& state)
{
    const BenchMap& m = kMaps[state.range(0)];
    const std::string map = CachedMap(m.name, m.side);
    state.SetLabel(m.name);
    double program = 0, reference = 0, peak = 0, opened = 0;
    for (auto _ : state) {
        std::vector<double> open = Measure("open", map);
        std::vector<double> start = Measure("startup", map);
        reference += open[0];
        opened += open[1];
        program += start[0];
        peak += start[1];
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ratio"] = program / reference;
    state.counters["startup_ms"] = program * 1000.0 / n;
    state.counters["open_ms"] = reference * 1000.0 / n;
    state.counters["memory_ratio"] = peak / opened;
    state.counters["peak_MB"] = peak / 1024.0 / n;
    state.counters["open_MB"] = opened / 1024.0 / n;
}

void BM_SearchAll(benchmark::State& state)
{
    const BenchMap& m = kMaps[state.range(0)];
    const std::string map = CachedMap(m.name, m.side);
    state.SetLabel(m.name);
    double program = 0, reference = 0;
    long rows = 0, listed = 0;
    for (auto _ : state) {
        std::vector<double> search = Measure("search", map);
        program += search[0];
        listed = static_cast<long>(search[1]);
        reference += ReadRowsWithSqlite(map, rows);
    }
    if (listed != rows)
        state.SkipWithError("the list does not hold every row");
    const double n = static_cast<double>(state.iterations());
    state.counters["ratio"] = program / reference;
    state.counters["search_ms"] = program * 1000.0 / n;
    state.counters["sqlite_ms"] = reference * 1000.0 / n;
    state.counters["rows"] = static_cast<double>(rows);
}

// The processor time per second of waiting of an idle measurement and of
// its reference, taken in turn for every iteration.
struct IdleRates {
    double measured = 0, reference = 0;
};
IdleRates MeasureIdle(benchmark::State& state, const char* what, const std::string& map, const char* referenceWhat,
                      const std::string& reference)
{
    double cpu = 0, waited = 0, referenceCpu = 0, referenceWaited = 0;
    for (auto _ : state) {
        std::vector<double> idle = Measure(what, map);
        std::vector<double> base = Measure(referenceWhat, reference);
        cpu += idle[0];
        waited += idle[1];
        referenceCpu += base[0];
        referenceWaited += base[1];
    }
    return {cpu / waited, referenceCpu / referenceWaited};
}

void ReportIdle(benchmark::State& state, const IdleRates& rates, const char* referenceCounter)
{
    state.counters["cpu_ms_per_s"] = rates.measured * 1000.0;
    state.counters[referenceCounter] = rates.reference * 1000.0;
    state.counters["ratio"] = rates.reference > 0 ? rates.measured / rates.reference : 0.0;
}

void BM_IdleCpu(benchmark::State& state)
{
    const BenchMap& m = kMaps[state.range(0)];
    const std::string map = CachedMap(m.name, m.side);
    const std::string reference = CachedMap(kMaps[kHanoi].name, kMaps[kHanoi].side);
    state.SetLabel(m.name);
    ReportIdle(state, MeasureIdle(state, "idle", map, "idle", reference), "reference_ms_per_s");
}

// The idle program with the quick view closed, against the same map with
// the quick view shown.
void BM_IdleCpuQuickViewClosed(benchmark::State& state)
{
    const BenchMap& m = kMaps[state.range(0)];
    const std::string map = CachedMap(m.name, m.side);
    state.SetLabel(m.name);
    ReportIdle(state, MeasureIdle(state, "idle-closed", map, "idle", map), "shown_ms_per_s");
}

void BM_ListingOnScreen(benchmark::State& state)
{
    const BenchMap& m = kMaps[state.range(0)];
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no X display");
        return;
    }
    const std::string map = CachedMap(m.name, m.side);
    state.SetLabel(m.name);
    double onScreen = 0, offscreen = 0;
    for (auto _ : state) {
        onScreen += Measure("search", map, "xcb")[0];
        offscreen += Measure("search", map, "offscreen")[0];
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ratio"] = onScreen / offscreen;
    state.counters["screen_ms"] = onScreen * 1000.0 / n;
    state.counters["offscreen_ms"] = offscreen * 1000.0 / n;
}

void BM_FirstPaint(benchmark::State& state)
{
    const BenchMap& m = kMaps[state.range(0)];
    const std::string map = CachedMap(m.name, m.side);
    state.SetLabel(m.name);
    std::vector<double> indexed, unindexed;
    for (auto _ : state) {
        indexed.push_back(Measure("startup", map)[0]);
        unindexed.push_back(Measure("startup-unindexed", map)[0]);
    }
    state.counters["ratio"] = Median(indexed) / Median(unindexed);
    state.counters["startup_ms"] = Median(indexed) * 1000.0;
    state.counters["unindexed_ms"] = Median(unindexed) * 1000.0;
}

void BM_ZoomedWindow(benchmark::State& state)
{
    const std::string large = CachedMap(kMaps[3].name, kMaps[3].side);
    const std::string small = CachedMap(kMaps[0].name, kMaps[0].side);
    double largeRedraw = 0, smallRedraw = 0, largeZooms = 0, smallZooms = 0;
    for (auto _ : state) {
        const std::vector<double> l = Measure("zoomed", large), s = Measure("zoomed", small);
        largeRedraw += l[0];
        largeZooms += l[1];
        smallRedraw += s[0];
        smallZooms += s[1];
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ratio"] = largeRedraw / smallRedraw;
    state.counters["zoom_ratio"] = largeZooms / smallZooms;
    state.counters["large_ms"] = largeRedraw * 1000.0 / n;
    state.counters["small_ms"] = smallRedraw * 1000.0 / n;
    state.counters["large_zooms_ms"] = largeZooms * 1000.0 / n;
    state.counters["small_zooms_ms"] = smallZooms * 1000.0 / n;
}

BENCHMARK(BM_StartUp)->DenseRange(0, 5)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchAll)->DenseRange(0, 5)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleCpu)->DenseRange(0, 4)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleCpuQuickViewClosed)->Arg(3)->Arg(kHanoi)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListingOnScreen)->DenseRange(0, 4)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPaint)->DenseRange(2, 3)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomedWindow)->Iterations(3)->Unit(benchmark::kMillisecond);

// "--make-map NAME": the map of the cache of that name made when it is not
// there (or older than this program), its map-list file printed; other
// benchmarks take their large maps from here.
int MakeMap(const char* name)
{
    for (const BenchMap& m : kMaps)
        if (std::strcmp(m.name, name) == 0) {
            std::printf("%s\n", CachedMap(m.name, m.side).c_str());
            std::fflush(stdout);
            std::_Exit(0);
        }
    return 2;
}

// "--run WHAT MAP CONFIG OUT": one measurement in this process, its numbers
// written to OUT. The settings come from an empty configuration folder, so
// the program starts with its defaults and the folders beside it. Any other
// command line runs the benchmarks.
int RunMeasurement(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--make-map") == 0)
        return MakeMap(argv[2]);
    if (argc < 2 || std::strcmp(argv[1], "--run") != 0)
        return -1;
    if (argc != 6)
        return 2;
    const std::string what = argv[2], map = argv[3];
    SetConfigFolder(argv[4]);
    if (!std::freopen(argv[5], "w", stdout))
        return 1;
    if (what == "open")
        RunOpen(map);
    else if (what == "startup")
        RunStartUp(map);
    else if (what == "startup-unindexed") {
        CEditLayerDoc::UseSpatialIndex(false);
        RunStartUp(map);
    } else if (what == "zoomed")
        RunZoomed(map);
    else if (what == "search")
        RunSearch(map);
    else if (what == "idle")
        RunIdle(map, false);
    else if (what == "idle-closed")
        RunIdle(map, true);
    else
        return 2;
    std::fflush(stdout);
    // The program is left as it stands: closing it would write the map's files.
    std::_Exit(0);
}

const bool g_measurementStart = (SetBenchStart(&RunMeasurement), true);

} // namespace
