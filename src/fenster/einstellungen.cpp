#include "fenster/einstellungen.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>

#include "fenster/bilanAnsicht.h"
#include "fenster/projektor.h"
#include "fenster/tform1.h"

namespace taille {

namespace {

const QString geometrieSchluessel = QStringLiteral("fenstre/geometrie");
const QString docksSchluessel = QStringLiteral("fenstre/panneaux");
const QString vorschauSchluessel = QStringLiteral("fenstre/taille-an-prochain");
const QString bilanSchluessel = QStringLiteral("fenstre/taille-bilan");
const QString systemSchluessel = QStringLiteral("bilan/systeme");
const QString ordnerSchluessel = QStringLiteral("dialogues/dossier");

// Raised whenever what the keys hold changes its meaning; older settings are then left alone.
constexpr int fassung = 1;
const QString fassungSchluessel = QStringLiteral("version");

} // namespace

void einstellungenLaden(TForm1& fenster, QSettings& einstellungen)
{
    if (einstellungen.value(fassungSchluessel).toInt() != fassung)
        return;
    bilanAnsicht& lehre = *fenster.lehre();

    const QString system = einstellungen.value(systemSchluessel).toString();
    if (const int i = lehre.systemWahl->findText(system); !system.isEmpty() && i >= 0)
        lehre.systemWahl->setCurrentIndex(i);

    const QString ordner = einstellungen.value(ordnerSchluessel).toString();
    if (!ordner.isEmpty() && QFileInfo(ordner).isDir())
        fenster.setzeDialogOrdner(ordner);

    // The docks' places and sizes; they are shown as their menu items show them, so that the
    // look ahead and the report start as they always do.
    const QByteArray docks = einstellungen.value(docksSchluessel).toByteArray();
    if (!docks.isEmpty() && fenster.restoreState(docks, fassung)) {
        const std::pair<QDockWidget*, QAction*> paare[] = {
            {lehre.vorschauDock, lehre.vorschauAktion}, {lehre.bilanDock, lehre.bilanAktion}};
        for (const auto& [dock, aktion] : paare) {
            const bool sichtbar = !dock->isHidden();
            dock->hide();
            if (aktion->isChecked() != sichtbar) {
                aktion->setChecked(sichtbar);
            } else if (sichtbar) {
                aktion->setChecked(false);
                aktion->setChecked(true);
            }
        }
    }
    // Last, so that the window has the size it had, whatever the docks made of it.
    const QByteArray geometrie = einstellungen.value(geometrieSchluessel).toByteArray();
    if (!geometrie.isEmpty())
        fenster.restoreGeometry(geometrie);
    // The docks' sizes and the frame are known once the window is shown.
    const QSize vorschauGroesse = einstellungen.value(vorschauSchluessel).toSize();
    const QSize bilanGroesse = einstellungen.value(bilanSchluessel).toSize();
    QTimer::singleShot(0, &fenster, [&fenster, &lehre, vorschauGroesse, bilanGroesse] {
        const std::pair<QDockWidget*, QSize> paare[] = {{lehre.vorschauDock, vorschauGroesse},
                                                        {lehre.bilanDock, bilanGroesse}};
        for (const auto& [dock, groesse] : paare) {
            if (dock->isHidden() || dock->isFloating() || !groesse.isValid())
                continue;
            const Qt::DockWidgetArea bereich = fenster.dockWidgetArea(dock);
            if (bereich == Qt::LeftDockWidgetArea || bereich == Qt::RightDockWidgetArea)
                fenster.resizeDocks({dock}, {groesse.width()}, Qt::Horizontal);
            else
                fenster.resizeDocks({dock}, {groesse.height()}, Qt::Vertical);
        }
        aufBildschirmHalten(fenster);
    });
}

void einstellungenSichern(TForm1& fenster, QSettings& einstellungen)
{
    // A presentation is not how the next session starts.
    if (praesentation* modus = fenster.praesentationsModus(); modus && modus->an()) {
        modus->umschalten(false);
        for (int k = 0; k < 3; ++k)
            QApplication::processEvents();
    }
    bilanAnsicht& lehre = *fenster.lehre();
    einstellungen.setValue(fassungSchluessel, fassung);
    einstellungen.setValue(geometrieSchluessel, fenster.saveGeometry());
    einstellungen.setValue(docksSchluessel, fenster.saveState(fassung));
    einstellungen.setValue(vorschauSchluessel, lehre.vorschauDock->size());
    einstellungen.setValue(bilanSchluessel, lehre.bilanDock->size());
    einstellungen.setValue(systemSchluessel, lehre.systemWahl->currentText());
    if (!fenster.dialogOrdnerJetzt().isEmpty())
        einstellungen.setValue(ordnerSchluessel, fenster.dialogOrdnerJetzt());
    einstellungen.sync();
}

} // namespace taille
