/*
 * Builds the menu bar and its actions from two tables and returns pointers to them, indexed by the
 * tables' enum values. The menus come first, because each entry then looks up its menu in the
 * result. The window is the parent of the actions and its menu bar owns the menus, so the returned
 * pointers must not outlive it.
 */
#include "fenster/fensterMenues.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace taille {

namespace {

QString text(std::string_view t)
{
    // The length is passed along because a string_view need not end in a zero.
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

} // namespace

fensterMenues menuesAnlegen(QMainWindow& fenster)
{
    fensterMenues m;
    QMenuBar* leiste = fenster.menuBar();
    for (const menueKopf& k : menueKoepfe()) {
        QMenu* menue = leiste->addMenu(text(k.text));
        menue->setObjectName(text(k.name));
        m.menue[static_cast<std::size_t>(k.menue)] = menue;
    }
    for (const menueEintrag& e : menueTafel()) {
        auto* a = new QAction(text(e.text), &fenster);
        a->setObjectName(text(e.name));
        if (!e.tasten.empty())
            a->setShortcuts(
                QKeySequence::listFromString(text(e.tasten), QKeySequence::PortableText));
        // The window's keys work wherever the focus is in it, also on a button.
        a->setShortcutContext(Qt::WindowShortcut);
        a->setCheckable(e.umschaltbar);
        if (e.menue != menueArt::keins) {
            QMenu* menue = m[e.menue];
            if (e.trennerDavor)
                menue->addSeparator();
            menue->addAction(a);
        }
        // A shortcut works only once its action belongs to a widget, which matters for entries
        // without a menu.
        if (e.fensterTaste)
            fenster.addAction(a);
        m.aktion[static_cast<std::size_t>(e.punkt)] = a;
    }
    return m;
}

} // namespace taille
