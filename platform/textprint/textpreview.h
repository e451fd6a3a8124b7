#pragma once
// The preview of a text report: its pages as the printer will set them, one
// at a time; "Imprimir" closes with mrOk so the report goes out, "Fechar"
// prints nothing. Pages can be added while the report is still being
// written; "Imprimir" waits for the last.

#include "platform/ui/form.h"

#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TextPreview : public Form {
    Q_OBJECT
public:
    explicit TextPreview(QStringList pages, QWidget* parent = nullptr);
    // Once the program is idle again, the memory of the pages (and of the
    // report they were made from, which the caller frees with them) goes back
    // to the system.
    ~TextPreview() override;

    int pageIndex() const { return page_; }
    void showPage(int index);  // kept within the pages
    QString shownText() const;

    void printClick() { setModalResult(mrOk); }

    void addPage(const QString& page);
    // While set, more pages are to come and nothing can be printed.
    void setWriting(bool writing);

private:
    void showPageCount();

    QStringList pages_;
    int page_ = 0;
    QPlainTextEdit* text_;
    QLabel* pageLabel_;
    QPushButton* print_;
};
