/*
 * Two dialogs: one offers the states of the session's history, the other steps through a lesson.
 * The first only reads the session and gives back a row; the main window makes the jump. The
 * second holds the lesson twice, as the flat command list befehle and as schritte, whose ende
 * marks how far into the commands a step reaches. Buttons and list rows lead to gehe, which lets
 * the main window run a range of commands and then has zeigen refresh the display. reihen maps
 * list rows to steps, and fuettert tells the code's own row changes from the user's. Notes change
 * befehle and schritte together, without a replay.
 */
#include "fenster/verlaufFenster.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/lektionsFormat.h"
#include "fenster/tform1.h"

namespace taille {

namespace {

// The length is passed along, so the text is not cut at a zero byte.
QString utf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// Row 0 is the start and row i the state after the i-th step still kept, so rows and s.position()
// count alike. position() must lie between 0 and the number of step texts, since its row is used
// unchecked below.
verlaufListe::verlaufListe(const sitzung& s, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("verlaufListe"));
    setWindowTitle(QStringLiteral("Historique"));
    auto* spalte = new QVBoxLayout(this);
    QString text = QStringLiteral("Choisissez une étape : la vigne revient à l'état qui la suit.");
    if (s.vergessen() > 0)
        text += QStringLiteral("\nLes %1 premières étapes ont été oubliées : la mémoire réservée "
                               "à l'historique est pleine.")
                    .arg(s.vergessen());
    hinweis = new QLabel(text, this);
    hinweis->setWordWrap(true);
    spalte->addWidget(hinweis);

    liste = new QListWidget(this);
    liste->setObjectName(QStringLiteral("schritte"));
    liste->addItem(s.vergessen() > 0 ? QStringLiteral("départ (après les étapes oubliées)")
                                     : QStringLiteral("départ"));
    const std::vector<std::string> texte = s.schrittTexte();
    // The numbers go on counting over the forgotten steps: with 3 forgotten, the first text kept
    // is shown as "4." although it sits in row 1. The step's text is filled in last, so a "%1"
    // inside it stays as it is.
    for (std::size_t i = 0; i < texte.size(); ++i)
        liste->addItem(QStringLiteral("%1. %2")
                           .arg(s.vergessen() + static_cast<int>(i) + 1)
                           .arg(utf8(texte[i])));
    // With 5 steps and position 3, rows 4 and 5 are greyed. They remain selectable, which is how
    // undone steps are reached again.
    for (int i = s.position() + 1; i < liste->count(); ++i) {
        // Undone, but still there to come back to.
        QListWidgetItem* eintrag = liste->item(i);
        eintrag->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
        eintrag->setText(eintrag->text() + QStringLiteral("  (annulée)"));
    }
    QListWidgetItem* hier = liste->item(s.position());
    QFont fett = hier->font();
    fett.setBold(true);
    hier->setFont(fett);
    hier->setText(hier->text() + QStringLiteral("   ◀ état actuel"));
    // The state now is preselected, so accepting at once gives back the current position.
    liste->setCurrentRow(s.position());
    spalte->addWidget(liste);

    auto* knoepfe = new QDialogButtonBox(this);
    QPushButton* gehen =
        knoepfe->addButton(QStringLiteral("Aller à cette étape"), QDialogButtonBox::AcceptRole);
    gehen->setDefault(true);
    knoepfe->addButton(QStringLiteral("Fermer"), QDialogButtonBox::RejectRole);
    spalte->addWidget(knoepfe);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Activating a row, by double click or the Enter key depending on the platform, counts as
    // pressing the accept button.
    connect(liste, &QListWidget::itemActivated, this, &QDialog::accept);
    resize(420, 360);
}

void verlaufListe::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A list scrolls only once it is shown: the last line first, then the state now.
    liste->scrollToBottom();
    // EnsureVisible moves the list no further than needed, so coming from the bottom as many of
    // the later steps as possible stay in view.
    liste->scrollToItem(liste->currentItem(), QAbstractItemView::EnsureVisible);
}

// The row on the scale of the session's position, or -1 when none is current; the caller must
// check for that before it jumps.
int verlaufListe::gewaehlt() const
{
    return liste->currentRow();
}

