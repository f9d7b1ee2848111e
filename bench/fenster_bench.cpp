// The main window as a user meets it on a big vine: both panels ("bilan", "l'an prochain") and
// the marks of the check on, driven offscreen through its events; prints what each thing takes.
//   fenster_bench [years...]      (default 3 4 5 6)
// TAILLE_FENSTER_ZUEGE sets the pointer moves of a drag (default 40). The address space is held
// to TAILLE_FENSTER_GRENZE_MB (default 4096), so that the look ahead of a big vine is refused by
// the memory guard instead of taking the machine.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "app/fensterZustand.h"
#include "app/zustandsTeile.h"
#include "fenster/bilanAnsicht.h"
#include "fenster/tform1.h"

using namespace taille;

namespace {

constexpr int clientBreite = 697;
constexpr int clientHoehe = 466;
// Pointer moves of a drag come at the screen's rate.
constexpr double bildTakt = 1000.0 / 60.0;

template <typename T> T* teil(const QObject& fenster, const char* name)
{
    T* gefunden = fenster.findChild<T*>(QLatin1String(name));
    if (!gefunden) {
        std::fprintf(stderr, "the window has no %s\n", name);
        std::exit(1);
    }
    return gefunden;
}

void maus(QWidget* w, QEvent::Type art, int x, int y, Qt::MouseButtons tasten)
{
    const QPointF ort(x, y);
    QMouseEvent e(art, ort, w->mapToGlobal(ort),
                  art == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, tasten, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Lets the window do what it does between two inputs for ms; gives how long it was busy past
// that, as the next input would wait so long.
double leerlauf(double ms)
{
    QElapsedTimer uhr;
    uhr.start();
    double ende = 0;
    while ((ende = static_cast<double>(uhr.nsecsElapsed()) / 1e6) < ms)
        QApplication::processEvents(QEventLoop::AllEvents,
                                    std::max(1, static_cast<int>(ms - ende)));
    return ende - ms;
}

struct reihe {
    std::vector<double> ms;
    double mittel() const
    {
        double s = 0;
        for (double m : ms)
            s += m;
        return ms.empty() ? 0 : s / static_cast<double>(ms.size());
    }
    double groesste() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

// One input and everything the window then does at once, in ms; then the pause before the next
// input, whose overrun counts to this input.
template <typename F> double eingabe(F&& tun, double pause)
{
    QElapsedTimer uhr;
    uhr.start();
    tun();
    QApplication::processEvents();
    const double ms = static_cast<double>(uhr.nsecsElapsed()) / 1e6;
    return ms + (pause > 0 ? leerlauf(pause) : 0.0);
}

// A move through the history: until its picture is on the paint box (the answer), and until
// the window has also done what follows that picture (settled).
struct antwortZeit {
    double bild = 0, fertig = 0;
};
template <typename F> antwortZeit antworten(QWidget* box, F&& tun)
{
    QElapsedTimer uhr;
    uhr.start();
    tun();
    box->repaint();
    antwortZeit a;
    a.bild = static_cast<double>(uhr.nsecsElapsed()) / 1e6;
    QApplication::processEvents();
    QApplication::processEvents();
    a.fertig = static_cast<double>(uhr.nsecsElapsed()) / 1e6;
    return a;
}

// Opens the unpruned vine of this year, grown from start through the window's own history.
void vigneAnlegen(TForm1& fenster, int jahr)
{
    befehl b = befehlMit(befehlArt::wachsen, 1);
    for (int s = 0; s < 12 * jahr; ++s)
        fenster.tun(b);
    fenster.zustand().paintBox1Paint();
    QApplication::processEvents();
}

struct ergebnis {
    int jahr = 0;
    long long zweige = 0;
    reihe biegen, draht, schieben, zoomen;
    double pousser = 0, annulerPousser = 0;
    antwortZeit annulerSchnitt, retablirSchnitt;
    // A cut of the stock below its tip, which moves every shoot on it: the whole vine is laid
    // out again.
    antwortZeit annulerStock, retablirStock;
    double vorschauNachSicht = 0; // a view change, until the look ahead is settled again
    bool vorschauNeu = false;     // it was at work again after the view change
};

void zug(TForm1& fenster, reihe& r, int x, int y, int zuege, int dx, int dy)
{
    QWidget* box = teil<QWidget>(fenster, "PaintBox1");
    eingabe([&] { maus(box, QEvent::MouseButtonPress, x, y, Qt::LeftButton); }, bildTakt);
    for (int k = 1; k <= zuege; ++k) {
        const int px = x + (k % 2 ? dx : 0);
        const int py = y + (k % 2 ? dy : 0) + k / 8;
        r.ms.push_back(
            eingabe([&] { maus(box, QEvent::MouseMove, px, py, Qt::LeftButton); }, bildTakt));
    }
    eingabe([&] { maus(box, QEvent::MouseButtonRelease, x, y, Qt::NoButton); }, 0);
    fenster.lehre()->abwarten();
    // Taken back as the user does, with the panels following: around them, the next view
    // change would read the vine for them.
    fenster.annulerClick();
    fenster.lehre()->abwarten();
}

ergebnis messen(int jahr, int zuege)
{
    ergebnis e;
    e.jahr = jahr;
    TForm1 fenster;
    fenster.show();
    QApplication::processEvents();
    bilanAnsicht& lehre = *fenster.lehre();
    lehre.markenAktion->setChecked(true);
    lehre.vorschauAktion->setChecked(true);
    lehre.bilanAktion->setChecked(true);
    QApplication::processEvents();
    vigneAnlegen(fenster, jahr);
    lehre.abwarten();
    e.zweige = fenster.zustand().rebe.stock->zweigAnzahl();

    teil<QPushButton>(fenster, "biegen")->click();
    zug(fenster, e.biegen, 300, 300, zuege, 15, -10);
    teil<QPushButton>(fenster, "biegen")->click();
    zug(fenster, e.draht, 8, 200, zuege, 0, 12);

    for (const char* knopf : {"hoch", "runter", "links", "rechts"}) {
        auto* k = teil<QToolButton>(fenster, knopf);
        for (int n = 0; n < 3; ++n)
            e.schieben.ms.push_back(eingabe([&] { k->click(); }, bildTakt));
    }
    for (const char* knopf : {"gross", "klein", "gross", "klein"}) {
        auto* k = teil<QToolButton>(fenster, knopf);
        e.zoomen.ms.push_back(eingabe([&] { k->click(); }, bildTakt));
    }

    // With the look ahead settled: a view change, then until it is settled again.
    lehre.abwarten();
    {
        QElapsedTimer uhr;
        uhr.start();
        teil<QToolButton>(fenster, "hoch")->click();
        while (lehre.beschaeftigt()) {
            e.vorschauNeu = true;
            QApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        e.vorschauNachSicht = static_cast<double>(uhr.nsecsElapsed()) / 1e6;
    }

    lehre.abwarten();
    e.pousser = eingabe([&] { teil<QPushButton>(fenster, "wachsen")->click(); }, 0);
    lehre.abwarten();
    e.annulerPousser = eingabe([&] { fenster.annulerClick(); }, 0);
    lehre.abwarten();

    teil<QPushButton>(fenster, "schneiden")->click();
    QWidget* box = teil<QWidget>(fenster, "PaintBox1");
    eingabe([&] { maus(box, QEvent::MouseMove, 300, 300, Qt::NoButton); }, bildTakt);
    eingabe([&] { maus(box, QEvent::MouseButtonPress, 300, 300, Qt::LeftButton); }, 0);
    eingabe([&] { maus(box, QEvent::MouseButtonRelease, 300, 300, Qt::NoButton); }, bildTakt);
    lehre.abwarten();
    // Each from a settled window: what the look ahead starts after a change is not the
    // next command's.
    e.annulerSchnitt = antworten(box, [&] { fenster.annulerClick(); });
    lehre.abwarten();
    e.retablirSchnitt = antworten(box, [&] { fenster.retablirClick(); });
    lehre.abwarten();

    const zweig& stock = *fenster.zustand().rebe.stock;
    const int spitze = std::min(stock.laenge, knotenFelder) - 1;
    const int sx = fenster.zustand().bildschirmX(stock.knotenX[spitze]);
    const int sy = fenster.zustand().bildschirmY(stock.knotenY[spitze]);
    eingabe([&] { maus(box, QEvent::MouseMove, sx, sy, Qt::NoButton); }, bildTakt);
    eingabe([&] { maus(box, QEvent::MouseButtonPress, sx, sy, Qt::LeftButton); }, 0);
    eingabe([&] { maus(box, QEvent::MouseButtonRelease, sx, sy, Qt::NoButton); }, bildTakt);
    lehre.abwarten();
    e.annulerStock = antworten(box, [&] { fenster.annulerClick(); });
    lehre.abwarten();
    e.retablirStock = antworten(box, [&] { fenster.retablirClick(); });
    lehre.abwarten();
    return e;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int grenzeMb = qEnvironmentVariableIntValue("TAILLE_FENSTER_GRENZE_MB") > 0
                             ? qEnvironmentVariableIntValue("TAILLE_FENSTER_GRENZE_MB")
                             : 4096;
    const rlimit grenze{static_cast<rlim_t>(grenzeMb) << 20, static_cast<rlim_t>(grenzeMb) << 20};
    setrlimit(RLIMIT_AS, &grenze);
    const int zuege = qEnvironmentVariableIntValue("TAILLE_FENSTER_ZUEGE") > 0
                          ? qEnvironmentVariableIntValue("TAILLE_FENSTER_ZUEGE")
                          : 40;
    std::vector<int> jahre;
    for (int k = 1; k < argc; ++k)
        jahre.push_back(std::clamp(std::atoi(argv[k]), 1, 7));
    if (jahre.empty())
        jahre = {3, 4, 5, 6};
    QApplication anwendung(argc, argv);

    std::printf("Each pointer move of a drag waits one frame (%.1f ms) for the next; the time is "
                "the move's with anything the window did past that frame.\n",
                bildTakt);
    std::printf("%-4s %8s %9s %9s %9s %9s %9s %9s %9s %9s %9s %9s %13s %13s %13s %13s %9s\n",
                "year", "branches", "bend avg", "bend max", "wire avg", "wire max", "pan avg",
                "pan max", "zoom avg", "zoom max", "pousser", "undo st.", "undo cut", "redo cut",
                "undo stk", "redo stk", "view+look");
    for (const int jahr : jahre) {
        const ergebnis e = messen(jahr, zuege);
        std::printf("%-4d %8lld %9.2f %9.2f %9.2f %9.2f %9.2f %9.2f %9.2f %9.2f %9.1f %9.1f "
                    "%6.1f/%6.1f %6.1f/%6.1f %6.1f/%6.1f %6.1f/%6.1f %8.0f%s\n",
                    e.jahr, e.zweige, e.biegen.mittel(), e.biegen.groesste(), e.draht.mittel(),
                    e.draht.groesste(), e.schieben.mittel(), e.schieben.groesste(),
                    e.zoomen.mittel(), e.zoomen.groesste(), e.pousser, e.annulerPousser,
                    e.annulerSchnitt.bild, e.annulerSchnitt.fertig, e.retablirSchnitt.bild,
                    e.retablirSchnitt.fertig, e.annulerStock.bild, e.annulerStock.fertig,
                    e.retablirStock.bild, e.retablirStock.fertig, e.vorschauNachSicht,
                    e.vorschauNeu ? "*" : "");
        std::fflush(stdout);
    }
    std::printf("ms; undo and redo: until the picture is shown / until the window has also done "
                "what follows it; stk: a cut of the stock below its tip; view+look: a pan with the "
                "look ahead settled, until it is settled again (* it was at work again).\n");
    return 0;
}
