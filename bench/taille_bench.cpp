// Measures each costly operation on unpruned vines of three to six years beside the raw cost of
// the same work, and prints the ratios.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/fensterZustand.h"
#include "fenster/tform1.h"
#include "model/zweigSpeicher.h"
#include "qt/qtLeinwand.h"

using namespace taille;

namespace {

// A control of the window, by its name.
template <typename T> T* teil(const QObject& fenster, const char* name)
{
    return fenster.findChild<T*>(QLatin1String(name));
}

// Steps and new branches are timed by hand: their copies are made and freed outside the time.
using uhr = std::chrono::steady_clock;

constexpr int clientBreite = 697; // paint box 602 x 450
constexpr int clientHoehe = 466;

long residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long gesamt = 0, resident = 0;
    statm >> gesamt >> resident;
    return resident * sysconf(_SC_PAGE_SIZE);
}

struct gewachseneVigne {
    std::unique_ptr<fensterZustand> f;
    long long zweige = 0;
};

std::unique_ptr<fensterZustand> wachsenLassen(int schritte)
{
    auto f = std::make_unique<fensterZustand>();
    f->formCreate(clientBreite, clientHoehe);
    f->paintBox1Paint();
    for (int s = 0; s < schritte; ++s)
        f->wachsenSchritt();
    return f;
}

// Vines grown from start, 12 steps a year and some more, kept for all benchmarks. The vine of a
// year has just had its bud break: it starts the summer, and the spring step leads to it.
gewachseneVigne& vigne(int jahr, int extraSchritte = 0)
{
    static std::map<std::pair<int, int>, gewachseneVigne> vorrat;
    auto& v = vorrat[{jahr, extraSchritte}];
    if (!v.f) {
        v.f = wachsenLassen(12 * jahr + extraSchritte);
        v.zweige = v.f->rebe.stock->zweigAnzahl();
    }
    return v;
}

// Resident memory that growing a vine of this year adds, per branch. Measured in a child of the
// still untouched process, so that no memory freed by other benchmarks is handed out again.
double speicherJeZweig(int jahr)
{
    int rohr[2];
    if (pipe(rohr) != 0)
        return 0;
    const pid_t kind = fork();
    if (kind == 0) {
        const long vorher = residentBytes();
        const auto f = wachsenLassen(12 * jahr);
        const double wert = static_cast<double>(residentBytes() - vorher) /
                            static_cast<double>(f->rebe.stock->zweigAnzahl());
        const ssize_t geschrieben = write(rohr[1], &wert, sizeof wert);
        _exit(geschrieben == sizeof wert ? 0 : 1);
    }
    close(rohr[1]);
    double wert = 0;
    if (kind < 0 || read(rohr[0], &wert, sizeof wert) != sizeof wert)
        wert = 0;
    close(rohr[0]);
    if (kind > 0)
        waitpid(kind, nullptr, 0);
    return wert;
}

// How the system hands out memory the process never had. A machine of its own keeps its free
// memory at hand; a virtual machine that reports freed memory to its host (as the one these
// figures were taken on does) has it fetched anew after a pause, huge pages slowly.
enum class speicherLage { bereit, nachPause };

// The memory of a year-6 bud break with room to spare, faulted in as huge pages and freed, so
// that the next blocks find free huge pages the kernel need only clear.
void speicherBereitlegen()
{
    constexpr std::size_t n = std::size_t{640} << 20;
    void* p = mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return;
    madvise(p, n, MADV_HUGEPAGE);
    madvise(p, n, MADV_POPULATE_WRITE);
    munmap(p, n);
}

