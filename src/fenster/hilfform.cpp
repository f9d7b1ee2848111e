#include "fenster/hilfform.h"

#include <QDebug>

#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/fensterZustand.h"
#include "help/hilfeText.h"
#include "qt/datenOrdner.h"

namespace taille {

THilfform::THilfform(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Hilfe"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::ToolTipBase));
    setPalette(palette);
    QFont schrift(QStringLiteral("MS Sans Serif"));
    schrift.setStyleHint(QFont::SansSerif);
    schrift.setPixelSize(11);
    setFont(schrift);

    Button1 = new QPushButton(QStringLiteral("Ok"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(8, 8, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &THilfform::Button1Click);

    Textfeld = new QPlainTextEdit(this);
    Textfeld->setObjectName(QStringLiteral("Textfeld"));
    Textfeld->setGeometry(8, 40, 345, 233);
    QFont textSchrift(QStringLiteral("Arial"));
    textSchrift.setStyleHint(QFont::SansSerif);
    textSchrift.setPixelSize(13);
    Textfeld->setFont(textSchrift);
    Textfeld->setReadOnly(true);
    Textfeld->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Textfeld->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Textfeld->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    move(192, 107);
    resize(371, 309);
    FormCreate();
}

void THilfform::FormCreate()
{
    Textfeld->clear();
    const QString pfad = datenDatei(QStringLiteral("hilfe.doc"));
    if (pfad.isEmpty()) {
        qWarning().noquote() << QStringLiteral("taille : texte d'aide introuvable : hilfe.doc");
        return;
    }
    const hilfeText text = hilfeDateiLesen(QFile::encodeName(pfad).toStdString());
    QStringList zeilen;
    for (const std::string& zeile : text.zeilen)
        zeilen << QString::fromStdString(cp1252NachUtf8(zeile));
    Textfeld->setPlainText(zeilen.join(QLatin1Char('\n')));
    if (!text.fehler.empty())
        QMessageBox::warning(this, windowTitle(), QString::fromStdString(text.fehler));
}

void THilfform::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void THilfform::FormResize()
{
    Textfeld->resize(width() - 20, height() - 50);
}

void THilfform::Button1Click()
{
    accept();
}

} // namespace taille
