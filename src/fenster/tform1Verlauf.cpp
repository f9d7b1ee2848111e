// The main window's history and lessons: the menu "édition", "historique…", and the lessons of
// the menu "fich." with their player.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>
#include <sstream>

#include "app/befehlsTafel.h"
#include "app/lektionsFormat.h"
#include "bilan/woerter.h"
#include "fenster/bilanAnsicht.h"
#include "fenster/projektor.h"
#include "fenster/qtText.h"
#include "fenster/tform1.h"
#include "fenster/verlaufFenster.h"

namespace taille {

namespace {

} // namespace

bool TForm1::spielerPruefen(befehlArt art)
{
    // The learner takes over from the lesson: the player steps aside, the state stays.
    if (lektionsSpieler && !lektionsSpieler->spielt() && !befehlsInfo(art).vomFenster) {
        lektionsGroesse = false;
        lektionsSpieler->close();
        lektionsSpieler->deleteLater();
        lektionsSpieler = nullptr;
        return true;
    }
    return false;
}

void TForm1::lektionsGroesseNachholen()
{
    // After the command that took over, so that a press lands where the learner saw it.
    if (groesseNachLektion && !lektionsGroesse) {
        groesseNachLektion = false;
        FormResize();
    }
}

std::string TForm1::tun(const befehl& b)
{
    spielerPruefen(b.art);
    std::string text = sitz.ausfuehren(b);
    if (lehrAnsicht)
        lehrAnsicht->befehlGefolgt(b.art, false, false);
    bildFolgen();
    lektionsGroesseNachholen();
    return text;
}

std::string TForm1::befehlTun(const befehl& b, bool zeigen)
{
    zuegeNachholen();
    spielerPruefen(b.art);
    const befehlsEintrag& info = befehlsInfo(b.art);
    const bool schritt = istSaisonSchritt(b, kern);
    if (schritt && lehrAnsicht)
        lehrAnsicht->vorSchritt();
    std::string text;
    if (info.hintergrund || schritt) {
        const hintergrundFortschritt angabe{QString::fromUtf8(info.arbeit)};
        text = hintergrund.ausfuehren([this, &b] { return sitz.ausfuehren(b); },
                                      info.arbeit.empty() ? nullptr : &angabe);
    } else {
        text = sitz.ausfuehren(b);
    }
    if (lehrAnsicht)
        lehrAnsicht->befehlGefolgt(b.art, schritt, info.neueRebe && text.empty());
    bildFolgen();
    lektionsGroesseNachholen();
    if (zeigen)
        zeigeZustand(info.verlaufsWeg && text.empty());
    // New and open begin a file of their own, and end the exercise; an open that failed leaves
    // the vine as it was.
    if (info.neueRebe && text.empty()) {
        uebungVergessen();
        gesichertMerken(b.art == befehlArt::laden ? QFile::decodeName(b.datei.c_str()) : QString());
    }
    return text;
}

void TForm1::zeigerMerken(int x, int y)
{
    letzterZeiger = QPoint(x, y);
    zeigerImBild = true;
}

void TForm1::bildFolgen()
{
    // Said once when the pictures begin to fail, not at every repaint; the vine is whole.
    if (kern.bildUnvollstaendig && !bildFehltGemeldet) {
        letzteMeldung = alsText(bildOhneSpeicher);
        statusZeigen();
        // Not from within a paint event: the box comes once the event is done.
        QTimer::singleShot(0, this, [this] {
            QMessageBox::warning(this, meldungTitel(), alsText(bildOhneSpeicher));
        });
    }
    bildFehltGemeldet = kern.bildUnvollstaendig;
}

void TForm1::clientGroesseFolgen()
{
    const QSize ziel(kern.ansicht.fensterBreite, kern.ansicht.fensterHoehe);
    const QSize jetzt = centralWidget()->size();
    if (ziel == jetzt || ziel.isEmpty())
        return;
    QSize neu = size() + (ziel - jetzt);
    if (const QScreen* schirm = screen()) {
        const QSize rahmen = frameGeometry().size() - size();
        neu = neu.boundedTo(schirm->availableGeometry().size() - rahmen);
    }
    resize(neu.expandedTo(minimumSizeHint()));
}

std::string TForm1::lektionTun(const std::vector<befehl>& befehle, std::size_t von, std::size_t bis)
{
    std::atomic<std::size_t> fertig{0};
    // What the commands do, as the busy dialog says it: the vine grows, a file opens, or both.
    bool waechst = false;
    bool oeffnet = false;
    for (std::size_t k = von; k < bis && k < befehle.size(); ++k) {
        oeffnet = oeffnet || befehle[k].art == befehlArt::ladenAusText;
        waechst = waechst || befehle[k].art == befehlArt::wachsen;
    }
    const QString was = !oeffnet  ? QStringLiteral("La vigne pousse…")
                        : waechst ? QStringLiteral("La leçon est rejouée…")
                                  : QStringLiteral("Ouverture de la vigne…");
    const hintergrundFortschritt angabe{was, &fertig, bis > von ? bis - von : 0, nullptr};
    // Each command with what the window's own handlers do around it: the files and the chart
    // follow it in its order. Only noted here; shown when the work is done.
    std::string erste = imHintergrund(
        [&] {
            std::string text;
            for (std::size_t k = von; k < bis; ++k) {
                const befehl& b = befehle[k];
                const bool schritt = istSaisonSchritt(b, kern);
                if (schritt && lehrAnsicht)
                    lehrAnsicht->vorSchritt();
                std::string t = sitz.ausfuehren(b);
                // An open that failed leaves the vine as it was.
                const bool neueGeschichte = befehlsInfo(b.art).neueRebe && t.empty();
                if (lehrAnsicht && b.art == befehlArt::regelSetzen)
                    lehrAnsicht->regelNotieren(b);
                if (lehrAnsicht)
                    lehrAnsicht->befehlGefolgt(b.art, schritt, neueGeschichte, false);
                if (text.empty())
                    text = std::move(t);
                fertig = k + 1 - von;
            }
            return text;
        },
        &angabe);
    if (lehrAnsicht)
        lehrAnsicht->diagrammZeigen();
    bildFolgen();
    return erste;
}

std::string TForm1::lektionSpielen(const std::vector<befehl>& befehle, std::size_t von,
                                   std::size_t bis)
{
    std::string erste = lektionTun(befehle, von, bis);
    // The paint box shows the picture of the state reached, as after every step.
    tun(befehlMit(befehlArt::malen));
    zeigeZustand();
    clientGroesseFolgen();
    return erste;
}

void TForm1::verlaufZeigen()
{
    if (!annuler1)
        return;
    annuler1->setEnabled(sitz.kannZurueck());
    retablir1->setEnabled(sitz.kannVor());
    // "annuler la coupe": the menu names what the key would do.
    const auto mitName = [](menuePunkt p, const std::string& name) {
        const std::string_view t = menueInfo(p).text;
        const QString text = QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
        return name.empty() ? text : text + QLatin1Char(' ') + QString::fromStdString(name);
    };
    annuler1->setText(mitName(menuePunkt::annuler, sitz.zurueckName()));
    retablir1->setText(mitName(menuePunkt::retablir, sitz.vorName()));
}

void TForm1::annulerClick()
{
    // Through dropped copies it replays season steps: as long as they took.
    meldung(befehlTun(befehlMit(befehlArt::verlaufZurueck, 1)));
}

void TForm1::retablirClick()
{
    // Through dropped copies it replays season steps: as long as they took.
    meldung(befehlTun(befehlMit(befehlArt::verlaufVor, 1)));
}

void TForm1::historiqueClick()
{
    verlaufListe liste(sitz, this);
    if (liste.exec() != QDialog::Accepted || liste.gewaehlt() < 0)
        return;
    meldung(befehlTun(befehlMit(befehlArt::verlaufGehen, liste.gewaehlt())));
}

void TForm1::leconSpeichernClick()
{
    lektionSichern();
}

bool TForm1::lektionSichern()
{
    const QString pfad = lektionZumSpeichern();
    if (pfad.isEmpty())
        return false;
    if (!sitz.lektionGanz()) {
        meldung(lektionLueckeMeldung);
        return false;
    }
    const std::string text =
        lektionSchreiben(QFile::encodeName(pfad).toStdString(), lektionText(sitz.lektion()));
    meldung(text);
    lektionGesichert = lektionGesichert || text.empty();
    return text.empty();
}

void TForm1::lektionAlsDateiSichern(const std::vector<befehl>& befehle)
{
    const QString pfad = lektionZumSpeichern();
    if (!pfad.isEmpty())
        meldung(lektionSchreiben(QFile::encodeName(pfad).toStdString(), lektionText(befehle)));
}

void TForm1::leconOeffnenClick()
{
    if (!vorLektionFragen())
        return;
    const QString pfad = lektionZumOeffnen();
    if (!pfad.isEmpty())
        lektionOeffnen(pfad);
}

bool TForm1::lektionOeffnen(const QString& pfad)
{
    const QString name = dateiNameZeigen(pfad);
    const QFileInfo info(pfad);
    // A FIFO would wait for a writer, a device might never end.
    if (info.exists() && !info.isFile()) {
        meldung(QStringLiteral("Impossible d'ouvrir la leçon « %1 » : ce n'est pas un fichier.")
                    .arg(name)
                    .toStdString());
        return false;
    }
    // The text is held three times while it is read: its bytes, the reader's copy, the commands.
    const QString zuGross =
        QStringLiteral("La leçon « %1 » est trop grande pour la mémoire de cet ordinateur.")
            .arg(name);
    if (static_cast<std::uint64_t>(std::max<qint64>(info.size(), 0)) > kern.speicherGrenze / 3) {
        meldung(zuGross.toStdString());
        return false;
    }
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) {
        meldung(QStringLiteral("Impossible d'ouvrir la leçon « %1 » : %2.")
                    .arg(name, datei.errorString())
                    .toStdString());
        return false;
    }
    lektionGelesen lektion;
    try {
        std::istringstream text(datei.readAll().toStdString());
        lektion = lektionLesen(text);
    } catch (const std::bad_alloc&) {
        meldung(zuGross.toStdString());
        return false;
    }
    if (!lektion.fehler.empty()) {
        meldung(QStringLiteral("La leçon « %1 » est illisible, ligne %2 : %3.")
                    .arg(name)
                    .arg(lektion.fehlerZeile)
                    .arg(QString::fromStdString(lektionsFehlerFranzoesisch(lektion.fehler)))
                    .toStdString());
        return false;
    }
    // The lesson is replayed once to find its steps: as long as the lesson's own work, and a
    // lesson from elsewhere may ask for more than anyone would wait for, so it can be stopped.
    std::atomic<bool> abbrechen{false};
    std::atomic<std::size_t> fertig{0};
    std::vector<lektionsSchritt> schritte;
    const hintergrundFortschritt angabe{QStringLiteral("Préparation de la leçon…"), &fertig,
                                        lektion.befehle.size(), &abbrechen};
    const std::string fehler = imHintergrund(
        [&]() -> std::string {
            try {
                schritte = lektionsSchritte(lektion.befehle, [&](std::size_t k) {
                    fertig = k;
                    return !abbrechen;
                });
            } catch (const std::bad_alloc&) {
                return zuGross.toStdString();
            }
            return {};
        },
        &angabe);
    if (!fehler.empty()) {
        meldung(fehler);
        return false;
    }
    if (schritte.empty()) // stopped: everything stays as it was
        return false;

    if (lektionsSpieler) {
        lektionsGroesse = false;
        lektionsSpieler->close();
        lektionsSpieler->deleteLater();
    }
    lektionsSpieler =
        new lektionSpieler(*this, name, std::move(lektion.befehle), std::move(schritte));
    lektionsGroesse = true;
    // Closed by the learner: the window's own size again, now.
    connect(lektionsSpieler, &QDialog::finished, this, [this] {
        if (!lektionsGroesse)
            return;
        lektionsGroesse = false;
        lektionsGroesseNachholen();
    });
    lektionsSpieler->gehe(0);
    // Once the window has taken the lesson's size: on the screen, clear of the look ahead.
    lektionsSpieler->move(
        spielerOrt(*this, lektionsSpieler->size(), lehrAnsicht->vorschauDock, PaintBox1));
    lektionsSpieler->show();
    // The vine of the lesson belongs to no file; its start is no change to be saved.
    uebungVergessen();
    gesichertMerken({});
    return true;
}

QString TForm1::lektionZumSpeichern()
{
    return dialoge.lektionZumSpeichern(this);
}

QString TForm1::lektionZumOeffnen()
{
    return dialoge.lektionZumOeffnen(this);
}

} // namespace taille
