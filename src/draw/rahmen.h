#pragma once

#include "model/zweig.h"

namespace taille {

// The boxes of the subtrees (zweig::rahmen...), which let a picture leave out a subtree that
// cannot reach the paint box. A box holds, in world units, every node of the subtree widened by
// what its wood and bud dots reach there, and by the reach of any leaf or cluster larger than
// blattReichweite allows for.

// Makes z's box from its own nodes and the boxes of its shoots, which must be made already.
// stiftDicke is the thickness whose pen the walk holds when it reaches z (0 for the pen of one
// pixel): a bud at z's base is drawn with it.
void rahmenSetzen(zweig& z, double stiftDicke);

// How far a leaf or cluster of an ordinary branch reaches from its node in this season; 0 when
// they draw nothing.
double blattReichweite(int monat);

// The pen thickness with which the walk reaches the shoot at node j of z, when it reached z
// holding stiftDicke.
inline double triebStiftDicke(const zweig& z, int j, double stiftDicke)
{
    return j > 0 ? z.dicken[j - 1] : stiftDicke;
}

} // namespace taille
