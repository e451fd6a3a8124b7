#pragma once
// Lays a screen's fields out as captioned rows: each caption stands before its
// control and is the control's buddy (its "&" letter with Alt focuses it), the
// captions line up in a column, and the tab order follows the rows as added.
//
//   FieldRows rows(Ficha);
//   rows.row(u"&Nome"_s, editnome);
//   rows.row(u"&CEP"_s, editcep).beside(u"&UF"_s, edituf);   // two on one row
//   rows.wide(DBGrid1);                                         // no caption, full width

#include <QHash>
#include <QString>

class QGridLayout;
class QLabel;
class QSpacerItem;
class QWidget;

class FieldRows {
public:
    // Puts a grid layout on `page` (which has none yet).
    explicit FieldRows(QWidget* page);

    // A new row holding one captioned control (no caption when empty).
    FieldRows& row(const QString& caption, QWidget* control);
    // One more captioned control on the current row.
    FieldRows& beside(const QString& caption, QWidget* control);
    // A control alone on a new row across the whole width, without caption.
    FieldRows& wide(QWidget* control);
    // The last row takes the remaining height (a grid, a memo); otherwise
    // the rows keep to the top.
    FieldRows& stretch();

    QGridLayout* layout() const { return m_layout; }
    QLabel* captionOf(QWidget* control) const { return m_captions.value(control); }

private:
    void newRow();
    void place(const QString& caption, QWidget* control, int row, int column);
    void chainFocus(QWidget* control);

    QWidget* m_page;
    QGridLayout* m_layout;
    int m_row = -1;
    int m_column = 0;  // the next free layout column of the current row
    QWidget* m_lastOnRow = nullptr;  // spans to the right edge until another joins the row
    QWidget* m_lastFocus = nullptr;
    QSpacerItem* m_bottom;  // under the last row, taking the height the rows leave
    QHash<QWidget*, QLabel*> m_captions;
};
