// The picture path beside the one before it (QPainter for thick lines and polygons, every shape
// drawn where it lies), in one run: pictures of big vines in view and bend drags, with ratios.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "alteLeinwand.h"
#include "app/fensterZustand.h"
#include "fenster/tform1.h"
#include "qt/qtLeinwand.h"

using namespace taille;

namespace {

constexpr int clientBreite = 697; // paint box 602 x 450
constexpr int clientHoehe = 466;

// Sets up the state at the benchmark's client size and paints once before growing. Callers pass 12
// steps for each year, so year 5 is 60 calls of wachsenSchritt.
std::unique_ptr<fensterZustand> wachsenLassen(int schritte)
{
    auto f = std::make_unique<fensterZustand>();
    f->formCreate(clientBreite, clientHoehe);
    f->paintBox1Paint();
    for (int s = 0; s < schritte; ++s)
        f->wachsenSchritt();
    return f;
}

// The count includes the branch itself: a branch without shoots gives 1, which triebSuchen relies
// on.
long long teilbaum(const zweig& z)
{
    return z.zweigAnzahl();
}

// Removes whole shoots, first met first, while the vine keeps at least ziel branches: the vine
// of a user who cut away whole canes and shoots.
void auslichten(rebe& r, zweig& z, long long& anzahl, long long ziel)
{
    // Taken by reference, since triebEntfernen is handed the vine's own slot and not a copy of it.
    for (auto& trieb : z.triebe) {
        if (!trieb)
            continue;
        const long long n = teilbaum(*trieb);
        // With anzahl 10,500 and ziel 10,000, a shoot of 400 branches goes and leaves 10,100. A
        // next one of 300 would leave 9,800, so it stays and the search goes on inside it for
        // smaller pieces.
        if (anzahl - n >= ziel) {
            r.triebEntfernen(trieb);
            anzahl -= n;
        } else {
            // The count is passed by reference, so what is cut deeper down already counts when the
            // next sibling is weighed.
            auslichten(r, *trieb, anzahl, ziel);
        }
    }
}

// Unpruned vines of year 5 and 6 just after their bud break; key 0 the vine of year 5 thinned
// out to 10,000 branches.
fensterZustand& vigne(int jahr)
{
    // Each vine is grown on first request and kept until the program ends, because the same one
    // serves many benchmarks and a benchmark function can be called several times. Callers that
    // change the view or bend something work on a copy, or later measurements would start from a
    // different vine.
    static std::map<int, std::unique_ptr<fensterZustand>> vorrat;
    auto& f = vorrat[jahr];
    if (!f) {
        if (jahr == 0) {
            f = wachsenLassen(12 * 5);
            long long anzahl = f->rebe.stock->zweigAnzahl();
            auslichten(f->rebe, *f->rebe.stock, anzahl, 10000);
            f->bildZeichnen();
        } else {
            f = wachsenLassen(12 * jahr);
        }
    }
    return *f;
}

// Widens the bounds it is given and never resets them, so the caller has to start with the minima
// far above and the maxima far below any node.
void knotenKasten(const zweig& z, double& minX, double& maxX, double& minY, double& maxY)
{
    for (int i = 0; i < std::min(z.laenge, knotenFelder); ++i) {
        minX = std::min(minX, z.knotenX[i]);
        maxX = std::max(maxX, z.knotenX[i]);
        minY = std::min(minY, z.knotenY[i]);
        maxY = std::max(maxY, z.knotenY[i]);
    }
    // A shoot counts only if its eye sits on a node below laenge; triebSuchen walks the tree by
    // the same rule.
    for (int i = 0; i < z.augenFelder; ++i)
        if (z.triebe[i] && z.augenKnoten[i] < z.laenge)
            knotenKasten(*z.triebe[i], minX, maxX, minY, maxY);
}

// The view of the targets: two presses of "-", then the arrows pressed until the middle of the
// vine's nodes lies in the middle of the paint box. Returns what was pressed, for the report.
std::string imBlick(fensterZustand& f)
{
    f.kleinClick();
    f.kleinClick();
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    knotenKasten(*f.rebe.stock, minX, maxX, minY, maxY);
    // Converted after the two zoom presses, so the distance to the middle is measured at the scale
    // the picture will have.
    const double mx = f.bildschirmX((minX + maxX) / 2);
    const double my = f.bildschirmY((minY + maxY) / 2);
    // One arrow press is counted as 10 pixels. In a paint box 602 wide, a middle at x = 401 gives
    // (301 - 401) / 10 = -10, so ten presses of rechtsClick; a positive result goes to linksClick.
    // Rounding leaves the middle up to 5 pixels off.
    const auto quer = std::lround((f.paintBoxBreite() / 2.0 - mx) / 10);
    const auto hoch = std::lround((f.paintBoxHoehe() / 2.0 - my) / 10);
    for (long k = 0; k < std::labs(quer); ++k)
        quer > 0 ? f.linksClick() : f.rechtsClick();
    for (long k = 0; k < std::labs(hoch); ++k)
        hoch > 0 ? f.hochClick() : f.runterClick();
    return "2x \"-\", " + std::to_string(std::labs(quer)) + (quer > 0 ? "x left, " : "x right, ") +
           std::to_string(std::labs(hoch)) + (hoch > 0 ? "x up" : "x down");
}

// A state of its own with a copy of the vine, in the view asked for.
std::unique_ptr<fensterZustand> kopie(fensterZustand& quelle, bool blick)
{
    // The clone takes the zooming, panning and bending, so the vine held by vigne keeps its
    // start-up view and shape.
    auto f = quelle.klonen();
    f->bildZeichnen();
    if (blick)
        imBlick(*f);
    return f;
}

enum class pfad { alt, neu };

// Times whole pictures of an unchanging vine. Cloning, the first picture and the choice of view
// happen before the loop and stay out of the time.
void bildMessen(benchmark::State& state, int jahr, bool blick, pfad p)
{
    auto f = kopie(vigne(jahr), blick);
    alteLeinwand alt;
    qtLeinwand neu;
    if (p == pfad::alt)
        f->setzeLeinwand(&alt);
    else
        f->setzeLeinwand(&neu);
    for (auto _ : state)
        f->bildZeichnen();
    // Only the new canvas counts its shapes, so the old path reports no such figure.
    if (p == pfad::neu)
        state.counters["formen"] = static_cast<double>(neu.formAnzahl());
    state.counters["zweige"] = static_cast<double>(f->rebe.stock->zweigAnzahl());
    // The canvases are declared after f and are destroyed before it, so the state must let go of
    // them here or it would be left with a pointer to a dead canvas.
    f->setzeLeinwand(nullptr);
}

// The branch a bend drag takes hold of: the stock, a cane near it or a young shoot in view.
enum class griff { stock, rute, trieb };

// Takes the first shoot longer than 6 and falls back to the stock itself, so the result is never
// null. It points into the vine and does not own the branch.
const zweig* rute(const zweig& stock)
{
    for (const auto& t : stock.triebe)
        if (t && t->laenge > 6)
            return t.get();
    return &stock;
}

// The young shoot without shoots of its own whose tip lies nearest the middle of the paint box.
void triebSuchen(const fensterZustand& f, const zweig& z, const zweig*& bester, double& abstand)
{
    // All four conditions must hold; a zweigAnzahl of 1 means the branch carries nothing further.
    if (z.generation >= 2 && z.laenge >= 3 && z.alter < 12 && z.zweigAnzahl() == 1) {
        const int j = z.laenge - 1;
        const double dx = f.bildschirmX(z.knotenX[j]) - f.paintBoxBreite() / 2.0;
        const double dy = f.bildschirmY(z.knotenY[j]) - f.paintBoxHoehe() / 2.0;
        // Strictly nearer, so of two tips at equal distance the first one met stays. The distance
        // is kept squared, as only comparisons need it.
        if (dx * dx + dy * dy < abstand) {
            abstand = dx * dx + dy * dy;
            bester = &z;
        }
    }
    for (int i = 0; i < z.augenFelder; ++i)
        if (z.triebe[i] && z.augenKnoten[i] < z.laenge)
            triebSuchen(f, *z.triebe[i], bester, abstand);
}

// Gives the screen position of the node to press on, so it must be called once the view is final.
// The stock is held at node 3 and the cane at node 4, or at the tip if shorter: a stock of laenge
// 3 is held at node 2.
punkt griffPunkt(fensterZustand& f, griff g)
{
    const zweig* z = f.rebe.stock.get();
    int j = std::min(3, z->laenge - 1);
    if (g == griff::rute) {
        z = rute(*f.rebe.stock);
        j = std::min(4, z->laenge - 1);
    } else if (g == griff::trieb) {
        // If no young shoot qualifies, z still points to the stock and its tip is used.
        double abstand = 1e300;
        triebSuchen(f, *f.rebe.stock, z, abstand);
        j = z->laenge - 1;
    }
    return {f.bildschirmX(z->knotenX[j]), f.bildschirmY(z->knotenY[j])};
}

// Times only the moves of one long drag: the press comes before the loop and the release after it.
// Each move includes whatever the state does in answer to it, on the canvas chosen by p.
void biegenMessen(benchmark::State& state, int jahr, griff g, pfad p)
{
    auto f = kopie(vigne(jahr), true);
    alteLeinwand alt;
    qtLeinwand neu;
    if (p == pfad::alt)
        f->setzeLeinwand(&alt);
    else
        f->setzeLeinwand(&neu);
    const punkt druck = griffPunkt(*f, g);
    f->biegenClick();
    f->paintBox1MouseDown(druck.x, druck.y);
    int dx = 0;
    for (auto _ : state) {
        // Swings between 15 and 0, so each move differs from the one before and the branch stays
        // near its start however many iterations run.
        dx = dx == 0 ? 15 : 0;
        f->paintBox1MouseMove(druck.x + dx, druck.y - 5);
    }
    f->paintBox1MouseUp(druck.x + dx, druck.y - 5);
    state.counters["teilbaum"] = static_cast<double>(f->rebe.aktiv->zweigAnzahl());
    state.counters["zweige"] = static_cast<double>(f->rebe.stock->zweigAnzahl());
    f->setzeLeinwand(nullptr);
}

// Qt expects a move to name no button of its own and to give the held ones in tasten. sendEvent
// delivers at once, so the handler has finished on return and the event can live on the stack.
void maus(QWidget* w, QEvent::Type art, int x, int y, Qt::MouseButtons tasten)
{
    const QPointF ort(x, y);
    QMouseEvent e(art, ort, w->mapToGlobal(ort),
                  art == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, tasten, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The same drag in the main window: each move, its picture and the paint box on the screen.
void fensterBiegenMessen(benchmark::State& state, int jahr, griff g)
{
    auto& quelle = vigne(jahr);
    TForm1 fenster;
    fenster.show();
    QApplication::processEvents();
    fensterZustand& z = fenster.zustand();
    // The paint box of the benchmark's pictures: a window system without frames gives more.
    z.formCreate(clientBreite, clientHoehe);
    // The window gets a copy of the stored vine, so it need not be grown again and the drag leaves
    // the stored one as it was.
    z.rebe = quelle.rebe;
    z.bildZeichnen();
    imBlick(z);
    const punkt druck = griffPunkt(z, g);
    QWidget* paintBox = fenster.findChild<QWidget*>("PaintBox1");
    fenster.findChild<QPushButton*>("biegen")->click();
    maus(paintBox, QEvent::MouseButtonPress, druck.x, druck.y, Qt::LeftButton);
    QApplication::processEvents();
    int dx = 0;
    for (auto _ : state) {
        dx = dx == 0 ? 15 : 0;
        maus(paintBox, QEvent::MouseMove, druck.x + dx, druck.y - 5, Qt::LeftButton);
        // Repaints asked for by the move are still waiting in the event queue; running them here
        // brings them into the measured time.
        QApplication::processEvents();
    }
    maus(paintBox, QEvent::MouseButtonRelease, druck.x + dx, druck.y - 5, Qt::NoButton);
    QApplication::processEvents();
    state.counters["teilbaum"] = static_cast<double>(z.rebe.aktiv->zweigAnzahl());
}

struct ziel {
    std::string name, alt, neu;
    double faktor;  // at least this many times faster, or 0
    double hoechst; // at most this many ms for the new path, or 0
};

// Filled by anmelden in the order of registration, which is also the order of the final table.
std::vector<ziel> ziele;

// Registers a pair of benchmarks for one target and notes the names under which their times are
// looked up later. The functions are captured by value because they run long after this call has
// returned. With auchFenster set, fenster must hold a function, as calling an empty one throws.
void anmelden(const std::string& name, std::function<void(benchmark::State&, pfad)> f,
              double faktor, double hoechst, bool auchFenster = false,
              std::function<void(benchmark::State&)> fenster = {})
{
    const std::string alt = name + " old", neu = name + " new";
    benchmark::RegisterBenchmark(alt.c_str(), [f](benchmark::State& s) {
        f(s, pfad::alt);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(neu.c_str(), [f](benchmark::State& s) {
        f(s, pfad::neu);
    })->Unit(benchmark::kMillisecond);
    ziele.push_back({name, alt, neu, faktor, hoechst});
    if (auchFenster) {
        const std::string w = name + " window";
        benchmark::RegisterBenchmark(w.c_str(), fenster)->Unit(benchmark::kMillisecond);
        // The window has no old counterpart: the empty name gives an old time of 0, and only the
        // limit in ms applies.
        ziele.push_back({name + " (window)", "", w, 0, hoechst});
    }
}

// Prints the usual console output and also keeps the fastest time of each benchmark for the table
// in main. With repetitions of 14.2, 13.8 and 15.0 ms it holds 13.8.
class tafelReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& r : runs) {
            // Means, medians and other aggregates are left out, as are failed runs, so only
            // measured times compete for the minimum.
            if (r.run_type != Run::RT_Iteration || r.error_occurred)
                continue;
            const auto [eintrag, neu] =
                zeiten.try_emplace(r.run_name.function_name, r.GetAdjustedRealTime());
            if (!neu)
                eintrag->second = std::min(eintrag->second, r.GetAdjustedRealTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> zeiten;
};

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before QApplication is built, which picks its platform then. A value from the
    // environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication anwendung(argc, argv);
    benchmark::Initialize(&argc, argv);

    anmelden(
        "picture y5 in view", [](auto& s, pfad p) { bildMessen(s, 5, true, p); }, 20, 0);
    anmelden(
        "picture y6 in view", [](auto& s, pfad p) { bildMessen(s, 6, true, p); }, 10, 0);
    anmelden(
        "picture y6 start-up", [](auto& s, pfad p) { bildMessen(s, 6, false, p); }, 3, 0);
    // Both limits are 0, so this row shows its times without a verdict.
    anmelden(
        "picture pruned 10k", [](auto& s, pfad p) { bildMessen(s, 0, true, p); }, 0, 0);
    anmelden(
        "bend y5 shoot", [](auto& s, pfad p) { biegenMessen(s, 5, griff::trieb, p); }, 0, 16, true,
        [](auto& s) { fensterBiegenMessen(s, 5, griff::trieb); });
    anmelden(
        "bend y6 shoot", [](auto& s, pfad p) { biegenMessen(s, 6, griff::trieb, p); }, 0, 16, true,
        [](auto& s) { fensterBiegenMessen(s, 6, griff::trieb); });
    anmelden(
        "bend y5 cane", [](auto& s, pfad p) { biegenMessen(s, 5, griff::rute, p); }, 0, 50, true,
        [](auto& s) { fensterBiegenMessen(s, 5, griff::rute); });
    anmelden(
        "bend pruned stock", [](auto& s, pfad p) { biegenMessen(s, 0, griff::stock, p); }, 0,
        1000.0 / 60, true, [](auto& s) { fensterBiegenMessen(s, 0, griff::stock); });
    anmelden(
        "bend pruned shoot", [](auto& s, pfad p) { biegenMessen(s, 0, griff::trieb, p); }, 0,
        1000.0 / 60, true, [](auto& s) { fensterBiegenMessen(s, 0, griff::trieb); });

    tafelReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nview \"in view\": %s (year 5)\n", imBlick(*kopie(vigne(5), false)).c_str());
    std::printf("%-26s %9s %9s %7s  %s\n", "target", "old ms", "new ms", "x", "wanted");
    for (const ziel& z : ziele) {
        const auto zeit = [&](const std::string& n) {
            const auto it = reporter.zeiten.find(n);
            // A benchmark that was filtered out on the command line has no entry and counts as 0
            // ms. Its row then reads MISSED if a limit is set, since the check asks for n > 0.
            return it == reporter.zeiten.end() ? 0.0 : it->second;
        };
        const double a = z.alt.empty() ? 0.0 : zeit(z.alt);
        const double n = zeit(z.neu);
        std::string gewollt;
        if (z.faktor > 0)
            gewollt = ">= " + std::to_string(static_cast<int>(z.faktor)) + "x";
        // Rounded up for the text only: 1000.0 / 60 is shown as 17 ms, while the check compares
        // with 16.67.
        if (z.hoechst > 0)
            gewollt = "<= " + std::to_string(static_cast<int>(std::ceil(z.hoechst))) + " ms";
        // A limit of 0 counts as met. For a factor of 20, old 90 ms and new 4 ms give 22.5 and
        // pass; old 90 and new 5 give 18 and miss.
        const bool erreicht = (z.faktor <= 0 || (n > 0 && a / n >= z.faktor)) &&
                              (z.hoechst <= 0 || (n > 0 && n <= z.hoechst));
        std::printf("%-26s %9.2f %9.2f %7.1f  %s%s\n", z.name.c_str(), a, n, n > 0 ? a / n : 0.0,
                    gewollt.c_str(), gewollt.empty() ? "" : (erreicht ? " met" : " MISSED"));
    }
    benchmark::Shutdown();
    return 0;
}
