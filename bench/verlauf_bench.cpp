// What the history costs: each operation done on the bare state and through the session, which
// keeps the history, each in a fresh child process, with its time and the memory it takes.
//   verlauf_bench [max year]       (default 6; 7 needs several GB)
// TAILLE_VERLAUF_RUNDEN sets the rounds (default 3); of them the fastest and the smallest count.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/bedienung.h"
#include "app/fensterZustand.h"
#include "app/sitzung.h"
#include "bilan/erziehung.h"
#include "bilan/vorschlag.h"

using namespace taille;

namespace {

using uhr = std::chrono::steady_clock;

constexpr int clientBreite = 697; // paint box 602 x 450
constexpr int clientHoehe = 466;

long statusKb(const char* feld)
{
    std::ifstream status("/proc/self/status");
    std::string zeile;
    const std::string name = std::string(feld) + ":";
    while (std::getline(status, zeile))
        if (zeile.rfind(name, 0) == 0)
            return std::atol(zeile.c_str() + name.size());
    return 0;
}

// The peak of the resident memory starts again from what is resident now.
void spitzeZuruecksetzen()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct messung {
    double ms = 0;
    double spitzeMb = 0; // the most the operation held beyond what was there before it
    double bleibtMb = 0; // what it still holds afterwards
};

// One operation as the child measures it: the set-up is not counted.
class messen {
public:
    template <typename F> void operator()(F&& operation)
    {
        spitzeZuruecksetzen();
        const long vorher = statusKb("VmRSS");
        const auto beginn = uhr::now();
        operation();
        const double ms = std::chrono::duration<double, std::milli>(uhr::now() - beginn).count();
        const long spitze = statusKb("VmHWM");
        const long nachher = statusKb("VmRSS");
        ergebnisse.push_back({ms, (spitze - vorher) / 1024.0, (nachher - vorher) / 1024.0});
    }
    std::vector<messung> ergebnisse;
};

// Runs fall in a fresh child, so that no memory of another case is handed out again.
std::vector<messung> imKind(const std::function<void(messen&)>& fall)
{
    int rohr[2];
    if (pipe(rohr) != 0)
        return {};
    std::fflush(stdout);
    const pid_t kind = fork();
    if (kind == 0) {
        close(rohr[0]);
        messen m;
        fall(m);
        const auto bytes = static_cast<ssize_t>(m.ergebnisse.size() * sizeof(messung));
        const ssize_t geschrieben = write(rohr[1], m.ergebnisse.data(), static_cast<size_t>(bytes));
        _exit(geschrieben == bytes ? 0 : 1);
    }
    close(rohr[1]);
    std::vector<messung> ergebnisse;
    messung m;
    while (kind > 0 && read(rohr[0], &m, sizeof m) == sizeof m)
        ergebnisse.push_back(m);
    close(rohr[0]);
    int stand = 0;
    if (kind > 0)
        waitpid(kind, &stand, 0);
    if (!WIFEXITED(stand) || WEXITSTATUS(stand) != 0)
        return {};
    return ergebnisse;
}

// The same commands on the bare state (no history) or through a session.
struct lauf {
    fensterZustand z;
    std::unique_ptr<sitzung> s;

    explicit lauf(bool mitVerlauf)
    {
        if (mitVerlauf) {
            s = std::make_unique<sitzung>(z);
            s->ausfuehren(befehlMit(befehlArt::start, clientBreite, clientHoehe));
        } else {
            zustandsTeile::neustart(z, clientBreite, clientHoehe);
        }
    }

