#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>

class QEvent;
class QWidget;

namespace taille {

// Runs a piece of work on the vine off the user-interface thread while the window waits: the
// window drops its input meanwhile (but the busy dialog's), shows the wait cursor and, after half
// a second, the busy dialog with "La vigne pousse…" or the text given.
class hintergrundLauf : public QObject {
public:
    // What the busy dialog shows of a long piece of work: how far it is, and a button to stop it.
    struct fortschritt {
        QString text;
        const std::atomic<std::size_t>* fertig = nullptr; // of gesamt; none: no bar
        std::size_t gesamt = 0;
        std::atomic<bool>* abbrechen = nullptr; // set by "Annuler"; none: no button
    };

    explicit hintergrundLauf(QWidget& f) : fenster(f) {}

    // Only one piece of work at a time; what comes meanwhile is refused, never taken as done.
    std::string ausfuehren(const std::function<std::string()>& arbeit,
                           const fortschritt* angabe = nullptr);
    bool laeuft() const { return aktiv; }

    // What the window does around the work: before it, after it.
    std::function<void()> vorher;
    std::function<void()> nachher;

protected:
    bool eventFilter(QObject* objekt, QEvent* event) override;

private:
    // True for the user's input to the window while it works: dropped, not kept for later.
    bool eingabeWaehrendArbeit(QObject* objekt, QEvent* event) const;

    QWidget& fenster;
    bool aktiv = false;
};

} // namespace taille
