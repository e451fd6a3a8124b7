/*
 * Builds a grid in which each captioned control takes two columns, the caption's and its own. The
 * row and column counters say where the next control goes, and the last focus stop is carried from
 * call to call so that each added control continues the tab chain. Until stretch() is called, a
 * spacer is kept below the last row.
 */
#include "platform/ui/fieldrows.h"

#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QWidget>

namespace {

// The widgets of a control that take the focus with Tab, in creation order:
// the control itself, or those inside it (the buttons of a radio group).
QList<QWidget*> focusStops(QWidget* control) {
    if (control->focusPolicy() & Qt::TabFocus) return {control};
    QList<QWidget*> stops;
    for (QWidget* child : control->findChildren<QWidget*>())
        if (child->focusPolicy() & Qt::TabFocus) stops << child;
    return stops;
}

}  // namespace

FieldRows::FieldRows(QWidget* page)
    : m_page(page), m_layout(new QGridLayout(page)),
      m_bottom(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding)) {
    m_layout->addItem(m_bottom, 0, 0);
}

void FieldRows::newRow() {
    ++m_row;
    m_column = 0;
    m_lastOnRow = nullptr;
    if (m_bottom) {
        // removeItem() hands the spacer back without deleting it, so the same one can be added
        // again a row lower.
        m_layout->removeItem(m_bottom);
        m_layout->addItem(m_bottom, m_row + 1, 0);
    }
}

FieldRows& FieldRows::row(const QString& caption, QWidget* control) {
    newRow();
    place(caption, control, m_row, 0);
    return *this;
}

FieldRows& FieldRows::beside(const QString& caption, QWidget* control) {
    if (m_row < 0) return row(caption, control);
    if (m_lastOnRow) {
        // It spanned to the edge; now it keeps its own column.
        const int column = m_column - 1;
        // Added again without a span, the control frees the columns to its right. After row() it
        // sits in column 1 and m_column is 2, so the next caption goes to column 2 and its control
        // to 3.
        m_layout->removeWidget(m_lastOnRow);
        m_layout->addWidget(m_lastOnRow, m_row, column);
    }
    place(caption, control, m_row, m_column);
    return *this;
}

FieldRows& FieldRows::wide(QWidget* control) {
    newRow();
    control->setParent(m_page);
    m_layout->addWidget(control, m_row, 0, 1, -1);
    chainFocus(control);
    return *this;
}

FieldRows& FieldRows::stretch() {
    if (m_bottom) {
        m_layout->removeItem(m_bottom);
        // The layout no longer owns a removed item, hence the delete; the null pointer then tells
        // newRow() there is no spacer to move.
        delete m_bottom;
        m_bottom = nullptr;
    }
    m_layout->setRowStretch(m_row, 1);
    return *this;
}

void FieldRows::place(const QString& caption, QWidget* control, int row, int column) {
    control->setParent(m_page);
    if (!caption.isEmpty()) {
        auto* label = new QLabel(caption, m_page);
        const QList<QWidget*> stops = focusStops(control);
        // A radio group may take no focus itself, so the caption's letter goes to its first button
        // that does.
        label->setBuddy(stops.isEmpty() ? control : stops.first());
        m_layout->addWidget(label, row, column, Qt::AlignRight | Qt::AlignVCenter);
        m_captions.insert(control, label);
    }
    m_layout->addWidget(control, row, column + 1, 1, -1);
    m_layout->setColumnStretch(column + 1, 1);
    m_lastOnRow = control;
    m_column = column + 2;
    chainFocus(control);
}

void FieldRows::chainFocus(QWidget* control) {
    for (QWidget* stop : focusStops(control)) {
        // The first stop of the page has no predecessor and only starts the chain.
        if (m_lastFocus) QWidget::setTabOrder(m_lastFocus, stop);
        m_lastFocus = stop;
    }
}
