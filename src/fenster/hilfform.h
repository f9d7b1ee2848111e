#pragma once

#include <QDialog>
#include <vector>

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace taille {

// The help window. It reads "hilfe.doc" once, when it is created, and keeps the text while
// it is hidden between showings.
class THilfform : public QDialog {
    Q_OBJECT
public:
    explicit THilfform(QWidget* parent = nullptr);

    QPushButton* Button1 = nullptr;
    QPlainTextEdit* Textfeld = nullptr;
    // Beside "Ok": the contents, each heading of the text, and the size of the text.
    QComboBox* sommaire = nullptr;
    QPushButton* kleiner = nullptr;
    QPushButton* groesser = nullptr;

    void Button1Click();
    // Shows the heading of the contents' entry i at the top of the text box.
    void kapitelZeigen(int i);
    // The text a step larger (Ctrl++) or smaller (Ctrl+-), within readable sizes.
    void textGroesse(int schritt);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    void FormResize();
    void sommaireFuellen();
    std::vector<int> kapitelZeilen;
};

} // namespace taille
