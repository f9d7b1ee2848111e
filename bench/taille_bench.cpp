// Measures each costly operation on unpruned vines of three to six years beside the raw cost of
// the same work, and prints the ratios.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/fensterZustand.h"
#include "qt/qtLeinwand.h"

using namespace taille;

namespace {

constexpr int clientBreite = 697;  // paint box 602 x 450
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
    double bytesJeZweig = 0;
};

// Vines grown from start, once per year and step count, kept for all benchmarks.
gewachseneVigne& vigne(int jahr, int extraSchritte = 0)
{
    static std::map<std::pair<int, int>, gewachseneVigne> vorrat;
    auto& v = vorrat[{jahr, extraSchritte}];
    if (!v.f) {
        const long vorher = residentBytes();
        v.f = std::make_unique<fensterZustand>();
        v.f->formCreate(clientBreite, clientHoehe);
        v.f->paintBox1Paint();
        for (int s = 0; s < 12 * jahr + extraSchritte; ++s)
            v.f->wachsenSchritt();
        v.zweige = v.f->stock->zweigAnzahl();
        v.bytesJeZweig = static_cast<double>(residentBytes() - vorher) / v.zweige;
    }
    return v;
}

// A copy of a grown vine in a state of its own, laid out as the original.
std::unique_ptr<fensterZustand> kopie(fensterZustand& quelle)
{
    auto f = std::make_unique<fensterZustand>();
    f->formCreate(clientBreite, clientHoehe);
    quelle.stock->kopieren(f->zufallsFolge, f->stock);
    f->aktiv = f->treffer = f->stock.get();
    f->monat = quelle.monat;
    f->zufallsFolge = quelle.zufallsFolge;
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
    void linie(int x1, int y1, int x2, int y2) override { merken(operation::linie, x1, y1, x2, y2); }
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
    state.counters["bytesJeZweig"] = v.bytesJeZweig;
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

void schritt(benchmark::State& state, int extra)
{
    auto& v = vigne(static_cast<int>(state.range(0)) - (extra ? 1 : 0), extra);
    for (auto _ : state) {
        state.PauseTiming();
        auto f = kopie(*v.f);
        state.ResumeTiming();
        f->wachsenSchritt();
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
    zweigeZaehlen(state, v);
}

void schrittSommer(benchmark::State& state)
{
    schritt(state, 0);
}

// Eleven steps into the last year: the step performed with monat 4, when buds break.
void schrittAustrieb(benchmark::State& state)
{
    schritt(state, 11);
}

void schrittBasis(benchmark::State& state)
{
    auto& v = vigne(static_cast<int>(state.range(0)));
    for (auto _ : state)
        formenUndLegen(*v.f->stock, 0.0, 295.0, 440.0);
    zweigeZaehlen(state, v);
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

void kopieren(benchmark::State& state)
{
    auto& v = vigne(static_cast<int>(state.range(0)));
    std::unique_ptr<zweig> ziel;
    zufall z;
    for (auto _ : state)
        v.f->stock->kopieren(z, ziel);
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

// Remembers every result, to print each operation beside its baseline at the end.
class tafelReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& r : runs)
            zeiten[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> zeiten;
};

} // namespace

BENCHMARK(bild)->DenseRange(3, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(bildBasis)->DenseRange(3, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(schrittSommer)->DenseRange(3, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(schrittAustrieb)->DenseRange(3, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(schrittBasis)->DenseRange(3, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(biegen)->DenseRange(3, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(kopieren)->DenseRange(3, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(speichern)->DenseRange(3, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(laden)->DenseRange(3, 6)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    tafelReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    auto t = [&](const std::string& name, int jahr) {
        const auto it = reporter.zeiten.find(name + "/" + std::to_string(jahr));
        return it == reporter.zeiten.end() ? 0.0 : it->second;
    };
    std::printf("\n%-5s %9s %12s %12s %12s %12s %12s %12s %12s %12s %12s\n", "year", "branches",
                "picture ms", "vs straight", "summer ms", "vs layout", "spring ms", "vs layout",
                "bend ms", "copy ms", "B/branch");
    for (int jahr = 3; jahr <= 6; ++jahr) {
        const auto& v = vigne(jahr);
        const double basis = t("schrittBasis", jahr);
        std::printf("%-5d %9lld %12.2f %12.2f %12.2f %12.2f %12.2f %12.2f %12.2f %12.2f %12.0f\n",
                    jahr, v.zweige, t("bild", jahr), t("bild", jahr) / t("bildBasis", jahr),
                    t("schrittSommer", jahr), t("schrittSommer", jahr) / basis,
                    t("schrittAustrieb", jahr), t("schrittAustrieb", jahr) / basis,
                    t("biegen", jahr), t("kopieren", jahr), v.bytesJeZweig);
    }
    std::printf("\nsave/open ms:");
    for (int jahr = 3; jahr <= 6; ++jahr)
        std::printf("  year %d %.2f/%.2f", jahr, t("speichern", jahr), t("laden", jahr));
    std::printf("\n");
    benchmark::Shutdown();
    return 0;
}
