#include "app/befehlAnwenden.h"

#include "app/bedienung.h"
#include "app/befehlsTafel.h"
#include "app/zustandsTeile.h"
#include "model/zweigSpeicher.h"

namespace taille {

std::string befehlAnwenden(fensterZustand& z, const befehl& b)
{
    const befehlsEintrag& info = befehlsInfo(b.art);
    if (info.nurTreiber || info.verlaufsWeg)
        return {};
    // Whatever changes more than the view may move branches: the boxes are made anew by the
    // next picture that lays the vine out or draws it.
    if (!info.nurAnsicht)
        z.rahmenVergessen();
    switch (b.art) {
    case befehlArt::wachsen:
        return z.wachsenClick();
    case befehlArt::schneiden:
        z.schneidenClick();
        break;
    case befehlArt::biegen:
        z.biegenClick();
        break;
    case befehlArt::druecken:
        return z.paintBox1MouseDown(b.a, b.b);
    case befehlArt::bewegen:
        z.paintBox1MouseMove(b.a, b.b);
        break;
    case befehlArt::loslassen:
        z.paintBox1MouseUp(b.a, b.b);
        break;
    case befehlArt::rueck:
        // The button is disabled while there is nothing to take back.
        if (z.rueckAktiv())
            z.rueckClick();
        break;
    case befehlArt::neu:
        z.neuClick();
        break;
    case befehlArt::hoch:
        z.hochClick();
        break;
    case befehlArt::runter:
        z.runterClick();
        break;
    case befehlArt::links:
        z.linksClick();
        break;
    case befehlArt::rechts:
        z.rechtsClick();
        break;
    case befehlArt::gross:
        z.grossClick();
        break;
    case befehlArt::klein:
        z.kleinClick();
        break;
    case befehlArt::groesse:
        z.formResize(b.a, b.b);
        z.paintBox1Paint();
        break;
    case befehlArt::groesseOhneMalen:
        z.formResize(b.a, b.b);
        break;
    case befehlArt::malen:
        z.paintBox1Paint();
        break;
    case befehlArt::einpassen:
        ansichtEinpassen(z);
        break;
    case befehlArt::sicherungVergessen:
        sicherungVergessen(z.rebe);
        break;
    case befehlArt::speichern:
        return z.speichern(b.datei);
    case befehlArt::speichernOhneDatei:
        return z.speichernOhneDatei();
    case befehlArt::laden:
        return z.laden(b.datei);
    case befehlArt::ladenAusText: {
        // Both sides lvalues: the bytes, tens of megabytes for a big vine, are not copied.
        static const std::string keineDaten;
        return z.ladenAusDaten(b.datei, b.daten ? *b.daten : keineDaten);
    }
    case befehlArt::start:
        zustandsTeile::neustart(z, b.a, b.b);
        break;
    case befehlArt::schnitteAnwenden:
        return planAnwenden(z, b.datei);
    default:
        // The driver's own commands and the moves through the history, left above.
        break;
    }
    return {};
}

befehlsSpur spurVon(const fensterZustand& z, const befehl& b)
{
    return befehlsSpur{zweigSpeicherStand::jetzt().fehlschlaege, z.rebe.zufallsFolge.gezogen,
                       b.art == befehlArt::rueck && z.rebe.sicherung != nullptr};
}

bool wieImmer(const befehlsSpur& vorher, const fensterZustand& z)
{
    if (zweigSpeicherStand::jetzt().fehlschlaege != vorher.fehlschlaege)
        return false;
    // "  retour  " without room for its copy takes the undo copy itself, and draws nothing.
    return !vorher.kopieErwartet || z.rebe.zufallsFolge.gezogen != vorher.gezogen;
}

} // namespace taille