    void tun(const befehl& b)
    {
        if (s) {
            s->ausfuehren(b);
            return;
        }
        switch (b.art) {
        case befehlArt::wachsen:
            z.wachsenClick();
            break;
        case befehlArt::schneiden:
            z.schneidenClick();
            break;
        case befehlArt::druecken:
            z.paintBox1MouseDown(b.a, b.b);
            break;
        case befehlArt::bewegen:
            z.paintBox1MouseMove(b.a, b.b);
            break;
        case befehlArt::ladenAusText:
            z.ladenAusDaten(b.datei, *b.daten);
            break;
        case befehlArt::schnitteAnwenden:
            planAnwenden(z, b.datei);
            break;
        case befehlArt::rueck:
            if (z.rueckAktiv())
                z.rueckClick();
            break;
        default:
            std::abort();
        }
    }
};

befehl oeffnen(const std::string& name, const std::string& bytes)
{
    befehl b = befehlMit(befehlArt::ladenAusText);
    b.datei = name;
    b.daten = std::make_shared<const std::string>(bytes);
    return b;
}

std::string dateiLesen(const std::string& pfad)
{
    std::ifstream ein(pfad, std::ios::binary);
    std::ostringstream inhalt;
    inhalt << ein.rdbuf();
    return inhalt.str();
}

// The unpruned vine of a year just after its bud break, as a file; made in a child.
std::string vigneDatei(const std::string& ordner, int jahr)
{
    const std::string pfad = ordner + "/jahr" + std::to_string(jahr) + ".kav";
    imKind([&](messen&) {
        fensterZustand z;
        zustandsTeile::neustart(z, clientBreite, clientHoehe);
        for (int s = 0; s < 12 * jahr; ++s)
            z.wachsenClick();
        if (!z.speichern(pfad).empty())
            std::abort();
    });
    return dateiLesen(pfad);
}

// Six years pruned every winter as the program proposes (Guyot simple): the commands, worked out
// once on the bare state, so that both runs do exactly the same.
std::vector<befehl> beschnitteneJahre(int jahre)
{
    std::vector<befehl> befehle;
    fensterZustand z;
    zustandsTeile::neustart(z, clientBreite, clientHoehe);
    for (int s = 0; s < 12 * jahre; ++s) {
        if (z.rebe.monat == 3) {
            const vorschlag v = vorschlagMachen(z, regelFuer(erziehung::guyotSimple));
            if (!v.schritte.empty()) {
                befehl b = befehlMit(befehlArt::schnitteAnwenden);
                b.datei = vorschlagPlan(v);
                planAnwenden(z, b.datei);
                befehle.push_back(b);
            }
        }
        z.wachsenClick();
        befehle.push_back(befehlMit(befehlArt::wachsen, 1));
    }
    return befehle;
}

struct zeile {
    std::string name;
    messung ohne, mit;
    bool nurMit = false;
};

messung bestes(const std::vector<messung>& runden)
{
    messung b{1e300, 1e300, 1e300};
    for (const messung& m : runden) {
        b.ms = std::min(b.ms, m.ms);
        b.spitzeMb = std::min(b.spitzeMb, m.spitzeMb);
        b.bleibtMb = std::min(b.bleibtMb, m.bleibtMb);
    }
    return runden.empty() ? messung{} : b;
}

// Each case, without and with the history in turn, so that other work on the machine falls on
// both alike; a case gives one measurement per operation.
void fallMessen(std::vector<zeile>& tafel, const std::vector<std::string>& namen,
                const std::function<void(messen&, bool)>& fall, int runden, bool nurMit = false)
{
    std::vector<std::vector<messung>> ohne(namen.size()), mit(namen.size());
    for (int r = 0; r < runden; ++r) {
        for (const bool mitVerlauf : {false, true}) {
            if (nurMit && !mitVerlauf)
                continue;
            const std::vector<messung> e = imKind([&](messen& m) { fall(m, mitVerlauf); });
            for (std::size_t k = 0; k < namen.size() && k < e.size(); ++k)
                (mitVerlauf ? mit : ohne)[k].push_back(e[k]);
        }
    }
    for (std::size_t k = 0; k < namen.size(); ++k)
        tafel.push_back({namen[k], bestes(ohne[k]), bestes(mit[k]), nurMit});
}

} // namespace

