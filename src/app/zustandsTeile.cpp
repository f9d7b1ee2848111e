/*
 * Takes snapshots of a window's state and puts them back in two parts that do not overlap: rebe
 * with draht, zug and datei, and ansicht with the tool's modus and cursor. The field they would
 * share is zug.gedrueckt, which the setters of the first part leave alone and ansichtSetzen
 * writes, so the two can be restored in either order. The first part has a full form that owns its
 * trees and a small one that leaves the trees where they are.
 */
#include "app/zustandsTeile.h"

#include <utility>

#include "model/legen.h"

namespace taille {

namespace {

std::size_t baumGroesse(const zweig* z)
{
    return z ? static_cast<std::size_t>(z->zweigAnzahl()) * sizeof(zweig) : 0;
}

void umfangZaehlen(rebeStand& r)
{
    r.umfang =
        sizeof(rebeStand) + baumGroesse(r.rebe.stock.get()) + baumGroesse(r.rebe.sicherung.get());
}

} // namespace

kleinStand zustandsTeile::klein(const fensterZustand& z)
{
    // Filled by position, so the order here must follow the fields of kleinStand; two ints swapped
    // would still compile.
    return kleinStand{z.rebe.sicherungMonat, z.rebe.monat,    z.rebe.zufallsFolge,
                      z.rebe.aktiv,          z.rebe.treffer,  z.rebe.trefferKnoten,
                      z.rebe.augeMaxY,       z.rebe.augeMinY, z.draht,
                      z.werkzeug.zug,        z.datei};
}

void zustandsTeile::kleinSetzen(fensterZustand& z, const kleinStand& k)
{
    z.rebe.sicherungMonat = k.sicherungMonat;
    z.rebe.monat = k.monat;
    z.rebe.zufallsFolge = k.zufallsFolge;
    z.rebe.aktiv = k.aktiv;
    z.rebe.treffer = k.treffer;
    z.rebe.trefferKnoten = k.trefferKnoten;
    z.rebe.augeMaxY = k.augeMaxY;
    z.rebe.augeMinY = k.augeMinY;
    z.draht = k.draht;
    // Whether a press lasts belongs to the tool, which stays.
    const int gedrueckt = z.werkzeug.zug.gedrueckt;
    // zug is overwritten whole, so the live value is read before and put back after: 1 now and 0
    // in k leaves 1.
    z.werkzeug.zug = k.zug;
    z.werkzeug.zug.gedrueckt = gedrueckt;
    z.datei = k.datei;
}

rebeStand zustandsTeile::rebe(const fensterZustand& z)
{
    rebeStand r{z.rebe, z.draht, z.werkzeug.zug, z.datei, 0};
    umfangZaehlen(r);
    return r;
}

rebeStand zustandsTeile::rebeHeraus(fensterZustand& z)
{
    rebeStand r{std::move(z.rebe), z.draht, z.werkzeug.zug, z.datei, 0};
    // Counted on r, since the trees have left z by now.
    umfangZaehlen(r);
    return r;
}

void zustandsTeile::rebeSetzen(fensterZustand& z, const rebeStand& r)
{
    // A state with gepackt set has to be unpacked first: its trees in rebe are empty, and baeume
    // is not read here.
    rebeStand kopie{r.rebe, r.draht, r.zug, r.datei, r.umfang};
    rebeSetzen(z, std::move(kopie));
}

void zustandsTeile::rebeSetzen(fensterZustand& z, rebeStand&& r)
{
    z.rebe = std::move(r.rebe);
    z.draht = r.draht;
    // Whether a press lasts belongs to the tool, which stays.
    const int gedrueckt = z.werkzeug.zug.gedrueckt;
    z.werkzeug.zug = r.zug;
    z.werkzeug.zug.gedrueckt = gedrueckt;
    z.datei = r.datei;
}

ansichtStand zustandsTeile::ansicht(const fensterZustand& z)
{
    return ansichtStand{z.ansicht, z.werkzeug.modus, z.werkzeug.cursorNummer,
                        z.werkzeug.zug.gedrueckt};
}

void zustandsTeile::ansichtSetzen(fensterZustand& z, const ansichtStand& a)
{
    z.ansicht = a.ansicht;
    z.werkzeug.modus = a.modus;
    z.werkzeug.cursorNummer = a.cursorNummer;
    z.werkzeug.zug.gedrueckt = a.gedrueckt;
}

void zustandsTeile::neustart(fensterZustand& z, int clientBreite, int clientHoehe)
{
    // Built aside and then handed over, so z is untouched if formCreate throws. Unlike the setters
    // above, this replaces werkzeug whole, gedrueckt included.
    fensterZustand frisch;
    frisch.formCreate(clientBreite, clientHoehe);
    z.rebe = std::move(frisch.rebe);
    z.ansicht = frisch.ansicht;
    z.draht = frisch.draht;
    z.werkzeug = frisch.werkzeug;
    z.datei = frisch.datei;
    z.monatText = frisch.monatText;
    z.modusText = frisch.modusText;
    // The window is painted as soon as it is shown, before anyone can act; the history's first
    // state and a script's start must answer a press as that paint leaves the vine.
    z.rebe.rahmenVergessen();
    zweigLegen(*z.rebe.stock, stockLage.richtung, stockLage.x, stockLage.y);
}

} // namespace taille
