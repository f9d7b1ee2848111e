/*
 * Shows the help text in a read-only box, with a list of its chapters and a choice of text size.
 * The constructor places the widgets, loads the text and then searches it for headings. The
 * chapter list and kapitelZeilen are filled together: entry 0 of the list is only a caption, so
 * entry i belongs to kapitelZeilen[i - 1]. Resizing the window resizes the text box alone; the row
 * of controls above it stays put.
 */
#include "fenster/hilfform.h"

#include <QDebug>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>

#include "app/fensterZustand.h"
#include "help/hilfeText.h"
#include "qt/datenOrdner.h"

namespace taille {

// Textfeld must exist before the first resize event arrives, because FormResize uses it unchecked.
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

    // Beside "Ok", so that the text box keeps its place: the contents and the text's size.
    sommaire = new QComboBox(this);
    sommaire->setObjectName(QStringLiteral("sommaire"));
    sommaire->setGeometry(90, 8, 195, 25);
    sommaire->setToolTip(QStringLiteral("Sommaire : aller au chapitre"));
    // activated comes only from the user's choice, so filling the list or setting its index in
    // code does not jump to a chapter.
    connect(sommaire, &QComboBox::activated, this, &THilfform::kapitelZeigen);
    const auto knopf = [this](const char* name, const QString& text, const QString& tipp, int x) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(x, 8, 30, 25);
        b->setToolTip(tipp);
        // Push buttons in a dialog are auto-default unless told otherwise; with this off, Enter
        // stays with "Ok" and does not change the text size.
        b->setAutoDefault(false);
        return b;
    };
    kleiner =
        knopf("kleiner", QStringLiteral("A−"), QStringLiteral("texte plus petit (Ctrl+-)"), 290);
    groesser =
        knopf("groesser", QStringLiteral("A+"), QStringLiteral("texte plus grand (Ctrl++)"), 323);
    connect(kleiner, &QPushButton::clicked, this, [this] { textGroesse(-1); });
    connect(groesser, &QPushButton::clicked, this, [this] { textGroesse(1); });
    // The action belongs to the dialog itself, so its keys work wherever the focus is in the
    // window.
    const auto taste = [this](const QList<QKeySequence>& tasten, int schritt) {
        auto* a = new QAction(this);
        a->setShortcuts(tasten);
        connect(a, &QAction::triggered, this, [this, schritt] { textGroesse(schritt); });
        addAction(a);
    };
    // Ctrl+= is there for keyboards where plus needs Shift; the keypad's keys carry a modifier of
    // their own and need their own entry.
    taste({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal),
           QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus)},
          1);
    taste({QKeySequence(Qt::CTRL | Qt::Key_Minus),
           QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus)},
          -1);
    // A window that can be made as large as the screen, for a class.
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    move(192, 107);
    resize(371, 309);
    // The text has to be loaded first, as the contents are read from the document.
    FormCreate();
    sommaireFuellen();
}

// Rebuilds the list and kapitelZeilen from scratch, one line number for each heading added.
void THilfform::sommaireFuellen()
{
    // A heading is a numbered line without small letters: "5. TAILLER : LES MOTS ET LE MOMENT".
    static const QRegularExpression kopf(QStringLiteral("^\\d+\\.\\s+\\S"));
    sommaire->clear();
    kapitelZeilen.clear();
    sommaire->addItem(QStringLiteral("Sommaire…"));
    const QTextDocument* text = Textfeld->document();
    for (QTextBlock zeile = text->begin(); zeile.isValid(); zeile = zeile.next()) {
        const QString inhalt = zeile.text().trimmed();
        // "5. TAILLER" equals its own upper case and is taken; "5. Tailler" does not and is
        // skipped, as is a numbered line of more than 80 characters.
        if (inhalt.size() > 80 || !kopf.match(inhalt).hasMatch() || inhalt.toUpper() != inhalt)
            continue;
        // Block numbers count lines of the text, not wrapped rows, so they stay right when the
        // window or the font changes size.
        kapitelZeilen.push_back(zeile.blockNumber());
        sommaire->addItem(inhalt);
    }
    // With no heading found, only the caption is left and there is nothing to choose.
    sommaire->setEnabled(!kapitelZeilen.empty());
}

void THilfform::kapitelZeigen(int i)
{
    // Entry 0 is the caption and leads nowhere; the upper bound keeps i - 1 inside kapitelZeilen.
    if (i <= 0 || i > static_cast<int>(kapitelZeilen.size()))
        return;
    const QTextBlock zeile =
        Textfeld->document()->findBlockByNumber(kapitelZeilen[static_cast<std::size_t>(i - 1)]);
    // From the end back to the heading, so that it stands at the top of the box.
    Textfeld->verticalScrollBar()->setValue(Textfeld->verticalScrollBar()->maximum());
    Textfeld->setTextCursor(QTextCursor(zeile));
    Textfeld->ensureCursorVisible();
    sommaire->setCurrentIndex(0);
}

// Goes in steps of two pixels, held between 9 and 40: from 13 to 15, but from 39 to 40.
void THilfform::textGroesse(int schritt)
{
    constexpr int kleinste = 9;
    constexpr int groesste = 40;
    QFont schrift = Textfeld->font();
    // pixelSize is -1 for a font set in points; the starting size of 13 then stands in.
    const int jetzt = schrift.pixelSize() > 0 ? schrift.pixelSize() : 13;
    const int neu = std::clamp(jetzt + 2 * schritt, kleinste, groesste);
    // The shortcuts still work when a button is disabled, so the limit has to be caught here too.
    if (neu == jetzt)
        return;
    schrift.setPixelSize(neu);
    Textfeld->setFont(schrift);
    kleiner->setEnabled(neu > kleinste);
    groesser->setEnabled(neu < groesste);
}

// A missing file is only logged and leaves the box empty. A read error is reported after the lines
// that were read have been shown.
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
    // The file's lines are in code page 1252, while fromStdString expects UTF-8.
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
    // With the box at 8, 40 this leaves 12 free on the right and 10 below. The starting window of
    // 371 by 309 gives a box of 351 by 259, in place of the size set in the constructor.
    Textfeld->resize(width() - 20, height() - 50);
}

void THilfform::Button1Click()
{
    // Closes by hiding: the dialog object lives on with its text and the chosen size.
    accept();
}

} // namespace taille
