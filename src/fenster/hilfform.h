#pragma once

#include <QDialog>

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

    void Button1Click();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    void FormResize();
};

} // namespace taille
