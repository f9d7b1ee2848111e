#pragma once

class QSettings;

namespace taille {

class TForm1;

// What the program keeps between sessions: the window's size and place, the docks with their
// places and sizes, the training system of the check and the folder of the file dialogs. None
// of it belongs to the vine or to a lesson. The window itself reads and writes no settings: the
// program hands it its own, a test a file of its own.
void einstellungenLaden(TForm1& fenster, QSettings& einstellungen);
void einstellungenSichern(TForm1& fenster, QSettings& einstellungen);

} // namespace taille
