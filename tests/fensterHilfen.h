#pragma once

// What the window tests share: controls found by name, modal dialogs answered, the real dialogs.

#include <gtest/gtest.h>

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

#include "fenster/tform1.h"

namespace taille::fensterHilfen {

// A control or menu entry of the window, found as the user's tools find it: by its name.
template <typename T> T* teil(const QObject& fenster, const char* name)
{
    T* gefunden = fenster.findChild<T*>(QLatin1String(name));
    if (!gefunden)
        ADD_FAILURE() << "the window has no " << name;
    return gefunden;
}

// Runs `handeln` once a modal window of type T is up; the test's exec() returns when it closes.
template <typename T> void beiDialog(std::function<void(T*)> handeln)
{
    auto* timer = new QTimer;
    auto versuche = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, versuche, handeln] {
        if (auto* fenster = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            handeln(fenster);
        } else if (++*versuche > 500) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

// The window with its real question and dialogs, reachable from the tests.
class dialogFenster : public TForm1 {
public:
    using TForm1::aenderungenFrage;
    using TForm1::dateiZumOeffnen;
    using TForm1::dateiZumSpeichern;
    using TForm1::exportZiel;
};

} // namespace taille::fensterHilfen
