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
#include "model/zweigSpeicher.h"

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
    // With TAILLE_BENCH_KLEINE_SEITEN=1 the branches take the general allocator's blocks of small
    // pages: whether a block gets a huge page depends on the host's memory at that moment, and
    // a walk over the tree runs up to a third slower without them, which hid the math's share.
    if (const char* klein = std::getenv("TAILLE_BENCH_KLEINE_SEITEN"); klein && *klein == '1')
        blockHerkunftWaehlen(blockHerkunft::allgemein);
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
    // The same steps on memory the branch allocator holds already. A step's new blocks come
    // fresh from the system, and on this kind of virtual machine a 2 MiB block took from 0.1 to
    // 4 ms to fault in, as the host had the memory at hand or not: the same for both math
    // libraries, but it scattered the bud break by a factor of three between runs. A ballast as
    // big as the stepped vine keeps that many blocks in the allocator's free list.
    const auto ohneNeueSeiten = [&] {
        auto warm = f->klonen();
        warm->wachsenSchritt();
        const auto ballast = warm->klonen();
        warm.reset();
        return schrittZeiten();
    };
    const double austrieb = schrittZeiten();
    const double austriebWarm = ohneNeueSeiten();
    // The vine of the year just after its bud break, as the other benchmarks take it, and the
    // summer step that follows.
    f->wachsenSchritt();
    const double schritt = schrittZeiten();
    const double schrittWarm = ohneNeueSeiten();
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
        "zweige %lld schritt %.3f ms bild %.3f ms gelegt %.3f ms druck %.3f ms austrieb %.3f "
        "ms austriebWarm %.3f ms schrittWarm %.3f ms\n",
        f->rebe.stock->zweigAnzahl(), schritt, median(bilder), median(gelegt), median(druecke),
        austrieb, austriebWarm, schrittWarm);
    return 0;
}