// Takes over the commands and their steps; entry 0 of schritte is the lesson's start. Nothing is
// played here, and the status line and the buttons' states are set only by the first gehe, which
// the main window calls right after construction.
lektionSpieler::lektionSpieler(TForm1& f, const QString& name, std::vector<befehl> lektion,
                               std::vector<lektionsSchritt> stellen)
    : QDialog(&f), fenster(f), befehle(std::move(lektion)), schritte(std::move(stellen))
{
    setObjectName(QStringLiteral("lektionSpieler"));
    setWindowTitle(QStringLiteral("Leçon : %1").arg(name));
    // The main window stays usable beside the player, so that the learner can take over in the
    // middle of a lesson.
    setModal(false);
    auto* spalte = new QVBoxLayout(this);
    stand = new QLabel(this);
    spalte->addWidget(stand);

    liste = new QListWidget(this);
    liste->setObjectName(QStringLiteral("schritte"));
    spalte->addWidget(liste);
    nurWichtige =
        new QCheckBox(QStringLiteral("sans les branches annulées ni les répétitions"), this);
    nurWichtige->setObjectName(QStringLiteral("nurWichtige"));
    spalte->addWidget(nurWichtige);
    notiz = new QLabel(this);
    notiz->setObjectName(QStringLiteral("notiz"));
    notiz->setWordWrap(true);
    notiz->setTextFormat(Qt::RichText);
    spalte->addWidget(notiz);
    // Needs liste and nurWichtige to exist already. zeigen could not run yet, as it also touches
    // the four buttons created below.
    listeFuellen();

    auto* zeile = new QHBoxLayout;
    const auto knopf = [this, zeile](const char* objektName, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(objektName));
        // In a dialog a push button is an auto default one unless told otherwise, and Enter would
        // then press it.
        b->setAutoDefault(false);
        zeile->addWidget(b);
        return b;
    };
    debut = knopf("debut", QStringLiteral("début"));
    precedent = knopf("precedent", QStringLiteral("précédent"));
    suivant = knopf("suivant", QStringLiteral("suivant"));
    fin = knopf("fin", QStringLiteral("fin"));
    spalte->addLayout(zeile);
    auto* lehrerZeile = new QHBoxLayout;
    annoter = new QPushButton(QStringLiteral("annoter l'étape…"), this);
    annoter->setObjectName(QStringLiteral("annoter"));
    annoter->setAutoDefault(false);
    speichern = new QPushButton(QStringLiteral("enregistrer la leçon…"), this);
    speichern->setObjectName(QStringLiteral("leconAnnoteeSpeichern"));
    speichern->setAutoDefault(false);
    lehrerZeile->addWidget(annoter);
    lehrerZeile->addWidget(speichern);
    spalte->addLayout(lehrerZeile);
    auto* hilfe = new QLabel(QStringLiteral("Vous pouvez reprendre la main à tout moment : la "
                                            "leçon s'arrête là, et l'historique continue "
                                            "depuis cette étape."),
                             this);
    hilfe->setWordWrap(true);
    spalte->addWidget(hilfe);

    connect(debut, &QPushButton::clicked, this, [this] { gehe(0); });
    connect(precedent, &QPushButton::clicked, this, [this] { gehe(pos - 1); });
    connect(suivant, &QPushButton::clicked, this, [this] { gehe(pos + 1); });
    connect(fin, &QPushButton::clicked, this, [this] { gehe(schrittAnzahl()); });
    // A row is not a step number once the list is filtered, hence the way through reihen. Row -1,
    // sent when no row is current, is ignored, as are changes made while fuettert is set.
    connect(liste, &QListWidget::currentRowChanged, this, [this](int reihe) {
        if (!fuettert && reihe >= 0 && static_cast<std::size_t>(reihe) < reihen.size())
            gehe(static_cast<int>(reihen[static_cast<std::size_t>(reihe)]));
    });
    // Refilling loses the current row, so zeigen has to follow to select it again. The step
    // reached stays the same.
    connect(nurWichtige, &QCheckBox::toggled, this, [this] {
        listeFuellen();
        zeigen();
    });
    connect(annoter, &QPushButton::clicked, this, &lektionSpieler::annotierenDialog);
    connect(speichern, &QPushButton::clicked, this, &lektionSpieler::speichernClick);
    resize(360, 400);
}

