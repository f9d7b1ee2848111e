#include "fenster/verlaufFenster.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "fenster/tform1.h"

namespace taille {

namespace {

QString utf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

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
    for (std::size_t i = 0; i < texte.size(); ++i)
        liste->addItem(QStringLiteral("%1. %2")
                           .arg(s.vergessen() + static_cast<int>(i) + 1)
                           .arg(utf8(texte[i])));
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
    connect(liste, &QListWidget::itemActivated, this, &QDialog::accept);
    resize(420, 360);
}

void verlaufListe::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A list scrolls only once it is shown: the last line first, then the state now.
    liste->scrollToBottom();
    liste->scrollToItem(liste->currentItem(), QAbstractItemView::EnsureVisible);
}

int verlaufListe::gewaehlt() const
{
    return liste->currentRow();
}

lektionSpieler::lektionSpieler(TForm1& f, const QString& name, std::vector<befehl> lektion,
                               std::vector<lektionsSchritt> stellen)
    : QDialog(&f), fenster(f), befehle(std::move(lektion)), schritte(std::move(stellen))
{
    setObjectName(QStringLiteral("lektionSpieler"));
    setWindowTitle(QStringLiteral("Leçon : %1").arg(name));
    setModal(false);
    auto* spalte = new QVBoxLayout(this);
    stand = new QLabel(this);
    spalte->addWidget(stand);

    liste = new QListWidget(this);
    liste->setObjectName(QStringLiteral("schritte"));
    liste->addItem(QStringLiteral("début de la leçon"));
    for (std::size_t i = 1; i < this->schritte.size(); ++i)
        liste->addItem(QStringLiteral("%1. %2").arg(i).arg(utf8(this->schritte[i].text)));
    spalte->addWidget(liste);

    auto* zeile = new QHBoxLayout;
    const auto knopf = [this, zeile](const char* objektName, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(objektName));
        b->setAutoDefault(false);
        zeile->addWidget(b);
        return b;
    };
    debut = knopf("debut", QStringLiteral("début"));
    precedent = knopf("precedent", QStringLiteral("précédent"));
    suivant = knopf("suivant", QStringLiteral("suivant"));
    fin = knopf("fin", QStringLiteral("fin"));
    spalte->addLayout(zeile);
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
    connect(liste, &QListWidget::currentRowChanged, this, [this](int reihe) {
        if (!fuettert && reihe >= 0)
            gehe(reihe);
    });
    resize(360, 400);
}

void lektionSpieler::gehe(int ziel)
{
    ziel = std::clamp(ziel, 0, schrittAnzahl());
    if (ziel == pos)
        return;
    fuettert = true;
    // Forward, the window goes on from where it is; back, the lesson starts again from its start.
    const std::size_t von = pos >= 0 && ziel > pos ? schritte[pos].ende : 0;
    const std::string erste = fenster.lektionSpielen(befehle, von, schritte[ziel].ende);
    pos = ziel;
    zeigen();
    fuettert = false;
    fenster.meldung(erste);
}

void lektionSpieler::zeigen()
{
    stand->setText(pos == 0 ? QStringLiteral("Début de la leçon (%1 étapes)").arg(schrittAnzahl())
                            : QStringLiteral("Étape %1 sur %2").arg(pos).arg(schrittAnzahl()));
    liste->setCurrentRow(pos);
    debut->setEnabled(pos > 0);
    precedent->setEnabled(pos > 0);
    suivant->setEnabled(pos < schrittAnzahl());
    fin->setEnabled(pos < schrittAnzahl());
}

} // namespace taille
