#include <QApplication>

#include "fenster/hilfform.h"
#include "fenster/tform1.h"

int main(int argc, char* argv[])
{
    QApplication anwendung(argc, argv);
    taille::franzoesischLaden(anwendung);
    QApplication::setWindowIcon(taille::programmSymbol());

    taille::TForm1 Form1;
    taille::THilfform Hilfform;
    Form1.setzeHilfform(&Hilfform);
    Form1.show();
    return anwendung.exec();
}
