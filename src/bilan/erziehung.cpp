#include "bilan/erziehung.h"

#include <algorithm>

namespace taille {

namespace {

// How near the head of the stock the canes and spurs of a Guyot stand, and the arms of a
// gobelet reach, in world units: a few of the stock's nodes.
constexpr double guyotKopf = 40.0;
constexpr double gobeletKopf = 60.0;

std::string spanne(int von, int bis)
{
    return von == bis ? std::to_string(von)
                      : std::to_string(von) + " \xC3\xA0 " + std::to_string(bis);
}

std::string augenText(int n)
{
    return std::to_string(n) + (n == 1 ? " \xC5\x93il" : " yeux");
}

std::string anzahlText(int n, const char* einzahl, const char* mehrzahl)
{
    return std::to_string(n) + " " + (n == 1 ? einzahl : mehrzahl);
}

struct pruefer {
    const schnittBild& bild;
    const erziehungsRegel& r;
    pruefung& p;

    void punkt(bool passt, std::string text, std::vector<int> stuecke = {})
    {
        p.punkte.push_back({passt, std::move(text), std::move(stuecke)});
    }

    std::vector<int> von(holzArt art) const
    {
        std::vector<int> liste;
        for (std::size_t k = 0; k < bild.stuecke.size(); ++k)
            if (!bild.stuecke[k].stock && bild.stuecke[k].art == art)
                liste.push_back(static_cast<int>(k));
        return liste;
    }

    const holzStueck& s(int k) const { return bild.stuecke[static_cast<std::size_t>(k)]; }

    void baguetten(const std::vector<int>& liste)
    {
        const std::string fuer = std::string(" pour un ") + r.name;
        const int soll = r.baguettenAnzahl;
        const int ist = static_cast<int>(liste.size());
        if (soll == 0) {
            if (ist == 0)
                punkt(true,
                      std::string("aucune baguette : un ") + r.name + " ne garde que des coursons");
            for (int k : liste)
                punkt(false,
                      stueckName(s(k)) + " : un " + r.name +
                          " ne garde que des coursons, taillez-la en courson de " +
                          spanne(r.coursonAugenMin, r.coursonAugenMax) + " yeux",
                      {k});
            return;
        }
        if (ist == soll)
            punkt(true, anzahlText(ist, "baguette", "baguettes") + fuer, liste);
        else if (ist == 0)
            punkt(false, std::string("pas de baguette : un ") + r.name + " en garde " +
                             std::to_string(soll) + " de " +
                             spanne(r.baguetteAugenMin, r.baguetteAugenMax) + " yeux");
        else
            punkt(false,
                  anzahlText(ist, "baguette", "baguettes") + " : un " + r.name + " en garde " +
                      std::to_string(soll),
                  liste);
        for (int k : liste) {
            const int augen = s(k).augen;
            const std::string mass = " (" + spanne(r.baguetteAugenMin, r.baguetteAugenMax) + ")";
            if (augen > r.baguetteAugenMax)
                punkt(false, stueckName(s(k)) + " : trop longue" + fuer + mass, {k});
            else if (augen < r.baguetteAugenMin)
                punkt(false, stueckName(s(k)) + " : trop courte" + fuer + mass, {k});
            else
                punkt(true, stueckName(s(k)) + " : bonne longueur" + mass, {k});
            if (r.baguetteAmDraht) {
                if (s(k).lage.draht == 1)
                    punkt(true,
                          "baguette pli\xC3\xA9"
                          "e le long du 1er fil",
                          {k});
                else
                    punkt(false,
                          stueckName(s(k)) + " " + s(k).lage.text +
                              " : pliez-la le long du 1er fil avec \xC2\xAB courbe \xC2\xBB",
                          {k});
            }
        }
    }

    void coursons(const std::vector<int>& liste, const std::vector<int>& baguetten)
    {
        const int ist = static_cast<int>(liste.size());
        if (ist < r.coursonsMin || ist > r.coursonsMax) {
            const std::string soll = spanne(r.coursonsMin, r.coursonsMax);
            if (ist == 0)
                punkt(false, std::string("pas de courson : un ") + r.name + " en garde " + soll);
            else
                punkt(false,
                      anzahlText(ist, "courson", "coursons") + " : un " + r.name + " en garde " +
                          soll,
                      liste);
        } else if (ist > 0) {
            punkt(true, anzahlText(ist, "courson", "coursons") + " pour un " + r.name, liste);
        }
        for (int k : liste) {
            const int augen = s(k).augen;
            const std::string mass = spanne(r.coursonAugenMin, r.coursonAugenMax);
            if (augen > r.coursonAugenMax)
                punkt(false,
                      stueckName(s(k)) + " : trop long pour un " + r.name + " (" + mass + ")", {k});
            else if (augen < r.coursonAugenMin)
                punkt(false,
                      stueckName(s(k)) + " : trop court pour un " + r.name + " (" + mass + ")",
                      {k});
        }
        if (!r.rappelUnterBaguette)
            return;
        // Each cane wants a spur of its own whose base lies no higher than the cane's.
        std::vector<int> frei = liste;
        for (int b : baguetten) {
            const auto rappel = std::find_if(frei.begin(), frei.end(),
                                             [&](int k) { return s(k).basisY >= s(b).basisY; });
            if (rappel == frei.end()) {
                punkt(false, "pas de courson de rappel sous la " + stueckName(s(b)), {b});
            } else {
                punkt(true, "courson de rappel sous la baguette", {*rappel, b});
                frei.erase(rappel);
            }
        }
    }

