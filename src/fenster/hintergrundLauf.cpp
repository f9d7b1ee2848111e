#include "fenster/hintergrundLauf.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <new>
#include <system_error>
#include <thread>

#include "fenster/qtText.h"
#include "model/zweigSpeicher.h"

namespace taille {

bool hintergrundLauf::eventFilter(QObject* objekt, QEvent* event)
{
    if (aktiv && eingabeWaehrendArbeit(objekt, event))
        return true;
    return QObject::eventFilter(objekt, event);
}

bool hintergrundLauf::eingabeWaehrendArbeit(QObject* objekt, QEvent* event) const
{
    switch (event->type()) {
    case QEvent::Shortcut:
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu: {
        // A floating dock is a window of its own, but still one of this window's parts; the
        // busy dialog is the one part that takes input, its button stops the work.
        for (const auto* w = qobject_cast<const QWidget*>(objekt); w; w = w->parentWidget()) {
            if (qobject_cast<const QProgressDialog*>(w))
                return false;
            if (w == &fenster)
                return true;
        }
        return false;
    }
    default:
        return false;
    }
}

std::string hintergrundLauf::ausfuehren(const std::function<std::string()>& arbeit,
                                        const fortschritt* angabe)
{
    // Only one piece of work at a time; what comes meanwhile is refused, never taken as done.
    if (aktiv)
        return "Le programme est occupé : réessayez quand il aura fini.";
    aktiv = true;
    if (vorher)
        vorher();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    qApp->installEventFilter(this);

    QEventLoop schleife;
    QProgressDialog* dialog = nullptr;
    QTimer spaeter;
    spaeter.setSingleShot(true);
    QTimer stand;
    stand.setInterval(100);
    connect(&spaeter, &QTimer::timeout, this, [this, &dialog, &stand, angabe] {
        const bool balken = angabe && angabe->fertig && angabe->gesamt > 0;
        const int hoechstens = balken ? 1000 : 0;
        dialog = new QProgressDialog(angabe ? angabe->text : QStringLiteral("La vigne pousse…"),
                                     QString(), 0, hoechstens, &fenster);
        dialog->setObjectName(QStringLiteral("fortschritt"));
        dialog->setWindowTitle(meldungTitel());
        dialog->setAutoReset(false);
        dialog->setAutoClose(false);
        if (angabe && angabe->abbrechen) {
            dialog->setCancelButtonText(QStringLiteral("Annuler"));
            std::atomic<bool>* abbrechen = angabe->abbrechen;
            connect(dialog, &QProgressDialog::canceled, this, [abbrechen] { *abbrechen = true; });
        } else {
            dialog->setCancelButton(nullptr);
        }
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setMinimumDuration(0);
        dialog->show();
        if (balken) {
            // Tenths of a percent: a bar of a million commands still moves.
            connect(&stand, &QTimer::timeout, dialog, [dialog, angabe] {
                const double teil = static_cast<double>(angabe->fertig->load()) /
                                    static_cast<double>(angabe->gesamt);
                dialog->setValue(static_cast<int>(std::min(teil, 1.0) * 1000));
            });
            stand.start();
        }
    });
    // Branches may be read here meanwhile (another window's status bar, a picture weighed):
    // the allocator takes its lock until the work is done.
    const zweigSpeicherGeteilt geteilt;
    // A thread of its own rather than Qt's pool: its start and its end are hand-offs that
    // ThreadSanitizer sees, as Qt is built without it. Work that runs out of memory answers so;
    // a throw would reach no one on that thread.
    std::string ergebnis;
    std::atomic<bool> fertig{false};
    const auto machen = [&arbeit, &ergebnis] {
        try {
            ergebnis = arbeit();
        } catch (const std::bad_alloc&) {
            ergebnis =
                "M\xC3\xA9moire insuffisante : le travail n'a pas pu \xC3\xAAtre achev\xC3\xA9.";
        }
    };
    std::thread arbeiter;
    try {
        arbeiter = std::thread([&] {
            machen();
            fertig = true;
        });
    } catch (const std::system_error&) {
        machen(); // no thread to be had: the work is done here, the window waits all the same
        fertig = true;
    }
    // The end is asked for here rather than posted from the thread, through Qt's queue.
    QTimer ende;
    ende.setInterval(1);
    connect(&ende, &QTimer::timeout, &schleife, [&] {
        if (fertig)
            schleife.quit();
    });
    spaeter.start(500);
    if (!fertig) {
        ende.start();
        schleife.exec();
    }
    if (arbeiter.joinable())
        arbeiter.join();
    spaeter.stop();
    stand.stop();
    delete dialog;

    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
    aktiv = false;
    if (nachher)
        nachher();
    return ergebnis;
}

} // namespace taille
