#include "platform/ui/maskedit.h"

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