// Plays the lesson to the state after step ziel. pos moves there even if a command reported an
// error, because the window runs the whole range and returns the first message.
void lektionSpieler::gehe(int ziel)
{
    // The buttons pass pos - 1 and pos + 1 unchecked; the clamp keeps them within the steps.
    ziel = std::clamp(ziel, 0, schrittAnzahl());
    if (ziel == pos)
        return;
    // Set during the whole playing, so that a row change in the meantime does not start a second
    // gehe.
    fuettert = true;
    // Forward, the window goes on from where it is; back, the lesson starts again from its start.
    const std::size_t von = pos >= 0 && ziel > pos ? schritte[pos].ende : 0;
    // With ends 1, 4 and 6, going from step 1 to step 2 runs commands 4 and 5, while going from
    // step 2 back to step 1 runs commands 0 to 3.
    const std::string erste = fenster.lektionSpielen(befehle, von, schritte[ziel].ende);
    pos = ziel;
    zeigen();
    fuettert = false;
    fenster.meldung(erste);
}

// Brings the status line, list row, notes and buttons in line with pos; it plays nothing.
void lektionSpieler::zeigen()
{
    stand->setText(pos == 0 ? QStringLiteral("Début de la leçon (%1 étapes)").arg(schrittAnzahl())
                            : QStringLiteral("Étape %1 sur %2").arg(pos).arg(schrittAnzahl()));
    // The row of the step, or of the last one shown before it.
    int reihe = 0;
    // If the filter leaves steps 0, 2 and 5 and pos is 4, row 1 is chosen, the one of step 2.
    for (std::size_t r = 0; r < reihen.size(); ++r)
        if (static_cast<int>(reihen[r]) <= pos)
            reihe = static_cast<int>(r);
    // setCurrentRow reports the change at once. Unguarded, the example above would make the lesson
    // jump from step 4 to step 2. The old value is restored because gehe calls this with the flag
    // already set.
    const bool vorher = fuettert;
    fuettert = true;
    liste->setCurrentRow(reihe);
    fuettert = vorher;
    QStringList teile;
    if (pos >= 0) {
        const lektionsSchritt& s = schritte[static_cast<std::size_t>(pos)];
        // The label shows rich text, so the lesson's own words are escaped: a "<" in a name
        // appears as such instead of starting a tag.
        if (!s.name.empty())
            teile << QStringLiteral("<b>%1</b>").arg(utf8(s.name).toHtmlEscaped());
        if (!s.kommentar.empty())
            teile << QStringLiteral("Commentaire : %1").arg(utf8(s.kommentar).toHtmlEscaped());
        if (!s.frage.empty())
            teile << QStringLiteral("<i>Question : %1</i>").arg(utf8(s.frage).toHtmlEscaped());
    }
    notiz->setText(teile.join(QStringLiteral("<br>")));
    notiz->setVisible(!teile.isEmpty());
    debut->setEnabled(pos > 0);
    precedent->setEnabled(pos > 0);
    suivant->setEnabled(pos < schrittAnzahl());
    fin->setEnabled(pos < schrittAnzahl());
}

// Rebuilds reihen and the list together, one row for each entry in the same order. It leaves no
// row selected; zeigen does that afterwards.
void lektionSpieler::listeFuellen()
{
    const bool vorher = fuettert;
    fuettert = true;
    liste->clear();
    reihen.clear();
    if (nurWichtige->isChecked()) {
        reihen = lektionsSchritteGefiltert(schritte);
    } else {
        for (std::size_t i = 0; i < schritte.size(); ++i)
            reihen.push_back(i);
    }
    for (const std::size_t i : reihen) {
        const lektionsSchritt& s = schritte[i];
        QString text = i == 0 ? QStringLiteral("début de la leçon") : utf8(s.text);
        if (!s.name.empty())
            text = utf8(s.name);
        // The number is the step's own, not the row's, so a filtered list shows gaps, as in "2."
        // followed by "5.".
        if (i > 0)
            text = QStringLiteral("%1. %2").arg(i).arg(text);
        // A question takes precedence: a step with both a comment and a question gets only the
        // "?".
        if (!s.kommentar.empty() || !s.frage.empty())
            text += s.frage.empty() ? QStringLiteral("  ✎") : QStringLiteral("  ?");
        liste->addItem(text);
    }
    fuettert = vorher;
}

