/*
 * Keeps the vine's tree, its undo copy and the two non-owning references consistent while trees
 * are copied, replaced or cut. A copied vine finds its references again by searching the original
 * for the shoot indices that lead to the referenced branch and following them in the copy.
 * Replacing the stock or removing a shoot also resets the references that would dangle.
 */
#include "model/rebe.h"

#include <utility>
#include <vector>

namespace taille {

bool pfadZu(const zweig& z, const zweig* ziel, std::vector<int>& pfad)
{
    if (&z == ziel)
        return true;
    for (int i = 0; i < augenFelderMax; ++i) {
        if (!z.triebe[i])
            continue;
        pfad.push_back(i);
        if (pfadZu(*z.triebe[i], ziel, pfad))
            return true;
        // Undoing the push after a failed shoot leaves pfad as the caller gave it.
        pfad.pop_back();
    }
    return false;
}

namespace {

// The same branch in a copied tree: the path of shoot indices from the root, followed in the copy.
zweig* entsprechung(const zweig* ziel, const zweig* original, zweig* kopie)
{
    if (!ziel || !original || !kopie)
        return nullptr;
    std::vector<int> pfad;
    if (!pfadZu(*original, ziel, pfad))
        return nullptr;
    zweig* z = kopie;
    for (int i : pfad)
        z = z->triebe[i].get();
    return z;
}

zweig* imKlon(const zweig* ziel, const rebe& original, const rebe& kopie)
{
    if (!ziel)
        return nullptr;
    if (zweig* z = entsprechung(ziel, original.stock.get(), kopie.stock.get()))
        return z;
    return entsprechung(ziel, original.sicherung.get(), kopie.sicherung.get());
}

bool imTeilbaum(const zweig& wurzel, const zweig* gesucht)
{
    if (&wurzel == gesucht)
        return true;
    for (const auto& trieb : wurzel.triebe)
        if (trieb && imTeilbaum(*trieb, gesucht))
            return true;
    return false;
}

} // namespace

rebe::rebe(const rebe& o)
    : stock(o.stock ? o.stock->abbild() : nullptr),
      sicherung(o.sicherung ? o.sicherung->abbild() : nullptr), sicherungMonat(o.sicherungMonat),
      monat(o.monat), zufallsFolge(o.zufallsFolge), trefferKnoten(o.trefferKnoten),
      augeMaxY(o.augeMaxY), augeMinY(o.augeMinY), grenzenPruefen(o.grenzenPruefen)
{
    // Both trees already exist here, as the initialisers run before the body; plain pointer copies
    // would still point into the original's tree.
    aktiv = imKlon(o.aktiv, o, *this);
    treffer = imKlon(o.treffer, o, *this);
}

rebe& rebe::operator=(const rebe& o)
{
    if (this != &o) {
        // The copy is complete before anything here changes; moving the unique_ptrs keeps the
        // branches' addresses, so the copied references stay right.
        rebe kopie(o);
        *this = std::move(kopie);
    }
    return *this;
}

std::unique_ptr<zweig> rebe::neuerStock(zufall& zufallsFolge)
{
    // Made with 30 nodes so that the buds are spread over a full branch, then shortened to 4;
    // formen comes last because the profile depends on laenge.
    auto neu = zweig::Create(zufallsFolge, 30, pi - 0.1, 4.0, 0.1, 17, 1.0, true);
    neu->laenge = 4;
    neu->generation = 0;
    neu->formen();
    return neu;
}

void rebe::stockSetzen(std::unique_ptr<zweig> neu)
{
    stock = std::move(neu);
    aktiv = stock.get();
    treffer = stock.get();
}

void rebe::triebEntfernen(std::unique_ptr<zweig>& trieb)
{
    // The tools' references must never outlive the branch they point to.
    if (aktiv != stock.get() && imTeilbaum(*trieb, aktiv))
        aktiv = stock.get();
    if (treffer != stock.get() && imTeilbaum(*trieb, treffer))
        treffer = stock.get();
    trieb.reset();
}

} // namespace taille
