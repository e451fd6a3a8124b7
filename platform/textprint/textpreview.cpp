/*
 * Shows a list of page texts one at a time in a read-only, unwrapped, fixed-pitch box, with
 * buttons to move between pages, print or close. Every move goes through showPage(), which keeps
 * page_ in range and refreshes the text and the counter together. A caller can add pages while the
 * window is open and hold the print button off until the last one is in.
 */
#include "platform/textprint/textpreview.h"

#include "platform/ui/escapekey.h"
#include "platform/ui/freedmemory.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TextPreview::TextPreview(QStringList pages, QWidget* parent) : Form(parent), pages_(std::move(pages)) {
    setWindowTitle(u"Visualização"_s);
    auto* tools = new QHBoxLayout;
    auto button = [&](const QString& text, auto slot) {
        auto* b = new QPushButton(text, this);
        connect(b, &QPushButton::clicked, this, slot);
        tools->addWidget(b);
        return b;
    };
    // The totals are on the last page: one click reaches it.
    button(u"<<"_s, [this] { showPage(0); })->setToolTip(u"Primeira página"_s);
    button(u"<"_s, [this] { showPage(page_ - 1); })->setToolTip(u"Página anterior"_s);
    pageLabel_ = new QLabel(this);
    tools->addWidget(pageLabel_);
    button(u">"_s, [this] { showPage(page_ + 1); })->setToolTip(u"Próxima página"_s);
    button(u">>"_s, [this] { showPage(int(pages_.size()) - 1); })->setToolTip(u"Última página"_s);
    tools->addStretch();
    print_ = button(u"Imprimir"_s, [this] { printClick(); });
    button(u"Fechar"_s, [this] { close(); });
    setCloseOnEscape(*this);

    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(text_);
    resize(900, 700);
    showPage(0);
}

TextPreview::~TextPreview() { returnFreedMemoryWhenIdle(); }

void TextPreview::showPage(int index) {
    // With three pages, index 5 becomes 2 and -1 becomes 0, so the buttons need no checks of their
    // own. An empty list gives 0, for which value() returns an empty text.
    page_ = std::clamp(index, 0, std::max(0, int(pages_.size()) - 1));
    text_->setPlainText(pages_.value(page_));
    showPageCount();
}

void TextPreview::showPageCount() {
    pageLabel_->setText(u"Página %1 de %2"_s.arg(pages_.isEmpty() ? 0 : page_ + 1).arg(pages_.size()));
}

void TextPreview::addPage(const QString& page) {
    pages_ << page;
    // Later pages change only the count, so the reader keeps his page and his place in it.
    if (pages_.size() == 1) showPage(0);
    else showPageCount();
}

void TextPreview::setWriting(bool writing) { print_->setEnabled(!writing); }

QString TextPreview::shownText() const { return text_->toPlainText(); }
