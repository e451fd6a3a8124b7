/*
 * Keeps a control and its field in step, both ways. Signals of the source lead through show() to
 * the control's own callback, while typed values come in by write() or writeText() and share
 * writeWith(). Two flags, m_showing and m_writing, stop one direction from setting off the other.
 */
#include "platform/ui/fieldlink.h"

#include "platform/db/databaseerror.h"
#include "platform/ui/datasource.h"

#include <QHash>

namespace {

QHash<const QObject*, const FieldLink*>& links() {
    static QHash<const QObject*, const FieldLink*> byControl;
    return byControl;
}

}  // namespace

FieldLink::FieldLink(QObject* control, std::function<void()> show) : m_control(control), m_show(std::move(show)) {
    links().insert(control, this);
}

FieldLink::~FieldLink() {
    links().remove(m_control);
    // The connected lambdas capture this, but their context object is the control; if it outlives
    // the link, a later signal would reach a destroyed object.
    for (const auto& connection : m_connections) QObject::disconnect(connection);
}

const FieldLink* FieldLink::of(const QObject* control) { return links().value(control); }

DataSource* FieldLink::dataSource() const { return m_source; }

void FieldLink::setDataSource(DataSource* source) {
    for (const auto& connection : m_connections) QObject::disconnect(connection);
    m_connections.clear();
    m_source = source;
    if (source) {
        auto reshow = [this] {
            if (!m_writing) show();
        };
        m_connections << QObject::connect(source, &DataSource::dataChanged, m_control, reshow)
                      << QObject::connect(source, &DataSource::stateChanged, m_control, reshow)
                      << QObject::connect(source, &DataSource::fieldChanged, m_control, [this, reshow](int index) {
                             // The field is looked up afresh by name at each signal, and changes
                             // to other fields are passed over.
                             if (Field* f = field(); f && f->index() == index) reshow();
                         });
    }
    show();
}

void FieldLink::setFieldName(const QString& name) {
    m_fieldName = name;
    show();
}

Field* FieldLink::field() const {
    Dataset* dataset = m_source ? m_source->dataset() : nullptr;
    if (!dataset || !dataset->isActive() || m_fieldName.isEmpty()) return nullptr;
    return dataset->findField(m_fieldName);
}

bool FieldLink::editable() const {
    if (!field()) return false;
    const Dataset::State state = m_source->dataset()->state();
    return state == Dataset::State::Edit || state == Dataset::State::Insert || m_source->autoEdit();
}

bool FieldLink::write(const QVariant& value, QString* error) {
    return writeWith([&](Field& target) { target.setValue(value); }, error);
}

bool FieldLink::writeText(const QString& text, QString* error) {
    return writeWith([&](Field& target) { target.setText(text); }, error);
}

bool FieldLink::writeWith(const std::function<void(Field&)>& assign, QString* error) {
    // Filling the control can fire its change signals; answering true without writing keeps the
    // shown value from going back into the field as typed.
    if (m_showing) return true;
    Field* target = field();
    if (!target || !editable()) return false;
    Dataset* dataset = m_source->dataset();
    // Signals raised by edit() or by the assignment must not refill the control while the
    // operator's value is being written.
    m_writing = true;
    bool written = true;
    try {
        // Runs inside the try, so a DatabaseError from opening the row for edit is reported like
        // one from the assignment.
        if (dataset->state() == Dataset::State::Browse) dataset->edit();
        assign(*target);
    } catch (const DatabaseError& e) {
        written = false;
        if (error) *error = e.message();
    }
    m_writing = false;
    return written;
}

void FieldLink::show() {
    m_showing = true;
    m_show();
    m_showing = false;
}
