#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

// A framed group of radio buttons laid out in columns; at most one is
// chosen, none until the operator or the program chooses one.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(QWidget* parent = nullptr);
    RadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

    QStringList items() const { return m_items; }
    void setItems(const QStringList& items);
    void setColumns(int columns);

    // The chosen item, -1 when none.
    int itemIndex() const;
    void setItemIndex(int index);
    QRadioButton* button(int index) const;

signals:
    // The operator chose an item.
    void itemChosen(int index);

private:
    void layOut();

    QStringList m_items;
    QButtonGroup* m_group;
    QGridLayout* m_layout;
    int m_columns = 1;
};
