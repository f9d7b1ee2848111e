#include "app/zustandsTeile.h"

namespace taille {

namespace {

bool ortSuchen(const zweig& z, const zweig* ziel, std::vector<signed char>& pfad)
{
    if (&z == ziel)
        return true;
    for (int i = 0; i < augenFelderMax; ++i) {
        if (!z.triebe[i])
            continue;
        pfad.push_back(static_cast<signed char>(i));
        if (ortSuchen(*z.triebe[i], ziel, pfad))
            return true;
        pfad.pop_back();
    }
    return false;
}

zweigOrt ortVon(const zweig* ziel, const fensterZustand& z)
{
    zweigOrt ort;
    if (!ziel)
        return ort;
    if (z.stock && ortSuchen(*z.stock, ziel, ort.pfad))
        return ort;
    ort.pfad.clear();
    if (z.sicherung && ortSuchen(*z.sicherung, ziel, ort.pfad)) {
        ort.inSicherung = true;
        return ort;
    }
    ort.pfad.clear();
    return ort;
}

zweig* zweigAn(const zweigOrt& ort, const fensterZustand& z)
{
    zweig* wurzel = ort.inSicherung ? z.sicherung.get() : z.stock.get();
    zweig* ast = wurzel;
    for (const signed char i : ort.pfad) {
        if (!ast || !ast->triebe[i])
            return z.stock.get();
        ast = ast->triebe[i].get();
    }
    return ast ? ast : z.stock.get();
}

std::size_t baumGroesse(const zweig* z)
{
    return z ? static_cast<std::size_t>(z->zweigAnzahl()) * sizeof(zweig) : 0;
}

} // namespace

rebeStand zustandsTeile::rebe(const fensterZustand& z)
{
    rebeStand r;
    r.stock = z.stock ? z.stock->abbild() : nullptr;
    r.sicherung = z.sicherung ? z.sicherung->abbild() : nullptr;
    r.sicherungMonat = z.sicherungMonat;
    r.monat = z.monat;
    r.draht = z.draht;
    r.zufallsFolge = z.zufallsFolge;
    r.aktiv = ortVon(z.aktiv, z);
    r.treffer = ortVon(z.treffer, z);
    r.trefferKnoten = z.trefferKnoten;
    r.zugZiel = z.zugZiel;
    r.drahtStart = z.drahtStart;
    r.mausX = z.mausX;
    r.mausY = z.mausY;
    r.klickX = z.klickX;
    r.klickY = z.klickY;
    r.startKruemmung = z.startKruemmung;
    r.startDaempfung = z.startDaempfung;
    r.augeMaxY = z.augeMaxY;
    r.augeMinY = z.augeMinY;
    r.satz = z.satz;
    r.umfang = sizeof(rebeStand) + baumGroesse(r.stock.get()) + baumGroesse(r.sicherung.get()) +
               r.aktiv.pfad.size() + r.treffer.pfad.size();
    return r;
}

void zustandsTeile::rebeSetzen(fensterZustand& z, const rebeStand& r)
{
    // Both copies are made before anything is replaced, so a failing one changes nothing.
    std::unique_ptr<zweig> stock = r.stock ? r.stock->abbild() : nullptr;
    std::unique_ptr<zweig> sicherung = r.sicherung ? r.sicherung->abbild() : nullptr;
    z.aktiv = nullptr;
    z.treffer = nullptr;
    z.stock = std::move(stock);
    z.sicherung = std::move(sicherung);
    z.sicherungMonat = r.sicherungMonat;
    z.monat = r.monat;
    z.draht = r.draht;
    z.zufallsFolge = r.zufallsFolge;
    z.aktiv = zweigAn(r.aktiv, z);
    z.treffer = zweigAn(r.treffer, z);
    z.trefferKnoten = r.trefferKnoten;
    z.zugZiel = r.zugZiel;
    z.drahtStart = r.drahtStart;
    z.mausX = r.mausX;
    z.mausY = r.mausY;
    z.klickX = r.klickX;
    z.klickY = r.klickY;
    z.startKruemmung = r.startKruemmung;
    z.startDaempfung = r.startDaempfung;
    z.augeMaxY = r.augeMaxY;
    z.augeMinY = r.augeMinY;
    z.satz = r.satz;
}

ansichtStand zustandsTeile::ansicht(const fensterZustand& z)
{
    ansichtStand a;
    a.versatzX = z.versatzX;
    a.versatzY = z.versatzY;
    a.mitteX = z.mitteX;
    a.mitteY = z.mitteY;
    a.massstab = z.massstab;
    a.randLinks = z.randLinks;
    a.randOben = z.randOben;
    a.fensterBreite = z.fensterBreite;
    a.fensterHoehe = z.fensterHoehe;
    a.startBreite = z.startBreite;
    a.startHoehe = z.startHoehe;
    a.paintBreite = z.paintBreite;
    a.paintHoehe = z.paintHoehe;
    a.hoeheVorNull = z.hoeheVorNull;
    a.modus = z.modus;
    a.gedrueckt = z.gedrueckt;
    a.cursorNummer = z.cursorNummer;
    return a;
}

void zustandsTeile::ansichtSetzen(fensterZustand& z, const ansichtStand& a)
{
    z.versatzX = a.versatzX;
    z.versatzY = a.versatzY;
    z.mitteX = a.mitteX;
    z.mitteY = a.mitteY;
    z.massstab = a.massstab;
    z.randLinks = a.randLinks;
    z.randOben = a.randOben;
    z.fensterBreite = a.fensterBreite;
    z.fensterHoehe = a.fensterHoehe;
    z.startBreite = a.startBreite;
    z.startHoehe = a.startHoehe;
    z.paintBreite = a.paintBreite;
    z.paintHoehe = a.paintHoehe;
    z.hoeheVorNull = a.hoeheVorNull;
    z.modus = a.modus;
    z.gedrueckt = a.gedrueckt;
    z.cursorNummer = a.cursorNummer;
}

void zustandsTeile::neustart(fensterZustand& z, int clientBreite, int clientHoehe)
{
    fensterZustand frisch;
    frisch.formCreate(clientBreite, clientHoehe);
    rebeSetzen(z, rebe(frisch));
    ansichtSetzen(z, ansicht(frisch));
    z.blattX = frisch.blattX;
    z.blattY = frisch.blattY;
    z.monatText = frisch.monatText;
    z.modusText = frisch.modusText;
    z.beereX = frisch.beereX;
    z.beereY = frisch.beereY;
    z.blattPunkte = frisch.blattPunkte;
}

} // namespace taille
