/*
 * Gives each radio button its item's index as its id in the button group, so index, id and grid
 * place follow from one number. New items or columns lead to layOut(), which places the buttons
 * again.
 */
#include "platform/ui/radiogroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

RadioGroup::RadioGroup(QWidget* parent)
    : QGroupBox(parent), m_group(new QButtonGroup(this)), m_layout(new QGridLayout(this)) {
    // idClicked comes from clicks, not from setChecked(), so setItemIndex() does not emit
    // itemChosen.
    connect(m_group, &QButtonGroup::idClicked, this, &RadioGroup::itemChosen);
}

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent) : RadioGroup(parent) {
    setTitle(caption);
    setItems(items);
}

void RadioGroup::setItems(const QStringList& items) {
    // Deleted buttons leave the group and the layout, which frees the ids from 0 and leaves
    // nothing chosen.
    qDeleteAll(m_group->buttons());
    m_items = items;
    for (int i = 0; i < items.size(); ++i) m_group->addButton(new QRadioButton(items[i], this), i);
    layOut();
}

void RadioGroup::setColumns(int columns) {
    m_columns = std::max(1, columns);
    layOut();
}

// Items fill the first column top to bottom, then the next.
void RadioGroup::layOut() {
    const int count = int(m_items.size());
    // Rounded up: 5 items in 2 columns give 3 rows, so item 3 starts the second column.
    const int rows = (count + m_columns - 1) / m_columns;
    for (int i = 0; i < count; ++i) m_layout->addWidget(button(i), rows ? i % rows : 0, rows ? i / rows : 0);
}

int RadioGroup::itemIndex() const { return m_group->checkedId(); }

void RadioGroup::setItemIndex(int index) {
    // An index without a button, such as -1, clears the choice.
    if (QRadioButton* chosen = button(index)) {
        chosen->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked: let go of it for a moment.
    m_group->setExclusive(false);
    for (QAbstractButton* b : m_group->buttons()) b->setChecked(false);
    m_group->setExclusive(true);
}

QRadioButton* RadioGroup::button(int index) const { return static_cast<QRadioButton*>(m_group->button(index)); }
