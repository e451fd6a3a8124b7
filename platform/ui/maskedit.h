#pragma once

#include "platform/text/editmask.h"

#include <QLineEdit>

// A line edit with an edit mask in the screens' syntax ("99999-999;0;_",
// "(99) 9999-9999"): the operator types into the mask's places; the stored
// text is what the mask keeps (the literals only when its flag says so).
class MaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskEdit(QWidget* parent = nullptr);
    explicit MaskEdit(const QString& mask, QWidget* parent = nullptr);

    const EditMask& editMask() const { return m_mask; }
    void setEditMask(const QString& mask);

    // The text as the mask stores it; empty when nothing was typed.
    QString storedText() const;
    // Lays a stored text into the mask.
    void setStoredText(const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    EditMask m_mask;
};
