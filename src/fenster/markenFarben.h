#pragma once

#include <QColor>
#include <array>

namespace taille {

// The colours of the marks over the picture. The check's verdicts, the proposal's cuts and
// bends and the mark of the cut under the pointer stand side by side on the same wood and must
// never be taken for one another: the cut under the pointer is violet and dashed, a colour
// none of the others comes near.
inline const QColor farbePasst(20, 140, 40);
inline const QColor farbeWeicht(200, 30, 30);
inline const QColor farbeNeutral(90, 90, 90);
inline const QColor vorschlagSchnittFarbe(215, 110, 0);
inline const QColor vorschlagBiegeFarbe(30, 90, 200);
inline const QColor schnittMarkeFarbe(150, 0, 190);

// The marks of the check and of the proposal, for what must stay apart from the cut's.
inline const std::array<QColor, 5> pruefMarkenFarben = {farbePasst, farbeWeicht, farbeNeutral,
                                                        vorschlagSchnittFarbe, vorschlagBiegeFarbe};

} // namespace taille
