/*
 * Completes what is typed in a line edit from the entries of List. A key press goes to the
 * navigation handler, then to the completion handler, and reaches QLineEdit only when neither
 * swallowed it. complete() refills the drop-down, shows the rest of the first match as selected
 * text and keeps the typed part in typed_, to which the arrow keys return when they leave the
 * list. The list and the caption label are siblings of the edit, so a move, a resize or a new
 * parent places them again.
 */
#include "app/autoedit.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>

using namespace Qt::StringLiterals;

namespace {

// Upper case of the letters a to z only, as the completion compares.
QString asciiUpper(const QString& text) {
    QString upper = text;
    // Each character is replaced by exactly one, so lengths stay equal and complete() can cut an
    // entry at typed.size(). Accented letters keep their case: "é" does not match "É".
    for (QChar& c : upper)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
    return upper;
}

bool isCompletingCharacter(const QString& text) {
    // Codes 28 to 128 pass, which leaves out Backspace (8), Tab (9), Enter (13) and Esc (27). An
    // accented letter such as "é" (233) is also left to QLineEdit, without completion.
    return text.size() == 1 && text.at(0).unicode() > 27 && text.at(0).unicode() < 129;
}

}  // namespace

TAutoEdit::TAutoEdit(QWidget* parent) : QLineEdit(parent), list_(new QListWidget), label_(new QLabel) {
    list_->setFrameShape(QFrame::Box);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setUniformItemSizes(true);
    list_->hide();
    label_->setAutoFillBackground(true);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->setBuddy(this);
    captionColor_ = label_->palette().color(QPalette::WindowText);
    backColor_ = label_->palette().color(QPalette::Window);
    connect(list_, &QListWidget::itemClicked, this, &TAutoEdit::ListaClick);
    // The caption starts as the control's name and follows it while unchanged.
    connect(this, &QObject::objectNameChanged, this, [this](const QString& name) {
        // Both start empty, so the first object name becomes the caption. Once setCaption() has
        // given another text the two differ and later names leave the caption alone.
        if (caption_ == name_) setCaption(name);
        name_ = name;
    });
    // While the base class is being constructed this class's event() cannot run, so a parent
    // passed in is adopted here.
    adoptParent();
}

void TAutoEdit::setCaption(const QString& caption) {
    caption_ = caption;
    // The leading blank goes into the label only; caption_ must stay as given for the comparison
    // with name_.
    label_->setText(u" "_s + caption);
    layOut();
}

void TAutoEdit::setCaptionColor(const QColor& color) {
    if (color == captionColor_) return;
    captionColor_ = color;
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, color);
    label_->setPalette(palette);
    layOut();
}

void TAutoEdit::setBackColor(const QColor& color) {
    if (color == backColor_) return;
    backColor_ = color;
    QPalette palette = label_->palette();
    palette.setColor(QPalette::Window, color);
    label_->setPalette(palette);
    layOut();
}

bool TAutoEdit::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) adoptParent();
    return QLineEdit::event(event);
}

// The list and the caption live beside the edit, in its parent.
void TAutoEdit::adoptParent() {
    QWidget* parent = parentWidget();
    if (!parent) return;
    list_->setParent(parent);
    label_->setParent(parent);
    // setParent() hides a widget, so the label has to be shown again; the list stays hidden until
    // there is something to offer.
    label_->show();
    // Under the edit, the label's background shows only as the frame and the strip. Both must
    // already have the same parent.
    label_->stackUnder(this);
    list_->setPalette(palette());
    list_->setFont(font());
    layOut();
}

void TAutoEdit::moveEvent(QMoveEvent* event) {
    QLineEdit::moveEvent(event);
    layOut();
}

void TAutoEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    layOut();
}

// A two-pixel frame round the edit with the caption strip above it.
void TAutoEdit::layOut() {
    if (!parentWidget()) return;
    const QRect box = geometry();
    if (!caption_.isEmpty()) {
        // With a text height of 15, an edit at (10, 40) of 100 x 20 gets a label at (8, 24) of 104
        // x 39.
        const int textHeight = label_->fontMetrics().height();
        label_->setGeometry(box.left() - 2, box.top() - (textHeight + 1), box.width() + 4,
                            textHeight + box.height() + 4);
    } else {
        label_->setGeometry(box.left() - 2, box.top() - 2, box.width() + 4, box.height() + 4);
    }
    if (list_->isVisible()) MostrarLista();
}

void TAutoEdit::MostrarLista() {
    if (!parentWidget()) return;
    // An empty list has no row to measure, so the edit's font height stands in. Three rows of 16
    // pixels give a list 64 high, one row more than its entries.
    const int rowHeight = list_->count() > 0 ? list_->sizeHintForRow(0) : fontMetrics().height();
    list_->setGeometry(x(), y() + contentsRect().height(), width(), (list_->count() + 1) * rowHeight);
    list_->raise();
    list_->show();
}

