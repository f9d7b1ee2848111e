/*
 * Builds the dialogs for class work: one presents an exercise, one asks for the details under
 * which an exercise is saved, and one sets two prunings side by side. Each is put together in its
 * constructor from the data passed in, and Qt's parent widgets own the parts. The caller gets
 * results through the dialog's accept or reject, and from angaben for the details entered. Texts
 * that go into HTML are escaped before the markup is put around them.
 */
#include "fenster/klassenDialoge.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>

namespace taille {

namespace {

// Turns each sentence of the report into a paragraph of its own, with sign and colour for what
// fits and what deviates.
QString berichtHtml(const vergleichsSeite& s)
{
    QString html;
    for (const berichtSatz& satz : berichtSaetze(s.bericht)) {
        // Escaped before it goes into the markup, so a "<" in a sentence is shown and not read as
        // a tag.
        const QString t = QString::fromStdString(satz.text).toHtmlEscaped();
        switch (satz.was) {
        case berichtSatz::art::titel:
            html += QStringLiteral("<p><b>%1</b></p>").arg(t);
            break;
        case berichtSatz::art::text:
            html += QStringLiteral("<p>%1</p>").arg(t);
            break;
        case berichtSatz::art::passt:
            html += QStringLiteral("<p style='color:#148c28'>✔ %1</p>").arg(t);
            break;
        case berichtSatz::art::weicht:
            html += QStringLiteral("<p style='color:#c81e1e'>✘ %1</p>").arg(t);
            break;
        }
    }
    return html;
}

// Scales to the given width and keeps the proportions, so the height follows from the image. A
// null image gets a line of text in its place.
QLabel* bildLabel(const QImage& bild, int breite, const QString& name, QWidget* eltern)
{
    auto* label = new QLabel(eltern);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    if (bild.isNull())
        label->setText(QStringLiteral("(pas d'image)"));
    else
        label->setPixmap(QPixmap::fromImage(bild.scaledToWidth(breite, Qt::SmoothTransformation)));
    return label;
}

} // namespace

// Reads u only while it is being built. u.system must point to a rule, since its name is read
// without a check.
aufgabeFenster::aufgabeFenster(const uebung& u, QWidget* eltern) : QDialog(eltern)
{
    setObjectName(QStringLiteral("aufgabeFenster"));
    setWindowTitle(QStringLiteral("Exercice"));
    auto* spalte = new QVBoxLayout(this);
    // The title is escaped first and the tag added after, so only the tag acts as markup; QLabel
    // recognises the heading by it.
    auto* titel = new QLabel(
        QString::fromStdString(u.titel).toHtmlEscaped().prepend(QStringLiteral("<h3>")), this);
    titel->setObjectName(QStringLiteral("aufgabeTitel"));
    spalte->addWidget(titel);
    auto* text = new QLabel(QString::fromStdString(u.aufgabe), this);
    text->setObjectName(QStringLiteral("aufgabeText"));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    spalte->addWidget(text);
    auto* system = new QLabel(
        QStringLiteral("Système de conduite : %1").arg(QString::fromUtf8(u.system->name)), this);
    system->setObjectName(QStringLiteral("aufgabeSystem"));
    spalte->addWidget(system);
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // Only the label changes. The button keeps its accept role, so the box still sends accepted.
    knoepfe->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Commencer"));
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    spalte->addWidget(knoepfe);
    // The statement wraps, so the dialog needs a least width to keep it from becoming a narrow
    // column.
    setMinimumWidth(420);
}

// vorschlag fills the fields in advance and must have a system, which is read without a check. The
// list of systems keeps the order of erziehungsRegeln(), because angaben turns the chosen index
// back into a rule.
uebungAngabenDialog::uebungAngabenDialog(const uebung& vorschlag, QWidget* eltern) : QDialog(eltern)
{
    setObjectName(QStringLiteral("uebungAngabenDialog"));
    setWindowTitle(QStringLiteral("Enregistrer comme exercice"));
    auto* form = new QFormLayout(this);
    titel = new QLineEdit(QString::fromStdString(vorschlag.titel), this);
    titel->setObjectName(QStringLiteral("uebungTitel"));
    form->addRow(QStringLiteral("&Titre :"), titel);
    aufgabe = new QPlainTextEdit(QString::fromStdString(vorschlag.aufgabe), this);
    aufgabe->setObjectName(QStringLiteral("uebungAufgabe"));
    aufgabe->setPlaceholderText(QStringLiteral("Ce que l'élève doit faire…"));
    form->addRow(QStringLiteral("É&noncé :"), aufgabe);
    system = new QComboBox(this);
    system->setObjectName(QStringLiteral("uebungSystem"));
    for (const erziehungsRegel& r : erziehungsRegeln()) {
        system->addItem(QString::fromUtf8(r.name));
        // A rule matches by address or by its art, so a suggestion that points to a copy of a rule
        // is found too. The loop runs on after a match, so the last one wins; with none, the first
        // entry stays selected.
        if (&r == vorschlag.system || r.art == vorschlag.system->art)
            system->setCurrentIndex(system->count() - 1);
    }
    form->addRow(QStringLiteral("&Système :"), system);
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    knoepfe->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Enregistrer…"));
    knoepfe->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(knoepfe);
    // Without a title the exercise cannot be offered in a menu.
    const auto pruefenJetzt = [this, knoepfe] {
        knoepfe->button(QDialogButtonBox::Ok)->setEnabled(!titel->text().trimmed().isEmpty());
    };
    // The button follows each change of the title; one made only of spaces counts as empty.
    connect(titel, &QLineEdit::textChanged, this, pruefenJetzt);
    // textChanged does not come for the text given to the constructor, so the first state is set
    // by hand.
    pruefenJetzt();
    resize(480, 300);
}

// Sets title, statement and system only; the other members of u keep their defaults. Can be called
// as long as the dialog exists, also after it has closed.
uebung uebungAngabenDialog::angaben() const
{
    uebung u;
    // One line each: the file keeps the title on one line and the statement line by line.
    u.titel = titel->text().simplified().toStdString();
    QString text = aufgabe->toPlainText();
    text.replace(QLatin1Char('\r'), QString());
    QStringList zeilen = text.split(QLatin1Char('\n'));
    // Trims each line and shrinks runs of blanks inside it to one: "  Garder   deux yeux " becomes
    // "Garder deux yeux".
    for (QString& z : zeilen)
        z = z.simplified();
    // Only empty lines at the end are dropped; those between paragraphs stay. "a", "", "b", ""
    // becomes "a", "", "b".
    while (!zeilen.isEmpty() && zeilen.back().isEmpty())
        zeilen.removeLast();
    u.aufgabe = zeilen.join(QLatin1Char('\n')).toStdString();
    const int i = system->currentIndex();
    const auto& alle = erziehungsRegeln();
    // Falls back to the first rule when nothing is selected, so system is never null; the table
    // must hold at least one rule. u does not own the rule, it only points to it.
    u.system = i >= 0 && i < static_cast<int>(alle.size()) ? &alle[static_cast<std::size_t>(i)]
                                                           : &alle.front();
    return u;
}

// Puts both prunings into one grid, a column each, above the list of differences. The two pictures
// are read only here; unterschiedListe is kept as a member.
vergleichFenster::vergleichFenster(const vergleichsBild& erste, const vergleichsBild& zweite,
                                   QWidget* eltern)
    : QDialog(eltern)
{
    setObjectName(QStringLiteral("vergleichFenster"));
    setWindowTitle(QStringLiteral("Comparer deux tailles"));
    auto* spalte = new QVBoxLayout(this);
    // Made without a parent: the scroll area takes it over in setWidget below.
    auto* inhalt = new QWidget;
    auto* raster = new QGridLayout(inhalt);
    // Two columns as wide as the screen allows, the look ahead's pictures half as wide.
    QSize platz(1024, 768);
    // Without a parent widget there is no screen to ask, and the size of 1024 by 768 above is
    // used.
    if (const QScreen* schirm = eltern ? eltern->screen() : nullptr)
        platz = schirm->availableGeometry().size();
    // Nine tenths of the screen, less 90 for borders and gaps, shared by two columns. A width of
    // 1024 gives (921 - 90) / 2 = 415; 1920 would give 819 and is held at 520.
    const int bildBreite = std::clamp((platz.width() * 9 / 10 - 90) / 2, 240, 520);
    const vergleichsBild* seiten[] = {&erste, &zweite};
    for (int k = 0; k < 2; ++k) {
        const vergleichsBild& s = *seiten[k];
        // The number goes onto the object names, so the same part can be found separately in each
        // column.
        const QString nr = QString::number(k + 1);
        auto* name = new QLabel(
            QStringLiteral("<b>%1</b>").arg(QString::fromStdString(s.seite.name).toHtmlEscaped()),
            inhalt);
        name->setObjectName(QStringLiteral("vergleichName") + nr);
        // Both columns use the same rows for name, picture, report and look ahead, so like stands
        // beside like even when one side is taller.
        raster->addWidget(name, 0, k);
        raster->addWidget(
            bildLabel(s.jetzt, bildBreite, QStringLiteral("vergleichBild") + nr, inhalt), 1, k);
        auto* bericht = new QTextBrowser(inhalt);
        bericht->setObjectName(QStringLiteral("vergleichBericht") + nr);
        bericht->setHtml(berichtHtml(s.seite));
        bericht->setMinimumHeight(160);
        raster->addWidget(bericht, 2, k);
        auto* vorschau = new QWidget(inhalt);
        auto* zeile = new QGridLayout(vorschau);
        zeile->setContentsMargins(0, 0, 0, 0);
        zeile->addWidget(new QLabel(QStringLiteral("Au débourrement"), vorschau), 0, 0,
                         Qt::AlignCenter);
        zeile->addWidget(new QLabel(QStringLiteral("À la vendange"), vorschau), 0, 1,
                         Qt::AlignCenter);
        // The 6 taken off leaves room for the gap between the two pictures: with a column of 415
        // each is 201 wide, together 402.
        zeile->addWidget(bildLabel(s.austrieb, bildBreite / 2 - 6,
                                   QStringLiteral("vergleichAustrieb") + nr, vorschau),
                         1, 0);
        zeile->addWidget(
            bildLabel(s.ernte, bildBreite / 2 - 6, QStringLiteral("vergleichErnte") + nr, vorschau),
            1, 1);
        raster->addWidget(vorschau, 3, k);
    }
    auto* rollen = new QScrollArea(this);
    rollen->setWidget(inhalt);
    rollen->setWidgetResizable(true);
    // The stretch gives the scroll area the spare height when the window grows, while the list of
    // differences below is held to 150.
    spalte->addWidget(rollen, 1);

    // The order matters: the heading speaks of what the second pruning does differently, so the
    // first is the one it is measured against.
    unterschiedListe = unterschiede(erste.seite, zweite.seite);
    QString html = QStringLiteral("<b>Ce que la seconde taille fait autrement :</b><ul>");
    for (const std::string& u : unterschiedListe)
        html += QStringLiteral("<li>%1</li>").arg(QString::fromStdString(u).toHtmlEscaped());
    // Two equal prunings get a sentence saying so instead of an empty list.
    if (unterschiedListe.empty())
        html += QStringLiteral("<li>rien : les deux tailles se valent.</li>");
    html += QStringLiteral("</ul>");
    auto* liste = new QTextBrowser(this);
    liste->setObjectName(QStringLiteral("vergleichUnterschiede"));
    liste->setHtml(html);
    liste->setMaximumHeight(150);
    spalte->addWidget(liste);
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Close, this);
    knoepfe->button(QDialogButtonBox::Close)->setText(QStringLiteral("Fermer"));
    // The Close button has the reject role, so the box sends rejected and not accepted.
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    spalte->addWidget(knoepfe);
    // Wide enough for both columns plus the same 90 as above, 920 for columns of 415, but at most
    // 95 percent of the screen. The 230 added to the height is for what stands outside the
    // scrolled content.
    resize(QSize(2 * bildBreite + 90, inhalt->sizeHint().height() + 230).boundedTo(platz * 0.95));
}

} // namespace taille
