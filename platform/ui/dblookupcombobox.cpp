#include "platform/ui/dblookupcombobox.h"

#include "platform/db/field.h"
#include "platform/ui/datasource.h"

namespace {

// Keys compare by their text: an INTEGER key and a SMALLINT field hold the same code.
QString keyText(const QVariant& key) { return key.isNull() ? QString() : key.toString(); }

}  // namespace

DBLookupComboBox::DBLookupComboBox(QWidget* parent) : QComboBox(parent), m_link(this, [this] { showField(); }) {
    connect(this, &QComboBox::activated, this, &DBLookupComboBox::write);
}

DataSource* DBLookupComboBox::listSource() const { return m_listSource; }

void DBLookupComboBox::setListSource(DataSource* source) {
    if (m_listSource) disconnect(m_listSource, nullptr, this, nullptr);
    m_listSource = source;
    if (source) connect(source, &DataSource::rowsChanged, this, &DBLookupComboBox::fillList);
    fillList();
}

void DBLookupComboBox::setKeyField(const QString& field) {
    m_keyField = field;
    fillList();
}

void DBLookupComboBox::setListField(const QString& field) {
    m_listField = field;
    fillList();
}

QVariant DBLookupComboBox::keyValue() const { return currentIndex() < 0 ? QVariant() : currentData(); }

void DBLookupComboBox::clearKey() {
    if (m_link.write(QVariant())) setCurrentIndex(-1);
}

void DBLookupComboBox::fillList() {
    Dataset* list = m_listSource ? m_listSource->dataset() : nullptr;
    const Field* key = list && list->isActive() ? list->findField(m_keyField) : nullptr;
    QList<const Field*> shown;
    for (const QString& name : m_listField.split(u';', Qt::SkipEmptyParts))
        if (const Field* field = list && list->isActive() ? list->findField(name.trimmed()) : nullptr) shown << field;
    QList<std::pair<QString, QVariant>> rows;
    if (key && !shown.isEmpty()) {
        // Every row of the source, not only its first fetch: the choice is
        // among them all (the 5570 municipalities of the cities, say).
        list->fetchAll();
        for (int row = 0; row < list->recordCount(); ++row) {
            QStringList texts;
            for (const Field* field : shown)
                if (const QString text = field->displayText(list->valueAt(row, field->index())); !text.isEmpty())
                    texts << text;
            rows.append({texts.join(u" / "), list->valueAt(row, key->index())});
        }
    }
    // The list source signals each change of its rows (a re-read, a new
    // order): rebuilding the same items under an open list would take the
    // row away from under the operator's click.
    bool same = rows.size() == count();
    for (int i = 0; same && i < count(); ++i)
        same = itemText(i) == rows[i].first && keyText(itemData(i)) == keyText(rows[i].second);
    if (!same) {
        clear();
        for (const auto& [text, value] : rows) addItem(text, value);
    }
    showField();
}

void DBLookupComboBox::showField() {
    const Field* f = m_link.field();
    const QString key = f ? keyText(f->value()) : QString();
    int found = -1;
    for (int i = 0; !key.isEmpty() && i < count() && found < 0; ++i)
        if (keyText(itemData(i)) == key) found = i;
    setCurrentIndex(found);
}

void DBLookupComboBox::write(int index) {
    if (!dataSource()) return;  // a plain choice keeps what was chosen
    if (!m_link.write(index < 0 ? QVariant() : itemData(index))) showField();
}