void TAutoEdit::EsconderLista() {
    // Text that differs from a listed entry only in the case of a to z takes the entry's spelling:
    // "recife" becomes "Recife". Callers that clear the list first keep the text as it is.
    if (!text().isEmpty()) {
        const QString upper = asciiUpper(text());
        for (int i = 0; i < list_->count(); ++i) {
            if (asciiUpper(list_->item(i)->text()) == upper) {
                setText(list_->item(i)->text());
                break;
            }
        }
    }
    list_->hide();
    list_->setGeometry(x(), y(), 0, 0);
}

void TAutoEdit::keyPressEvent(QKeyEvent* event) {
    if (handleNavigationKey(event)) return;
    // A read-only edit skips completion and the list, but the key still reaches QLineEdit, so
    // copying works.
    if (isReadOnly() || !handleCompletionKey(event)) {
        if (!isReadOnly()) list_->count() == 0 ? EsconderLista() : MostrarLista();
        QLineEdit::keyPressEvent(event);
    }
}

// Delete, Up, Down, Left and Right. Answers whether the key was swallowed.
bool TAutoEdit::handleNavigationKey(QKeyEvent* event) {
    const bool shown = list_->isVisible();
    switch (event->key()) {
    case Qt::Key_Delete:
        list_->clear();
        EsconderLista();
        return false;
    case Qt::Key_Down:
    case Qt::Key_Up: {
        if (!shown) return false;
        // Row -1 stands for the typed text, so the keys go round through it. With three entries,
        // Down from row 2 gives 3 and becomes -1; Up from -1 gives -2 and becomes 2.
        int row = list_->currentRow() + (event->key() == Qt::Key_Down ? 1 : -1);
        if (row < -1) row = list_->count() - 1;
        if (row >= list_->count()) row = -1;
        list_->setCurrentRow(row);
        if (row == -1) {
            list_->clearSelection();
            setText(typed_);
            setCursorPosition(typed_.size());
        } else {
            // Read before setText(), which moves the cursor to the end. selectFrom() then puts it
            // back, so the typed length survives from one entry to the next.
            const int caret = cursorPosition();
            setText(list_->item(row)->text());
            selectFrom(caret);
        }
        return true;
    }
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (shown || (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) return false;
        // With the whole text selected, the first plain arrow only drops the selection and leaves
        // the cursor where it is.
        if (text().isEmpty() || selectedText() != text()) return false;
        deselect();
        return true;
    default:
        return false;
    }
}

// Esc, Backspace and printable characters. Answers whether the key was swallowed.
bool TAutoEdit::handleCompletionKey(QKeyEvent* event) {
    // The proposed ending is the selected part, so the text before the selection is what the
    // operator typed.
    const QString beforeCaret = text().left(hasSelectedText() ? selectionStart() : cursorPosition());
    if (event->key() == Qt::Key_Escape && list_->isVisible()) {
        setText(beforeCaret);
        setCursorPosition(beforeCaret.size());
        list_->clear();
        EsconderLista();
        return true;
    }
    if (!AutoComplete) return false;
    const bool backspace = event->key() == Qt::Key_Backspace;
    if (!backspace && !isCompletingCharacter(event->text())) return false;
    complete(backspace ? beforeCaret.left(beforeCaret.size() - 1) : beforeCaret + event->text(), backspace);
    list_->count() == 0 ? EsconderLista() : MostrarLista();
    return true;
}

void TAutoEdit::complete(const QString& typed, bool backspace) {
    list_->clear();
    const QString upperTyped = asciiUpper(typed);
    // Every entry starts with an empty string, so without this test an emptied edit would offer
    // the first entries of List.
    if (!typed.isEmpty()) {
        for (const QString& entry : List) {
            if (list_->count() >= ListCount) break;
            if (asciiUpper(entry).startsWith(upperTyped)) list_->addItem(entry);
        }
    }
    // Backspace gets no proposed ending, or the letters just removed would come straight back.
    // From "Re" with "cife" selected it leaves "R".
    if (list_->count() == 0 || backspace) setText(typed);
    else setText(typed + list_->item(0)->text().mid(typed.size()));
    typed_ = typed;
    selectFrom(typed.size());
}

// Caret at `start`, everything after it selected.
void TAutoEdit::selectFrom(int start) {
    setCursorPosition(text().size());
    // Selecting backwards leaves the cursor at `start`, where the next typed character replaces
    // the selection.
    cursorBackward(true, text().size() - start);
}

void TAutoEdit::ListaClick(QListWidgetItem* item) {
    if (!item) return;
    setText(item->text());
    setCursorPosition(text().size());
    // Clearing deletes `item`, so its text is taken before this. The empty list also keeps
    // EsconderLista() from changing the text.
    list_->clear();
    EsconderLista();
    // Moves on and confirms as if the operator had typed Tab and Enter.
    for (int key : {int(Qt::Key_Tab), int(Qt::Key_Return)}) {
        // The event queue owns and deletes posted events. They are addressed to this edit, so
        // Enter arrives here even after Tab has moved the focus.
        QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
        QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
    }
}

void TAutoEdit::focusOutEvent(QFocusEvent* event) {
    // Comes before the base class, which emits editingFinished, so that its receivers read the
    // entry's spelling.
    EsconderLista();
    QLineEdit::focusOutEvent(event);
}
