// The C library's sine and cosine in place of the core's own: linked before the core's library,
// these definitions keep its genauMathe.o out of the program.
#include <cmath>

#include "model/genauMathe.h"

namespace taille {

double genauSin(double x)
{
    return std::sin(x);
}

double genauCos(double x)
{
    return std::cos(x);
}

void genauSinCos(double x, double& sinus, double& kosinus)
{
    sinus = std::sin(x);
    kosinus = std::cos(x);
}

void genauSinCosFeld(const double* x, double* sinus, double* kosinus, int n)
{
    for (int i = 0; i < n; ++i)
        genauSinCos(x[i], sinus[i], kosinus[i]);
}

} // namespace taille
