#pragma once
// The preview of a text report: its pages as the printer will set them, one
// at a time; "Imprimir" closes with mrOk so the report goes out, "Fechar"
// prints nothing.

#include "platform/ui/form.h"

#include <QStringList>

class QLabel;
class QPlainTextEdit;

class TextPreview : public Form {
    Q_OBJECT
public:
    explicit TextPreview(QStringList pages, QWidget* parent = nullptr);

    int pageIndex() const { return page_; }
    void showPage(int index);  // kept within the pages
    QString shownText() const;

    void printClick() { setModalResult(mrOk); }

private:
    QStringList pages_;
    int page_ = 0;
    QPlainTextEdit* text_;
    QLabel* pageLabel_;
};
