// The season step and the picture with the core's own sine and cosine; built a second time as
// mathe_bench_system with the C library's in their place (systemMathe.cpp). mathe_vergleich.sh
// runs the two in turn and prints the ratios.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/fensterZustand.h"
#include "draw/rasterLeinwand.h"

using namespace taille;

namespace {

using uhr = std::chrono::steady_clock;

double ms(uhr::time_point von)
{
    return std::chrono::duration<double, std::milli>(uhr::now() - von).count();
}

double median(std::vector<double> werte)
{
    std::sort(werte.begin(), werte.end());
    return werte[werte.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int jahre = argc > 1 ? std::atoi(argv[1]) : 4;
    const int bilder = argc > 2 ? std::atoi(argv[2]) : 15;
    auto f = std::make_unique<fensterZustand>();
    f->formCreate(697, 466);
    f->paintBox1Paint();
    // The years before the last, untimed; then the last year's twelve steps one by one.
    for (int s = 0; s < 12 * (jahre - 1); ++s)
        f->wachsenSchritt();
    std::vector<double> schritte;
    for (int s = 0; s < 12; ++s) {
        const auto beginn = uhr::now();
        f->wachsenSchritt();
        schritte.push_back(ms(beginn));
    }
    double jahr = 0;
    for (double t : schritte)
        jahr += t;
    // The picture of the grown vine on the raster canvas.
    rasterLeinwand raster;
    f->setzeLeinwand(&raster);
    std::vector<double> zeiten;
    for (int i = 0; i < bilder; ++i) {
        const auto beginn = uhr::now();
        f->bildZeichnen();
        zeiten.push_back(ms(beginn));
    }
    std::printf("zweige %lld jahr %.3f ms bild %.3f ms\n", f->rebe.stock->zweigAnzahl(), jahr,
                median(zeiten));
    return 0;
}