// The first bud break of a vine of this year in a fresh child of the still untouched process,
// with branch blocks of the given origin: every new branch lands in memory the process never
// had. Gives the step's time in ms, or 0.
double ersterAustrieb(int jahr, blockHerkunft herkunft, speicherLage lage)
{
    // Freed memory is reported to the host after about two seconds.
    if (lage == speicherLage::nachPause)
        sleep(3);
    int rohr[2];
    if (pipe(rohr) != 0)
        return 0;
    const pid_t kind = fork();
    if (kind == 0) {
        double wert = 0;
        if (blockHerkunftWaehlen(herkunft)) {
            if (lage == speicherLage::bereit)
                speicherBereitlegen();
            const auto f = wachsenLassen(12 * jahr - 1);
            const auto beginn = uhr::now();
            f->wachsenSchritt();
            wert = std::chrono::duration<double, std::milli>(uhr::now() - beginn).count();
        }
        const ssize_t geschrieben = write(rohr[1], &wert, sizeof wert);
        _exit(geschrieben == sizeof wert ? 0 : 1);
    }
    close(rohr[1]);
    double wert = 0;
    if (kind < 0 || read(rohr[0], &wert, sizeof wert) != sizeof wert)
        wert = 0;
    close(rohr[0]);
    if (kind > 0)
        waitpid(kind, nullptr, 0);
    return wert;
}

struct zeitReihe {
    std::vector<double> ms;

    double median() const { return ms.empty() ? 0.0 : ms[ms.size() / 2]; }
};

struct austriebZeiten {
    zeitReihe allgemein, seiten;
};

// Both origins in turn, so that other work on the machine falls on both alike.
austriebZeiten ersterAustriebBeide(int jahr, speicherLage lage, int runden)
{
    austriebZeiten z;
    for (int k = 0; k < runden; ++k) {
        z.allgemein.ms.push_back(ersterAustrieb(jahr, blockHerkunft::allgemein, lage));
        z.seiten.ms.push_back(ersterAustrieb(jahr, blockHerkunft::seiten, lage));
    }
    std::sort(z.allgemein.ms.begin(), z.allgemein.ms.end());
    std::sort(z.seiten.ms.begin(), z.seiten.ms.end());
    return z;
}

// A copy of a grown vine in a state of its own, laid out as the original.
std::unique_ptr<fensterZustand> kopie(fensterZustand& quelle)
{
    auto f = std::make_unique<fensterZustand>();
    f->formCreate(clientBreite, clientHoehe);
    quelle.rebe.stock->kopieren(f->rebe.zufallsFolge, f->rebe.stock);
    f->rebe.aktiv = f->rebe.treffer = f->rebe.stock.get();
    f->rebe.monat = quelle.rebe.monat;
    f->rebe.zufallsFolge = quelle.rebe.zufallsFolge;
    f->bildZeichnen();
    return f;
}

// The picture's operations, kept to be drawn straight with QPainter.
struct operation {
    enum art { fuellen, linie, rechteck, ellipse, polygon } typ;
    int a, b, c, d;
    int stiftFarbe, stiftBreite, pinselFarbe;
    bool pinselKlar;
    int ersterPunkt, punktAnzahl;
};

class sammelLeinwand final : public leinwand {
public:
    void fuellen(int l, int t, int r, int b) override { merken(operation::fuellen, l, t, r, b); }
    void linie(int x1, int y1, int x2, int y2) override
    {
        merken(operation::linie, x1, y1, x2, y2);
    }
    void rechteck(int l, int t, int r, int b) override { merken(operation::rechteck, l, t, r, b); }
    void ellipse(int l, int t, int r, int b) override { merken(operation::ellipse, l, t, r, b); }
    void polygon(const punkt* p, int n) override
    {
        merken(operation::polygon, 0, 0, 0, 0);
        ops.back().ersterPunkt = static_cast<int>(punkte.size());
        ops.back().punktAnzahl = n;
        for (int k = 0; k < n; ++k)
            punkte.emplace_back(p[k].x, p[k].y);
    }

    std::vector<operation> ops;
    std::vector<QPoint> punkte;

private:
    void merken(operation::art typ, int a, int b, int c, int d)
    {
        ops.push_back({typ, a, b, c, d, stiftFarbe, stiftBreite, pinselFarbe, pinselKlar, 0, 0});
    }
};

QColor farbe(int wert)
{
    return QColor(wert & 0xFF, (wert >> 8) & 0xFF, (wert >> 16) & 0xFF);
}

