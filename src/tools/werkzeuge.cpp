#include "app/fensterZustand.h"

namespace taille {

void fensterZustand::schneidenClick()
{
}
void fensterZustand::biegenClick()
{
}

std::string fensterZustand::paintBox1MouseDown(int, int)
{
    return {};
}

void fensterZustand::paintBox1MouseMove(int, int)
{
}
void fensterZustand::paintBox1MouseUp(int, int)
{
}

punkt fensterZustand::weltPunkt(int, int) const
{
    return {};
}

double fensterZustand::angeklickt(zweig&, int, int, double radius)
{
    return radius;
}

} // namespace taille
