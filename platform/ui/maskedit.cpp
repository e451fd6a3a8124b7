#include "platform/ui/maskedit.h"

#include <QMouseEvent>

MaskEdit::MaskEdit(QWidget* parent) : QLineEdit(parent) {}

MaskEdit::MaskEdit(const QString& mask, QWidget* parent) : MaskEdit(parent) { setEditMask(mask); }

void MaskEdit::setEditMask(const QString& mask) {
    const QString stored = storedText();
    m_mask = EditMask(mask);
    setInputMask(m_mask.inputMask());
    setStoredText(stored);
}

QString MaskEdit::storedText() const { return m_mask.isEmpty() ? text() : m_mask.stored(displayText()); }

void MaskEdit::setStoredText(const QString& text) {
    setText(m_mask.format(text));
    if (text.isEmpty()) setCursorPosition(0);  // typing starts in the first place, not after the mask
}

// A click into a box with nothing typed starts the typing in its first place,
// wherever in the mask the click fell: "01122026" is then the date it reads.
void MaskEdit::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (!m_mask.isEmpty() && storedText().isEmpty()) setCursorPosition(0);
}