void straightZeichnen(QImage& bild, const sammelLeinwand& liste)
{
    QPainter maler(&bild);
    int stiftF = -1, stiftB = -1, pinselF = -1, klar = -1;
    for (const auto& op : liste.ops) {
        if (op.stiftFarbe != stiftF || op.stiftBreite != stiftB) {
            stiftF = op.stiftFarbe;
            stiftB = op.stiftBreite;
            maler.setPen(QPen(farbe(stiftF), stiftB, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        }
        if (op.pinselFarbe != pinselF || int(op.pinselKlar) != klar) {
            pinselF = op.pinselFarbe;
            klar = op.pinselKlar;
            maler.setBrush(klar ? QBrush() : QBrush(farbe(pinselF)));
        }
        switch (op.typ) {
        case operation::fuellen:
            maler.fillRect(QRect(op.a, op.b, op.c - op.a, op.d - op.b), farbe(op.pinselFarbe));
            break;
        case operation::linie:
            maler.drawLine(op.a, op.b, op.c, op.d);
            break;
        case operation::rechteck:
            maler.drawRect(op.a, op.b, op.c - op.a - 1, op.d - op.b - 1);
            break;
        case operation::ellipse:
            maler.drawEllipse(QRect(op.a, op.b, op.c - op.a - 1, op.d - op.b - 1));
            break;
        case operation::polygon:
            maler.drawPolygon(liste.punkte.data() + op.ersterPunkt, op.punktAnzahl);
            break;
        }
    }
}

void formenUndLegen(zweig& z, double richtung, double x, double y)
{
    z.formen();
    z.knotenLegen(richtung, x, y);
    for (int i = 0; i < z.augenFelder; ++i)
        if (z.triebe[i] && z.augenKnoten[i] < z.laenge)
            formenUndLegen(*z.triebe[i], richtung + z.knotenWinkel[z.augenKnoten[i]] + pi,
                           z.knotenX[z.augenKnoten[i]], z.knotenY[z.augenKnoten[i]]);
}

void zweigeZaehlen(benchmark::State& state, const gewachseneVigne& v)
{
    state.counters["zweige"] = static_cast<double>(v.zweige);
}

void bild(benchmark::State& state)
{
    auto& v = vigne(static_cast<int>(state.range(0)));
    qtLeinwand lw;
    v.f->setzeLeinwand(&lw);
    for (auto _ : state)
        v.f->bildZeichnen();
    v.f->setzeLeinwand(nullptr);
    zweigeZaehlen(state, v);
}

void bildBasis(benchmark::State& state)
{
    auto& v = vigne(static_cast<int>(state.range(0)));
    sammelLeinwand liste;
    v.f->setzeLeinwand(&liste);
    v.f->bildZeichnen();
    v.f->setzeLeinwand(nullptr);
    QImage bild(v.f->paintBoxBreite(), v.f->paintBoxHoehe(), QImage::Format_RGB32);
    for (auto _ : state)
        straightZeichnen(bild, liste);
    zweigeZaehlen(state, v);
}

// One step from the vine grown jahr years and extra steps, on a copy made for each step.
void schritt(benchmark::State& state, int jahr, int extra)
{
    auto& v = vigne(jahr, extra);
    for (auto _ : state) {
        auto f = kopie(*v.f);
        const auto beginn = uhr::now();
        f->wachsenSchritt();
        state.SetIterationTime(std::chrono::duration<double>(uhr::now() - beginn).count());
    }
    zweigeZaehlen(state, vigne(jahr + (extra == 11 ? 1 : 0), extra == 11 ? 0 : extra + 1));
}

// The first step after the bud break of the year, in month 5.
void schrittSommer(benchmark::State& state)
{
    schritt(state, static_cast<int>(state.range(0)), 0);
}

// The step in month 4 that leads to the vine of the year: its buds break.
void schrittAustrieb(benchmark::State& state)
{
    schritt(state, static_cast<int>(state.range(0)) - 1, 11);
}

// The least a step must do: shape and lay out every branch of the tree it leaves.
void basis(benchmark::State& state, const gewachseneVigne& v)
{
    for (auto _ : state)
        formenUndLegen(*v.f->rebe.stock, 0.0, 295.0, 440.0);
    zweigeZaehlen(state, v);
}

void schrittSommerBasis(benchmark::State& state)
{
    basis(state, vigne(static_cast<int>(state.range(0)), 1));
}

void schrittAustriebBasis(benchmark::State& state)
{
    basis(state, vigne(static_cast<int>(state.range(0))));
}

// The spring step refused at once: what its memory guard costs near the limit, where it counts
// the whole tree. Far from it the guard needs no count.
void austriebAbgelehnt(benchmark::State& state)
{
    auto& v = vigne(static_cast<int>(state.range(0)) - 1, 11);
    const std::uint64_t grenze = v.f->speicherGrenze;
    v.f->speicherGrenze = 0;
    for (auto _ : state)
        if (v.f->wachsenSchritt().empty())
            state.SkipWithError("the step was not refused");
    v.f->speicherGrenze = grenze;
    state.counters["zweige"] = static_cast<double>(v.zweige);
}

// Only the new branches of the spring step, made as it makes them, into memory just freed.
void anlegen(benchmark::State& state)
{
    const int jahr = static_cast<int>(state.range(0));
    const long long neu = vigne(jahr).zweige - vigne(jahr - 1, 11).zweige;
    std::vector<std::unique_ptr<zweig>> zweige;
    zweige.reserve(static_cast<std::size_t>(neu));
    zufall z;
    for (auto _ : state) {
        const auto beginn = uhr::now();
        for (long long k = 0; k < neu; ++k)
            zweige.push_back(zweig::Create(z, 30, 1.5 * pi, 4.0, 0.1, 17, 1.0, false));
        state.SetIterationTime(std::chrono::duration<double>(uhr::now() - beginn).count());
        zweige.clear();
    }
    state.counters["zweige"] = static_cast<double>(neu);
}

void biegen(benchmark::State& state)
{
    auto& v = vigne(static_cast<int>(state.range(0)));
    auto f = kopie(*v.f);
    qtLeinwand lw;
    f->setzeLeinwand(&lw);
    f->biegenClick();
    f->paintBox1MouseDown(300, 300);
    int x = 300;
    for (auto _ : state) {
        x = x == 300 ? 320 : 300;
        f->paintBox1MouseMove(x, 290);
    }
    f->paintBox1MouseUp(x, 290);
    f->setzeLeinwand(nullptr);
    zweigeZaehlen(state, v);
}

void maus(QWidget* w, QEvent::Type art, int x, int y, Qt::MouseButtons tasten)
{
    const QPointF ort(x, y);
    QMouseEvent e(art, ort, w->mapToGlobal(ort),
                  art == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, tasten, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The same bend move in the main window: the move, its picture and the paint box on screen.
void fensterBiegen(benchmark::State& state)
{
    auto& v = vigne(static_cast<int>(state.range(0)));
    TForm1 fenster;
    fenster.show();
    QApplication::processEvents();
    fensterZustand& z = fenster.zustand();
    // The paint box of the benchmark's pictures: a window system without frames gives more.
    z.formCreate(clientBreite, clientHoehe);
    v.f->rebe.stock->kopieren(z.rebe.zufallsFolge, z.rebe.stock);
    z.rebe.aktiv = z.rebe.treffer = z.rebe.stock.get();
    z.rebe.monat = v.f->rebe.monat;
    z.rebe.zufallsFolge = v.f->rebe.zufallsFolge;
    teil<QPushButton>(fenster, "biegen")->click();
    maus(teil<QWidget>(fenster, "PaintBox1"), QEvent::MouseButtonPress, 300, 300, Qt::LeftButton);
    QApplication::processEvents();
    int x = 300;
    for (auto _ : state) {
        x = x == 300 ? 320 : 300;
        maus(teil<QWidget>(fenster, "PaintBox1"), QEvent::MouseMove, x, 290, Qt::LeftButton);
        QApplication::processEvents();
    }
    maus(teil<QWidget>(fenster, "PaintBox1"), QEvent::MouseButtonRelease, x, 290, Qt::NoButton);
    QApplication::processEvents();
    zweigeZaehlen(state, v);
    state.counters["breite"] = teil<QWidget>(fenster, "PaintBox1")->width();
    state.counters["hoehe"] = teil<QWidget>(fenster, "PaintBox1")->height();
}

void kopieren(benchmark::State& state)
{
    auto& v = vigne(static_cast<int>(state.range(0)));
    std::unique_ptr<zweig> ziel;
    zufall z;
    for (auto _ : state)
        v.f->rebe.stock->kopieren(z, ziel);
    zweigeZaehlen(state, v);
}

std::string bankDatei()
{
    return "/tmp/taille-bench-" + std::to_string(getpid()) + ".kav";
}

void speichern(benchmark::State& state)
{
    auto& v = vigne(static_cast<int>(state.range(0)));
    const std::string pfad = bankDatei();
    for (auto _ : state)
        if (!v.f->speichern(pfad).empty())
            state.SkipWithError("save failed");
    std::remove(pfad.c_str());
    zweigeZaehlen(state, v);
}

void laden(benchmark::State& state)
{
    auto& v = vigne(static_cast<int>(state.range(0)));
    const std::string pfad = bankDatei();
    v.f->speichern(pfad);
    fensterZustand f;
    f.formCreate(clientBreite, clientHoehe);
    for (auto _ : state)
        if (!f.laden(pfad).empty())
            state.SkipWithError("open failed");
    std::remove(pfad.c_str());
    zweigeZaehlen(state, v);
}

// Remembers every result, to print each operation beside its baseline at the end. Of repeated
// runs (--benchmark_repetitions) the fastest counts: other work on the machine only adds time.
class tafelReporter : public benchmark::ConsoleReporter {
public:
    tafelReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred)
                continue;
            const std::string name = r.run_name.function_name + "/" + r.run_name.args;
            const auto [eintrag, neu] = zeiten.try_emplace(name, r.GetAdjustedRealTime());
            if (!neu)
                eintrag->second = std::min(eintrag->second, r.GetAdjustedRealTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> zeiten;
};

} // namespace

BENCHMARK(bild)->DenseRange(3, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(bildBasis)->DenseRange(3, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(schrittSommer)->DenseRange(3, 6)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(schrittSommerBasis)->DenseRange(3, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(schrittAustrieb)->DenseRange(3, 6)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(schrittAustriebBasis)->DenseRange(3, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(austriebAbgelehnt)->DenseRange(3, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(anlegen)->DenseRange(3, 6)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(biegen)->DenseRange(3, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(fensterBiegen)->DenseRange(3, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(kopieren)->DenseRange(3, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(speichern)->DenseRange(3, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(laden)->DenseRange(3, 6)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    // TAILLE_BLOECKE=allgemein measures everything with the blocks the branches had before.
    if (qEnvironmentVariable("TAILLE_BLOECKE") == QStringLiteral("allgemein"))
        blockHerkunftWaehlen(blockHerkunft::allgemein);
    double speicher[7] = {};
    for (int jahr = 3; jahr <= 6; ++jahr)
        speicher[jahr] = speicherJeZweig(jahr);
    // Before any vine of the benchmarks exists, so that the children start without blocks.
    const int austriebRunden = qEnvironmentVariableIntValue("TAILLE_AUSTRIEB_RUNDEN") > 0
                                   ? qEnvironmentVariableIntValue("TAILLE_AUSTRIEB_RUNDEN")
                                   : 5;
    austriebZeiten austrieb[7][2];
    for (int jahr = 5; jahr <= 6; ++jahr)
        for (const speicherLage lage : {speicherLage::bereit, speicherLage::nachPause})
            austrieb[jahr][static_cast<int>(lage)] =
                ersterAustriebBeide(jahr, lage, austriebRunden);
    QApplication anwendung(argc, argv);
    tafelReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    auto t = [&](const std::string& name, int jahr) {
        const auto it = reporter.zeiten.find(name + "/" + std::to_string(jahr));
        return it == reporter.zeiten.end() ? 0.0 : it->second;
    };
    auto q = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf("\nEach operation in ms, its ratio to its baseline (x), and year 6 over year 5.\n");
    std::printf("%-5s %8s %7s %5s %7s %5s %7s %5s %7s %7s %5s %7s %7s %7s %7s %6s\n", "year",
                "branches", "picture", "x", "summer", "x", "spring", "x", "create", "-create", "x",
                "bend", "copy", "save", "open", "B/br.");
    for (int jahr = 3; jahr <= 6; ++jahr) {
        const double bild = t("bild", jahr);
        const double sommer = t("schrittSommer", jahr);
        const double fruehling = t("schrittAustrieb", jahr);
        const double neu = t("anlegen", jahr);
        const double basisF = t("schrittAustriebBasis", jahr);
        std::printf("%-5d %8lld %7.2f %5.2f %7.2f %5.2f %7.2f %5.2f %7.2f %7.2f %5.2f %7.2f %7.2f "
                    "%7.2f %7.2f %6.0f\n",
                    jahr, vigne(jahr).zweige, bild, q(bild, t("bildBasis", jahr)), sommer,
                    q(sommer, t("schrittSommerBasis", jahr)), fruehling, q(fruehling, basisF), neu,
                    fruehling - neu, q(fruehling - neu, basisF), t("biegen", jahr),
                    t("kopieren", jahr), t("speichern", jahr), t("laden", jahr), speicher[jahr]);
    }
    const auto r = [&](const std::string& name) { return q(t(name, 6), t(name, 5)); };
    std::printf("%-5s %8.2f %7.2f %5s %7.2f %5s %7.2f %5s %7.2f %7s %5s %7.2f %7.2f %7.2f %7.2f\n",
                "6/5", q(vigne(6).zweige, vigne(5).zweige), r("bild"), "", r("schrittSommer"), "",
                r("schrittAustrieb"), "", r("anlegen"), "", "", r("biegen"), r("kopieren"),
                r("speichern"), r("laden"));
    std::printf("baselines 6/5: picture %.2f, summer layout %.2f, spring layout %.2f\n",
                r("bildBasis"), r("schrittSommerBasis"), r("schrittAustriebBasis"));
    std::printf("bend move in the window (ms):");
    for (int jahr = 3; jahr <= 6; ++jahr)
        std::printf("  year %d %.2f", jahr, t("fensterBiegen", jahr));
    std::printf("\n");
    std::printf("memory per further branch, year 5 to 6: %.0f B\n",
                q(speicher[6] * vigne(6).zweige - speicher[5] * vigne(5).zweige,
                  vigne(6).zweige - vigne(5).zweige));
    std::printf("first bud break in memory the process never had, median (fastest to slowest) of "
                "%d runs in ms:\n1 MiB blocks of the general allocator / blocks of whole pages\n",
                austriebRunden);
    const auto reihe = [](const zeitReihe& zeiten) {
        char text[64];
        std::snprintf(text, sizeof text, "%.1f (%.1f to %.1f)", zeiten.median(),
                      zeiten.ms.empty() ? 0.0 : zeiten.ms.front(),
                      zeiten.ms.empty() ? 0.0 : zeiten.ms.back());
        return std::string(text);
    };
    for (int jahr = 5; jahr <= 6; ++jahr) {
        for (const speicherLage lage : {speicherLage::bereit, speicherLage::nachPause}) {
            const austriebZeiten& z = austrieb[jahr][static_cast<int>(lage)];
            std::printf("  year %d, %-22s %s / %s = %.2f x\n", jahr,
                        lage == speicherLage::bereit ? "free memory at hand:"
                                                     : "after a 3 s pause:",
                        reihe(z.allgemein).c_str(), reihe(z.seiten).c_str(),
                        q(z.allgemein.median(), z.seiten.median()));
        }
    }
    std::printf("memory guard counting the tree near the limit (ms):");
    for (int jahr = 3; jahr <= 6; ++jahr)
        std::printf("  year %d %.3f", jahr, t("austriebAbgelehnt", jahr));
    std::printf("\n");
    benchmark::Shutdown();
    return 0;
}