// Replaces all three notes of a step at once; an empty text removes that note. Steps outside the
// range are ignored.
void lektionSpieler::annotieren(int schritt, const std::string& name, const std::string& kommentar,
                                const std::string& frage)
{
    if (schritt < 0 || schritt > schrittAnzahl())
        return;
    lektionsSchritt& s = schritte[static_cast<std::size_t>(schritt)];
    // The notes stand right after the step's last command, those of before replaced.
    std::size_t von = s.ende;
    std::size_t bis = von;
    const auto istNotiz = [](befehlArt art) {
        return art == befehlArt::schrittName || art == befehlArt::schrittKommentar ||
               art == befehlArt::schrittFrage;
    };
    while (bis < befehle.size() && istNotiz(befehle[bis].art))
        ++bis;
    std::vector<befehl> neu;
    // simplified() also trims the ends and joins runs of spaces, so "a", a line break and "b"
    // become "a b". A text of nothing but spaces counts as empty.
    const auto notieren = [&neu](befehlArt art, const std::string& text) {
        // One line each in the lesson: a line break would end it.
        QString zeile = utf8(text).simplified();
        if (zeile.isEmpty())
            return;
        befehl b = befehlMit(art);
        b.datei = zeile.toStdString();
        neu.push_back(std::move(b));
    };
    notieren(befehlArt::schrittName, name);
    notieren(befehlArt::schrittKommentar, kommentar);
    notieren(befehlArt::schrittFrage, frage);
    befehle.erase(befehle.begin() + static_cast<std::ptrdiff_t>(von),
                  befehle.begin() + static_cast<std::ptrdiff_t>(bis));
    befehle.insert(befehle.begin() + static_cast<std::ptrdiff_t>(von), neu.begin(), neu.end());
    // Signed, since the notes may become fewer: three old ones replaced by one gives -2.
    const std::ptrdiff_t verschoben =
        static_cast<std::ptrdiff_t>(neu.size()) - static_cast<std::ptrdiff_t>(bis - von);
    // Later steps move with their commands: with ends 1, 4 and 6, two new notes on step 1 go in at
    // index 4 and step 2 then ends at 8. The step's own end stays 4, as its notes lie behind it.
    // Without this shift gehe would run the wrong ranges.
    for (std::size_t k = static_cast<std::size_t>(schritt) + 1; k < schritte.size(); ++k)
        schritte[k].ende =
            static_cast<std::size_t>(static_cast<std::ptrdiff_t>(schritte[k].ende) + verschoben);
    // Cleared first, because neu holds only the notes that are not empty. The step then receives
    // the tidied texts, the same as in the commands.
    s.name.clear();
    s.kommentar.clear();
    s.frage.clear();
    for (const befehl& b : neu)
        (b.art == befehlArt::schrittName        ? s.name
         : b.art == befehlArt::schrittKommentar ? s.kommentar
                                                : s.frage) = b.datei;
    listeFuellen();
    zeigen();
}

// Asks for the notes of the step reached, filled in with the present ones; nothing changes unless
// the dialog is accepted.
void lektionSpieler::annotierenDialog()
{
    if (pos < 0)
        return;
    const lektionsSchritt& s = schritte[static_cast<std::size_t>(pos)];
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("annotierenDialog"));
    dialog.setWindowTitle(pos == 0 ? QStringLiteral("Annoter le début de la leçon")
                                   : QStringLiteral("Annoter l'étape %1").arg(pos));
    auto* form = new QFormLayout(&dialog);
    auto* name = new QLineEdit(utf8(s.name), &dialog);
    name->setObjectName(QStringLiteral("notizName"));
    // Shows what the list falls back on when the name is left empty.
    name->setPlaceholderText(utf8(s.text));
    auto* kommentar = new QLineEdit(utf8(s.kommentar), &dialog);
    kommentar->setObjectName(QStringLiteral("notizKommentar"));
    auto* frage = new QLineEdit(utf8(s.frage), &dialog);
    frage->setObjectName(QStringLiteral("notizFrage"));
    form->addRow(QStringLiteral("&Nom de l'étape :"), name);
    form->addRow(QStringLiteral("&Commentaire :"), kommentar);
    form->addRow(QStringLiteral("&Question à la classe :"), frage);
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    knoepfe->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    connect(knoepfe, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(knoepfe);
    dialog.resize(460, dialog.sizeHint().height());
    if (dialog.exec() != QDialog::Accepted)
        return;
    annotieren(pos, name->text().toStdString(), kommentar->text().toStdString(),
               frage->text().toStdString());
}

// The notes are already among the commands, so the list is handed over as it stands, whichever
// step is reached.
void lektionSpieler::speichernClick()
{
    fenster.lektionAlsDateiSichern(befehle);
}

} // namespace taille