    void lage(const std::vector<int>& baguetten, const std::vector<int>& coursonListe)
    {
        if (r.kopfNaeheMax > 0) {
            std::vector<int> fern;
            std::vector<int> nah;
            for (const std::vector<int>* liste : {&baguetten, &coursonListe})
                for (int k : *liste)
                    (s(k).abstandKopf > r.kopfNaeheMax ? fern : nah).push_back(k);
            for (int k : fern)
                punkt(false, stueckName(s(k)) + " loin de la t\xC3\xAAte du cep", {k});
            if (fern.empty() && !nah.empty())
                punkt(true, "bois gard\xC3\xA9 pr\xC3\xA8s de la t\xC3\xAAte du cep", nah);
        }
        if (r.armAmDraht && !coursonListe.empty()) {
            // The arm is what the spurs grow on: old wood lying along the first wire.
            std::vector<int> ab;
            for (int k : coursonListe)
                if (!s(k).traeger || s(k).traegerLage.draht != 1)
                    ab.push_back(k);
            if (ab.empty())
                punkt(true, "coursons sur un bras couch\xC3\xA9 le long du 1er fil", coursonListe);
            else
                punkt(false,
                      anzahlText(static_cast<int>(ab.size()), "courson", "coursons") +
                          " hors du bras couch\xC3\xA9 le long du 1er fil",
                      ab);
        }
        if (r.ohneDraht) {
            std::vector<int> amDraht;
            for (std::size_t k = 0; k < bild.stuecke.size(); ++k)
                if (bild.stuecke[k].lage.draht != 0)
                    amDraht.push_back(static_cast<int>(k));
            if (!amDraht.empty())
                punkt(false,
                      std::string("bois couch\xC3\xA9 sur un fil : un ") + r.name +
                          " se conduit sans fil",
                      amDraht);
        }
    }

    void charge()
    {
        if (bild.charge == 0) {
            punkt(false, "aucun \xC5\x93il gard\xC3\xA9 sur du bois d'un an : le cep ne "
                         "d\xC3\xA9"
                         "bourrera pas");
            return;
        }
        const std::string text = "charge de " + augenText(bild.charge);
        if (bild.charge > r.chargeMax)
            punkt(false, text + " : trop forte (" + std::to_string(r.chargeMax) + " au plus)");
        else
            punkt(true, text + " : convenable (" + std::to_string(r.chargeMax) + " au plus)");
    }
};

} // namespace

const std::vector<erziehungsRegel>& erziehungsRegeln()
{
    // canes, their buds, spurs, their buds, load, renewal spur, cane on wire, arm on wire,
    // no wire, head
    static const std::vector<erziehungsRegel> tafel{
        {erziehung::guyotSimple, "Guyot simple", "guyot-simple", 1, 6, 10, 1, 1, 2, 2, 12, true,
         true, false, false, guyotKopf},
        {erziehung::guyotDouble, "Guyot double", "guyot-double", 2, 6, 10, 2, 2, 2, 2, 24, true,
         true, false, false, guyotKopf},
        {erziehung::royat, "cordon de Royat", "royat", 0, 0, 0, 3, 10, 1, 2, 20, false, false, true,
         false, 0.0},
        {erziehung::gobelet, "gobelet", "gobelet", 0, 0, 0, 3, 6, 2, 2, 12, false, false, false,
         true, gobeletKopf},
    };
    return tafel;
}

const erziehungsRegel& regelFuer(erziehung art)
{
    for (const erziehungsRegel& r : erziehungsRegeln())
        if (r.art == art)
            return r;
    return erziehungsRegeln().front();
}

const erziehungsRegel* regelMitKennung(std::string_view kennung)
{
    for (const erziehungsRegel& r : erziehungsRegeln())
        if (kennung == r.kennung)
            return &r;
    return nullptr;
}

bool pruefung::passt() const
{
    return std::all_of(punkte.begin(), punkte.end(), [](const pruefPunkt& p) { return p.passt; });
}

std::vector<int> pruefung::stueckUrteil(std::size_t stuecke) const
{
    std::vector<int> urteil(stuecke, 0);
    // A piece departs when one finding about it departs.
    for (const pruefPunkt& p : punkte)
        for (int k : p.stuecke) {
            if (k < 0 || static_cast<std::size_t>(k) >= stuecke)
                continue;
            int& u = urteil[static_cast<std::size_t>(k)];
            u = !p.passt ? -1 : u == -1 ? -1 : 1;
        }
    return urteil;
}

pruefung schnittPruefen(const schnittBild& bild, const erziehungsRegel& regel)
{
    pruefung p;
    p.winter = bild.winter;
    if (!bild.winter)
        return p;
    pruefer pr{bild, regel, p};
    const std::vector<int> baguetten = pr.von(holzArt::baguette);
    const std::vector<int> coursonListe = pr.von(holzArt::courson);
    for (std::size_t k = 0; k < bild.stuecke.size(); ++k)
        if (bild.stuecke[k].stock)
            pr.punkt(false,
                     "le cep lui-m\xC3\xAAme est du bois d'un an : c'est un jeune cep \xC3\xA0 "
                     "former, rabattez-le \xC3\xA0 2 ou 3 yeux (voir l'aide, taille Guyot)",
                     {static_cast<int>(k)});
    pr.baguetten(baguetten);
    pr.coursons(coursonListe, baguetten);
    pr.lage(baguetten, coursonListe);
    pr.charge();
    return p;
}

} // namespace taille
