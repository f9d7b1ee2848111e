// The sine and cosine the core calls, alone in their file: the benchmark of the math puts the C
// library's in their place beside the same core.
#include "model/genauMathe.h"

#ifdef TAILLE_SYSTEM_MATHE
#include <cmath>
#endif

namespace taille {

#ifdef TAILLE_SYSTEM_MATHE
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
#else
double genauSin(double x)
{
    return mathe::sinus(x);
}

double genauCos(double x)
{
    return mathe::kosinus(x);
}

void genauSinCos(double x, double& sinus, double& kosinus)
{
    mathe::sinusKosinus(x, sinus, kosinus);
}

void genauSinCosFeld(const double* x, double* sinus, double* kosinus, int n)
{
    mathe::sinusKosinusFeld(x, sinus, kosinus, n);
}
#endif

} // namespace taille