int main(int argc, char** argv)
{
    const int bisJahr = argc > 1 ? std::clamp(std::atoi(argv[1]), 5, 7) : 6;
    const int runden = std::getenv("TAILLE_VERLAUF_RUNDEN")
                           ? std::max(1, std::atoi(std::getenv("TAILLE_VERLAUF_RUNDEN")))
                           : 3;
    char vorlage[] = "/tmp/verlauf_bench_XXXXXX";
    const char* ordner = mkdtemp(vorlage);
    if (!ordner)
        return 1;
    std::vector<std::string> dateien(8);
    for (int jahr = 5; jahr <= bisJahr; ++jahr)
        dateien[jahr] = vigneDatei(ordner, jahr);

    std::vector<zeile> tafel;
    for (int jahr = 5; jahr <= bisJahr; ++jahr) {
        const std::string j = std::to_string(jahr);
        const befehl auf = oeffnen("jahr" + j + ".kav", dateien[jahr]);
        fallMessen(
            tafel, {"open, year " + j},
            [&](messen& m, bool mitVerlauf) {
                lauf l(mitVerlauf);
                m([&] { l.tun(auf); });
            },
            runden);
        fallMessen(
            tafel, {"growth to year " + j},
            [&](messen& m, bool mitVerlauf) {
                lauf l(mitVerlauf);
                m([&] {
                    for (int s = 0; s < 12 * jahr; ++s)
                        l.tun(befehlMit(befehlArt::wachsen, 1));
                });
            },
            runden);
        // A cut near the stock's head, as a teacher would make it first: the pointer hovers
        // over the node before the press.
        fallMessen(
            tafel, {"cut press, year " + j, "second cut, year " + j},
            [&](messen& m, bool mitVerlauf) {
                lauf l(mitVerlauf);
                l.tun(auf);
                l.tun(befehlMit(befehlArt::schneiden));
                l.tun(befehlMit(befehlArt::bewegen, 300, 300));
                m([&] { l.tun(befehlMit(befehlArt::druecken, 300, 300)); });
                l.tun(befehlMit(befehlArt::bewegen, 320, 280));
                m([&] { l.tun(befehlMit(befehlArt::druecken, 320, 280)); });
            },
            runden);
        fallMessen(
            tafel, {"undo of a cut, year " + j, "redo of a cut, year " + j},
            [&](messen& m, bool) {
                lauf l(true);
                l.tun(auf);
                l.tun(befehlMit(befehlArt::schneiden));
                l.tun(befehlMit(befehlArt::druecken, 300, 300));
                m([&] { l.tun(befehlMit(befehlArt::verlaufZurueck, 1)); });
                m([&] { l.tun(befehlMit(befehlArt::verlaufVor, 1)); });
            },
            runden, true);
        // The second of two cuts in a row, whose undo brings back the first cut's undo copy.
        fallMessen(
            tafel, {"undo of a second cut, year " + j, "redo of a second cut, year " + j},
            [&](messen& m, bool) {
                lauf l(true);
                l.tun(auf);
                l.tun(befehlMit(befehlArt::schneiden));
                l.tun(befehlMit(befehlArt::bewegen, 300, 300));
                l.tun(befehlMit(befehlArt::druecken, 300, 300));
                l.tun(befehlMit(befehlArt::bewegen, 320, 280));
                l.tun(befehlMit(befehlArt::druecken, 320, 280));
                m([&] { l.tun(befehlMit(befehlArt::verlaufZurueck, 1)); });
                m([&] { l.tun(befehlMit(befehlArt::verlaufVor, 1)); });
            },
            runden, true);
        // A bend of the opened vine near the stock's head, the whole drag one step.
        fallMessen(
            tafel, {"undo of a bend, year " + j, "redo of a bend, year " + j},
            [&](messen& m, bool) {
                lauf l(true);
                l.tun(auf);
                l.tun(befehlMit(befehlArt::biegen));
                l.tun(befehlMit(befehlArt::druecken, 300, 300));
                l.tun(befehlMit(befehlArt::bewegen, 315, 290));
                l.tun(befehlMit(befehlArt::loslassen, 315, 290));
                m([&] { l.tun(befehlMit(befehlArt::verlaufZurueck, 1)); });
                m([&] { l.tun(befehlMit(befehlArt::verlaufVor, 1)); });
            },
            runden, true);
        fallMessen(
            tafel, {"undo of a season step, year " + j, "redo of a season step, year " + j},
            [&](messen& m, bool) {
                lauf l(true);
                for (int s = 0; s < 12 * jahr; ++s)
                    l.tun(befehlMit(befehlArt::wachsen, 1));
                m([&] { l.tun(befehlMit(befehlArt::verlaufZurueck, 1)); });
                m([&] { l.tun(befehlMit(befehlArt::verlaufVor, 1)); });
            },
            runden, true);
        // Two steps past the bud break: undo replays from the state before it.
        fallMessen(
            tafel, {"undo of a step after it, year " + j, "redo of a step after it, year " + j},
            [&](messen& m, bool) {
                lauf l(true);
                for (int s = 0; s < 12 * jahr + 2; ++s)
                    l.tun(befehlMit(befehlArt::wachsen, 1));
                m([&] { l.tun(befehlMit(befehlArt::verlaufZurueck, 1)); });
                m([&] { l.tun(befehlMit(befehlArt::verlaufVor, 1)); });
            },
            runden, true);
    }
    const std::vector<befehl> beschnitten = beschnitteneJahre(6);
    fallMessen(
        tafel, {"six pruned years"},
        [&](messen& m, bool mitVerlauf) {
            lauf l(mitVerlauf);
            m([&] {
                for (const befehl& b : beschnitten)
                    l.tun(b);
            });
        },
        runden);

    std::printf("%-34s %10s %10s %6s %10s %10s %6s %10s\n", "operation", "ms bare", "ms hist.", "x",
                "MB bare", "MB hist.", "x", "MB kept");
    for (const zeile& z : tafel) {
        const auto q = [](double a, double b) { return b > 0.5 ? a / b : 0.0; };
        if (z.nurMit)
            std::printf("%-34s %10s %10.2f %6s %10s %10.1f %6s %10.1f\n", z.name.c_str(), "",
                        z.mit.ms, "", "", z.mit.spitzeMb, "", z.mit.bleibtMb);
        else
            std::printf("%-34s %10.2f %10.2f %6.2f %10.1f %10.1f %6.2f %10.1f\n", z.name.c_str(),
                        z.ohne.ms, z.mit.ms, q(z.mit.ms, z.ohne.ms), z.ohne.spitzeMb,
                        z.mit.spitzeMb, q(z.mit.spitzeMb, z.ohne.spitzeMb), z.mit.bleibtMb);
    }
    for (int jahr = 5; jahr <= bisJahr; ++jahr)
        std::remove((std::string(ordner) + "/jahr" + std::to_string(jahr) + ".kav").c_str());
    rmdir(ordner);
    return 0;
}
