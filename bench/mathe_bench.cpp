// The season steps and the picture with the core's own sine and cosine; built a second time as
// mathe_bench_system with the C library's in their place (systemMathe.cpp). mathe_vergleich.sh
// runs the two in turn and prints the ratios. The times are the CPU time of the process (the
// picture's threads added up), which other work on a shared machine disturbs less than the clock
// on the wall.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <time.h>
#include <vector>

#include "app/fensterZustand.h"
#include "draw/rasterLeinwand.h"

using namespace taille;

namespace {

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double median(std::vector<double> werte)
{
    std::sort(werte.begin(), werte.end());
    return werte[werte.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int jahre = argc > 1 ? std::atoi(argv[1]) : 5;
    const int wiederholungen = argc > 2 ? std::atoi(argv[2]) : 9;
    auto f = std::make_unique<fensterZustand>();
    f->formCreate(697, 466);
    f->paintBox1Paint();
    // The step in month 4 whose buds break into the shoots of the year, each time on a fresh copy.
    for (int s = 0; s < 12 * jahre - 1; ++s)
        f->wachsenSchritt();
    const auto schrittZeiten = [&] {
        std::vector<double> zeiten;
        for (int i = 0; i < wiederholungen; ++i) {
            const auto kopie = f->klonen();
            const double beginn = cpuMs();
            kopie->wachsenSchritt();
            zeiten.push_back(cpuMs() - beginn);
        }
        return median(zeiten);
    };
    const double austrieb = schrittZeiten();
    // The vine of the year just after its bud break, as the other benchmarks take it, and the
    // summer step that follows.
    f->wachsenSchritt();
    const double schritt = schrittZeiten();
    // The picture of the vine on the raster canvas.
    rasterLeinwand raster;
    f->setzeLeinwand(&raster);
    std::vector<double> bilder;
    for (int i = 0; i < wiederholungen; ++i) {
        const double beginn = cpuMs();
        f->bildZeichnen();
        bilder.push_back(cpuMs() - beginn);
    }
    // The same picture of the vine as its growth laid it out, which lays nothing out again.
    std::vector<double> gelegt;
    for (int i = 0; i < wiederholungen; ++i) {
        const double beginn = cpuMs();
        f->bildAusLageZeichnen();
        gelegt.push_back(cpuMs() - beginn);
    }
    f->setzeLeinwand(nullptr);
    // A press of "pousser" in the window: the summer step with its picture, on a fresh copy.
    std::vector<double> druecke;
    for (int i = 0; i < wiederholungen; ++i) {
        const auto kopie = f->klonen();
        rasterLeinwand flaeche;
        kopie->setzeLeinwand(&flaeche);
        const double beginn = cpuMs();
        kopie->wachsenSchritt();
        druecke.push_back(cpuMs() - beginn);
        kopie->setzeLeinwand(nullptr);
    }
    std::printf(
        "zweige %lld schritt %.3f ms bild %.3f ms gelegt %.3f ms druck %.3f ms austrieb %.3f ms\n",
        f->rebe.stock->zweigAnzahl(), schritt, median(bilder), median(gelegt), median(druecke),
        austrieb);
    return 0;
}
