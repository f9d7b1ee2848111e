// The main window's class work: the menu "exercices" with the exercises that come with the
// program, the handout of a vine and two prunings compared.
#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <iostream>

#include "app/bedienung.h"
#include "app/lektionsFormat.h"
#include "fenster/bilanAnsicht.h"
#include "fenster/fiche.h"
#include "fenster/klassenDialoge.h"
#include "fenster/qtText.h"
#include "fenster/tform1.h"
#include "fenster/verlaufFenster.h"
#include "klasse/klassenDateien.h"
#include "qt/bildDatei.h"
#include "qt/datenOrdner.h"
#include "system/sicherSchreiben.h"

namespace taille {

namespace {

// Each filter is paired with alleDateien in the dialogs below, so a file with another ending can
// still be picked. What is picked is then judged by reading it, not by the filter.
const QString uebungFilter = QStringLiteral("Exercices (*.exercice)");
const QString ficheFilter = QStringLiteral("Document PDF (*.pdf)");
const QString vergleichFilter = QStringLiteral("Vignes et leçons (*.kav *.lecon)");
const QString alleDateien = QStringLiteral("Tous les fichiers (*)");

// The picture of z at its paint box's size, the pieces marked when bericht is given.
QImage bildVon(const fensterZustand& z, const bilanz* bericht)
{
    // At least one pixel each way: a QImage of width or height 0 is null, and no painter can begin
    // on it.
    const QSize groesse(std::max(1, z.paintBoxBreite()), std::max(1, z.paintBoxHoehe()));
    QImage bild(groesse, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the ground is filled before anything is drawn.
    bild.fill(Qt::white);
    QPainter maler(&bild);
    bildMitMarken(maler, QRectF(QPointF(0, 0), QSizeF(groesse)), z, bericht);
    return bild;
}

// One side of the comparison: the file opened or the lesson replayed, its report and looks ahead.
vergleichsBild seiteVergleichen(const QString& pfad, int breite, int hoehe,
                                const erziehungsRegel& regel, const regelTafel& regeln)
{
    vergleichsBild aus;
    geladeneSeite geladen = seiteLaden(alsPfad(pfad), breite, hoehe);
    // Without a state there is nothing to draw or judge. The caller sees the failure by fehler not
    // being empty.
    if (!geladen.zustand) {
        aus.fehler = geladen.fehler;
        return aus;
    }
    // Each vine whole in its picture, as the learners left it.
    ansichtEinpassen(*geladen.zustand);
    const fensterZustand& z = *geladen.zustand;
    // The report comes first, because the marked picture below is drawn from it.
    aus.seite = seiteLesen(z, regel, regeln);
    aus.seite.name = dateiNameZeigen(pfad).toStdString();
    aus.jetzt = bildVon(z, &aus.seite.bericht);
    // The look ahead runs on a copy, so z stays as the report and the first picture show it. If no
    // copy comes back, austrieb and ernte stay null images and the side still counts as read.
    if (std::unique_ptr<fensterZustand> kopie = vorschauKopie(z)) {
        vorschauLauf lauf(std::move(kopie));
        const int fruehling = horizontSchritte(horizont::fruehling, z.rebe.monat);
        const int ernte = horizontSchritte(horizont::ernte, z.rebe.monat);
        // One run serves both pictures. With 3 steps to fruehling and 8 to ernte it makes 8 steps
        // and takes a picture after the 3rd and the 8th. A step that returns a text ends the run,
        // and the pictures taken before it are kept.
        for (int k = 1; k <= std::max(fruehling, ernte); ++k) {
            if (!lauf.schritt().empty())
                break;
            // No report is passed for the later pictures: it was made for the vine as it stands
            // now, not for the grown one.
            if (k == fruehling)
                aus.austrieb = bildVon(lauf.zustand(), nullptr);
            if (k == ernte)
                aus.ernte = bildVon(lauf.zustand(), nullptr);
        }
    }
    return aus;
}

} // namespace

// Fills the menu "exercices" from the folder of exercises. Klasse1 and aufgabe1 must exist
// already. A missing folder or an unreadable exercise is told on the error stream only, and the
// window opens all the same.
void TForm1::klasseAnlegen()
{
    const QString ordner = datenOrdner(QStringLiteral("exercices"));
    std::string fehler;
    if (!ordner.isEmpty())
        ausgelieferteUebungen = uebungenImOrdner(alsPfad(ordner), &fehler);
    else
        std::cerr << "taille: les exercices sont introuvables (dossier « exercices »)\n";
    std::cerr << fehler;
    // The exercises of the program come first, before the menu's own entries.
    QAction* vor = Klasse1->actions().value(0);
    // Each new entry goes in before the same old first entry, so the exercises stand in the order
    // of the list. If the menu was empty, vor is null and insertAction appends.
    const auto dazu = [this, vor](const QString& text) {
        auto* a = new QAction(text, Klasse1);
        Klasse1->insertAction(vor, a);
        return a;
    };
    int nummer = 0;
    for (const uebung& u : ausgelieferteUebungen) {
        // Numbered, so that each has a key of its own in the menu.
        const QString titel =
            QString::fromStdString(u.titel).replace(QLatin1Char('&'), QStringLiteral("&&"));
        // Only a single digit can be a key: the ninth exercise becomes "&9 titre", the tenth has
        // its title alone. The ampersands of a title were doubled above, or Qt would take them for
        // keys too.
        QAction* a = dazu(++nummer < 10 ? QStringLiteral("&%1 %2").arg(nummer).arg(titel) : titel);
        a->setObjectName(QStringLiteral("uebung_") + QString::fromStdString(u.name));
        // The exercise is captured by value, so the entry does not depend on the list's storage.
        connect(a, &QAction::triggered, this, [this, u] { uebungStarten(u); });
    }
    if (ausgelieferteUebungen.empty())
        dazu(QStringLiteral("&aucun exercice trouvé"))->setEnabled(false);
    // There is no task to show until uebungStarten has set an exercise; uebungVergessen greys the
    // entry again.
    aufgabe1->setEnabled(false);
}

// Replaces the vine by the one the exercise's commands make. Everything that can refuse comes
// first: running work, an exercise without commands, the learner's "no" to the question. On false
// the window's vine has not been replaced. After that the order counts: replay, view, history,
// then the mark of the saved state.
bool TForm1::uebungStarten(const uebung& u)
{
    zuegeNachholen();
    if (hintergrund.laeuft())
        return false;
    std::string fehler;
    // Read before the question is asked, so that nobody is asked to give up work for an exercise
    // that cannot start.
    const std::vector<befehl> befehle = uebungsBefehle(u, fehler);
    if (befehle.empty()) {
        meldung(fehler);
        return false;
    }
    if (!vorLektionFragen())
        return false;
    // deleteLater destroys the player only when the event loop runs again, so the pointer is
    // cleared at once and nothing below can reach the closed one.
    if (lektionsSpieler) {
        lektionsSpieler->close();
        lektionsSpieler->deleteLater();
        lektionsSpieler = nullptr;
    }
    const std::string text = lektionTun(befehle, 0, befehle.size());
    // The window keeps its size: the exercise's vine is laid out for it.
    if (centralWidget()->size() != QSize(kern.ansicht.fensterBreite, kern.ansicht.fensterHoehe))
        FormResize();
    // The whole vine and the wires in view, whatever the size.
    befehlTun(befehlMit(befehlArt::einpassen), false);
    // "  retour  " would take back the exercise's own last cut, years before its winter.
    befehlTun(befehlMit(befehlArt::sicherungVergessen), false);
    // The exercise's making is no step of the learner's: the history starts here.
    sitz.verlaufAbHier();
    lehrAnsicht->chronikMerken();
    const auto& alle = erziehungsRegeln();
    // The index in erziehungsRegeln() is used as the index in systemWahl, here and wherever the
    // choice is read. Both must keep the same order.
    for (std::size_t k = 0; k < alle.size(); ++k)
        if (alle[k].art == u.system->art)
            lehrAnsicht->systemWahl->setCurrentIndex(static_cast<int>(k));
    aktuelleUebung = u;
    aufgabe1->setEnabled(true);
    // An empty file name makes this a new vine: the status bar names no file and saving asks for
    // one. It must follow verlaufAbHier, since it records the history's current place as the
    // unchanged state.
    gesichertMerken({});
    zeigeZustand();
    letzteMeldung = QStringLiteral("Exercice : %1").arg(QString::fromStdString(u.titel));
    statusZeigen();
    meldung(text);
    aufgabeZeigen(u);
    return true;
}

// Ends the tie between the vine and its exercise: afterwards a handout carries the general title
// and no task. The check of aufgabe1 allows a call before the menu entry exists.
void TForm1::uebungVergessen()
{
    aktuelleUebung.reset();
    if (aufgabe1)
        aufgabe1->setEnabled(false);
    if (aufgabeDialog)
        aufgabeDialog->close();
}

// Shows the task in a window of its own and replaces the one shown before, so there is one at a
// time. It is not modal: the learner prunes while reading.
void TForm1::aufgabeZeigen(const uebung& u)
{
    if (aufgabeDialog)
        aufgabeDialog->deleteLater();
    aufgabeDialog = new aufgabeFenster(u, this);
    aufgabeDialog->setAttribute(Qt::WA_DeleteOnClose);
    // The size must be settled before the width is used to find the place below.
    aufgabeDialog->adjustSize();
    // Beside the window where the screen leaves room, else over the top right of the picture.
    const QRect fenster = frameGeometry();
    // With the window's right edge at 1200, a screen ending at 1366 and a dialog 400 wide, 1210 +
    // 400 passes the edge, so the dialog moves to x = 1200 - 400 - 24 = 776, a sixth of the
    // window's height down.
    QPoint ort(fenster.right() + 10, fenster.top());
    if (const QScreen* schirm = screen();
        schirm && ort.x() + aufgabeDialog->width() > schirm->availableGeometry().right())
        ort = QPoint(fenster.right() - aufgabeDialog->width() - 24,
                     fenster.top() + fenster.height() / 6);
    aufgabeDialog->move(ort);
    aufgabeDialog->show();
}

void TForm1::aufgabeZeigenClick()
{
    if (aktuelleUebung)
        aufgabeZeigen(*aktuelleUebung);
}

// No question about unsaved work is needed here: uebungStarten asks it once the file has proved
// readable.
void TForm1::uebungOeffnenClick()
{
    const QString pfad = uebungZumOeffnen();
    if (pfad.isEmpty())
        return;
    const uebungGefunden g = uebungDateiLesen(alsPfad(pfad), kern.speicherGrenze);
    if (!g.u) {
        meldung(g.fehler);
        return;
    }
    uebungStarten(*g.u);
}

// Chooses by the ending, in any case of letters: "A.LECON" is a lesson. Each way asks about
// unsaved work once: uebungStarten does it for an exercise, the other two ask here before opening.
// Any other ending is tried as a vine, and dateiOeffnen tells what is wrong with it.
void TForm1::dateiNachArtOeffnen(const QString& pfad)
{
    const QString endung = QFileInfo(pfad).suffix().toLower();
    if (endung == QLatin1String("exercice")) {
        const uebungGefunden g = uebungDateiLesen(alsPfad(pfad), kern.speicherGrenze);
        if (!g.u) {
            meldung(g.fehler);
            return;
        }
        uebungStarten(*g.u);
    } else if (endung == QLatin1String("lecon")) {
        if (vorLektionFragen())
            lektionOeffnen(pfad);
    } else if (aenderungenSichern()) {
        dateiOeffnen(pfad);
    }
}

namespace {

// The one local file of a drag, or nothing: several files at once are not taken.
QString eineDatei(const QMimeData* daten)
{
    // A link dragged from a browser is a URL as well, but not a local file, and gives an empty
    // path like an empty drag.
    if (!daten || !daten->hasUrls() || daten->urls().size() != 1 ||
        !daten->urls().first().isLocalFile())
        return {};
    return daten->urls().first().toLocalFile();
}

} // namespace

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag that is not accepted here brings no drop, and the pointer shows that already over the
    // window.
    if (!istBeschaeftigt() && !eineDatei(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    // Checked again, as work may have begun between the entering of the drag and the drop.
    const QString pfad = eineDatei(event->mimeData());
    if (pfad.isEmpty() || istBeschaeftigt())
        return;
    event->acceptProposedAction();
    // The question and the messages come once the drag has ended, not inside it.
    QTimer::singleShot(0, this, [this, pfad] { dateiNachArtOeffnen(pfad); });
}

// Writes the session's lesson together with a title, a task and a system as an exercise. A lesson
// with a gap could not rebuild the vine when replayed, so it is refused before any dialog opens.
void TForm1::uebungSpeichernClick()
{
    if (!sitz.lektionGanz()) {
        meldung(lektionLueckeMeldung);
        return;
    }
    uebung u;
    // After an exercise was started, its title and task are the proposal; they can be changed in
    // the dialog.
    if (aktuelleUebung) {
        u.titel = aktuelleUebung->titel;
        u.aufgabe = aktuelleUebung->aufgabe;
    }
    const int i = lehrAnsicht->systemWahl->currentIndex();
    if (i >= 0 && i < static_cast<int>(erziehungsRegeln().size()))
        u.system = &erziehungsRegeln()[static_cast<std::size_t>(i)];
    if (!uebungAngaben(u))
        return;
    const QString pfad = uebungZumSpeichern();
    if (pfad.isEmpty())
        return;
    // The name comes from the chosen file, so it can be set only now, and uebungText needs it and
    // the lesson in place.
    u.name = uebungsName(alsPfad(pfad));
    u.lektion = lektionText(sitz.lektion());
    if (const std::string problem = sicherSchreiben(alsPfad(pfad), uebungText(u));
        !problem.empty()) {
        meldung("Impossible d'enregistrer l'exercice « " + alsPfad(dateiNameZeigen(pfad)) +
                " » : " + problem + ".");
        return;
    }
    letzteMeldung = QStringLiteral("Exercice enregistré : « %1 ».").arg(dateiNameZeigen(pfad));
    statusZeigen();
}

// Makes the handout of the present vine. With a drucker it paints there and pfad is not used; with
// null it writes a PDF to pfad. The text returned describes a failure for the learner.
std::string TForm1::ficheSchreiben(QPagedPaintDevice* drucker, const QString& pfad,
                                   const QString& schueler)
{
    zuegeNachholen();
    if (hintergrund.laeuft())
        return {};
    // With nothing chosen the index is -1 and becomes 0, the first system. The list must not be
    // empty, or the upper bound would lie below the lower.
    const int i = std::clamp(lehrAnsicht->systemWahl->currentIndex(), 0,
                             static_cast<int>(erziehungsRegeln().size()) - 1);
    const erziehungsRegel& regel =
        lehrAnsicht->regeln.fuer(erziehungsRegeln()[static_cast<std::size_t>(i)]);
    const regelTafel regeln = lehrAnsicht->regeln;
    const QString titel = aktuelleUebung ? QString::fromStdString(aktuelleUebung->titel)
                                         : QStringLiteral("Taille de la vigne");
    const QString aufgabe =
        aktuelleUebung ? QString::fromStdString(aktuelleUebung->aufgabe) : QString();
    const hintergrundFortschritt angabe{QStringLiteral("Préparation de la fiche…")};
    return imHintergrund(
        [&]() -> std::string {
            // Drawing needs copies and pictures of the vine. Running out of memory becomes a
            // message here instead of an exception leaving the work.
            try {
                ficheInhalt inhalt = ficheVorbereiten(kern, regel, regeln);
                inhalt.titel = titel;
                inhalt.aufgabe = aufgabe;
                inhalt.schueler = schueler;
                inhalt.datum = QDate::currentDate();
                if (!drucker)
                    return fichePdf(inhalt, pfad);
                if (!ficheMalen(*drucker, inhalt))
                    return "L'impression n'a pas pu commencer.";
                return {};
            } catch (const std::bad_alloc&) {
                return bildOhneSpeicher;
            }
        },
        &angabe);
}

// An empty name is allowed: only "cancel" ends here, which is why ok is asked and not the text.
void TForm1::ficheClick()
{
    bool ok = false;
    const QString name = schuelerName(ok);
    if (!ok)
        return;
    // Kept before the file is chosen, so the name is proposed again even if the next dialog is
    // cancelled.
    letzterSchueler = name;
    const QString pfad = ficheZiel();
    if (pfad.isEmpty())
        return;
    const std::string text = ficheSchreiben(nullptr, pfad, name);
    if (!text.empty()) {
        meldung(text);
        return;
    }
    letzteMeldung = QStringLiteral("Fiche enregistrée : « %1 ».").arg(dateiNameZeigen(pfad));
    statusZeigen();
}

void TForm1::ficheDruckenClick()
{
    bool ok = false;
    const QString name = schuelerName(ok);
    if (!ok)
        return;
    letzterSchueler = name;
    // Set up before the dialog, which works on this same printer and changes it to the user's
    // choice. Unlike druckenClick, no landscape page is asked for.
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setDocName(QStringLiteral("Fiche, ") + monatUndJahr(kern));
    if (!druckDialog(drucker))
        return;
    meldung(ficheSchreiben(&drucker, {}, name));
}

// Sets two files side by side, both laid out for this window's size and judged by the same rule,
// so that differences come from the cuts. The window's own vine takes no part and is not changed.
void TForm1::vergleichenClick()
{
    if (hintergrund.laeuft())
        return;
    const QStringList dateien = vergleichDateien();
    if (dateien.size() != 2)
        return;
    const int i = std::clamp(lehrAnsicht->systemWahl->currentIndex(), 0,
                             static_cast<int>(erziehungsRegeln().size()) - 1);
    const erziehungsRegel& regel =
        lehrAnsicht->regeln.fuer(erziehungsRegeln()[static_cast<std::size_t>(i)]);
    const regelTafel regeln = lehrAnsicht->regeln;
    const int breite = kern.ansicht.fensterBreite;
    const int hoehe = kern.ansicht.fensterHoehe;
    vergleichsBild erste;
    vergleichsBild zweite;
    const hintergrundFortschritt angabe{QStringLiteral("Comparaison des deux tailles…")};
    const std::string fehler = imHintergrund(
        [&]() -> std::string {
            try {
                // The sides are read one after the other. If the first fails, its message is
                // returned and the second file is not opened.
                erste = seiteVergleichen(dateien[0], breite, hoehe, regel, regeln);
                if (!erste.fehler.empty())
                    return erste.fehler;
                zweite = seiteVergleichen(dateien[1], breite, hoehe, regel, regeln);
                return zweite.fehler;
            } catch (const std::bad_alloc&) {
                return bildOhneSpeicher;
            }
        },
        &angabe);
    if (!fehler.empty()) {
        meldung(fehler);
        return;
    }
    if (vergleichDialog)
        vergleichDialog->deleteLater();
    vergleichDialog = new vergleichFenster(erste, zweite, this);
    vergleichDialog->setAttribute(Qt::WA_DeleteOnClose);
    // Centred on the screen the main window stands on, within the part that task bars leave free.
    if (const QScreen* schirm = screen())
        vergleichDialog->move(schirm->availableGeometry().center() -
                              vergleichDialog->rect().center());
    vergleichDialog->show();
}

// Proposes the last name, so that a second handout for the same learner needs no typing. ok tells
// a cancelled dialog from an empty name; blanks around the name are dropped.
QString TForm1::schuelerName(bool& ok)
{
    return QInputDialog::getText(this, QStringLiteral("Fiche"), QStringLiteral("Nom de l'élève :"),
                                 QLineEdit::Normal, letzterSchueler, &ok)
        .trimmed();
}

// Changes u only when the dialog is accepted, and then only the title, the task and the system.
// Its name and lesson are left to the caller.
bool TForm1::uebungAngaben(uebung& u)
{
    uebungAngabenDialog dialog(u, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const uebung angaben = dialog.angaben();
    u.titel = angaben.titel;
    u.aufgabe = angaben.aufgabe;
    u.system = angaben.system;
    return true;
}

namespace {

// The one file dialog behind all the choices below. An empty result means that nothing was chosen,
// and the callers stop on it without a message.
QString dateiDialog(QWidget* eltern, const QString& titel, bool speichern,
                    const QStringList& filter, const QString& endung, const QString& ordner)
{
    QFileDialog dialog(eltern, titel, ordner);
    // Qt's own dialog is used, since the locale set on the next line has no hold on the system's.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLocale(QLocale(QLocale::French, QLocale::France));
    dialog.setAcceptMode(speichern ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Opening demands a file that exists; saving must accept a name that does not exist yet.
    dialog.setFileMode(speichern ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(filter);
    // Added when a name is typed without an ending: "hiver" becomes "hiver.exercice". When
    // opening, the ending is left empty and names stay as typed.
    if (!endung.isEmpty())
        dialog.setDefaultSuffix(endung);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

} // namespace

QString TForm1::uebungZumSpeichern()
{
    return dateiDialog(this, QStringLiteral("Enregistrer comme exercice"), true,
                       {uebungFilter, alleDateien}, QStringLiteral("exercice"), dialoge.ordner());
}

QString TForm1::uebungZumOeffnen()
{
    return dateiDialog(this, QStringLiteral("Ouvrir un exercice"), false,
                       {uebungFilter, alleDateien}, {}, dialoge.ordner());
}

QString TForm1::ficheZiel()
{
    return dateiDialog(this, QStringLiteral("Enregistrer la fiche"), true,
                       {ficheFilter, alleDateien}, QStringLiteral("pdf"), dialoge.ordner());
}

// Gives both files or none, so vergleichenClick need only check for two. The second dialog opens
// in the folder of the first file.
QStringList TForm1::vergleichDateien()
{
    const QString erste = dateiDialog(this, QStringLiteral("Comparer : la première taille"), false,
                                      {vergleichFilter, alleDateien}, {}, dialoge.ordner());
    if (erste.isEmpty())
        return {};
    const QString zweite =
        dateiDialog(this, QStringLiteral("Comparer : la seconde taille"), false,
                    {vergleichFilter, alleDateien}, {}, QFileInfo(erste).absolutePath());
    if (zweite.isEmpty())
        return {};
    return {erste, zweite};
}

} // namespace taille
