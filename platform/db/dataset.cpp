/*
 * Keeps a query's rows in memory as a list that can be scrolled, filtered and edited. Rows come
 * from a cursor in batches: take() widens and calculates them, placeRows() stores them and notes
 * which pass the filter, and navigation moves current_ over the passing ones. An edit works on
 * buffer_ and reaches the database and then rows_ in post(). To enter a long ordered query in the
 * middle, openWindow() replaces the rows with a window that can grow both ways. An opening may be
 * put off until the first read, which is why reading methods begin with runDeferred().
 */
#include "platform/db/dataset.h"

#include "platform/db/connection.h"
#include "platform/db/cursor.h"
#include "platform/db/databaseerror.h"
#include "platform/db/filterexpression.h"
#include "platform/db/orderclause.h"
#include "platform/db/sqlnames.h"
#include "platform/db/valueconversion.h"

#include <QMetaMethod>
#include <QRegularExpression>

#include <algorithm>
#include <exception>

using namespace Qt::StringLiterals;
using namespace sqlnames;

namespace {

// A quote inside the name is doubled, so A"B becomes "A""B" and cannot end the identifier early.
QString quotedName(const QString& name) { return u'"' + QString(name).replace(u'"', u"\"\""_s) + u'"'; }

// rowParams() gives a column's value before the edit under this prefix, beside the current value
// under the plain name.
const QString OldPrefix = u"OLD_"_s;
const QString WindowAlias = u"DATASET_WINDOW"_s;
// Inserted into a copy of the query's own parameters, so a query that runs in a window must not
// use this name itself.
const QString WindowKey = u"DATASET_WINDOW_KEY"_s;

// Points the dataset's field reads at one row while a filter or a
// calculation runs, whatever way it ends.
class Evaluating {
public:
    // The earlier pointer is saved instead of assuming null, so an evaluation started inside
    // another gives the outer one its row back.
    Evaluating(const QVariantList*& slot, const QVariantList* row) : slot_(slot), saved_(slot) { slot_ = row; }
    ~Evaluating() { slot_ = saved_; }
    Evaluating(const Evaluating&) = delete;
    Evaluating& operator=(const Evaluating&) = delete;

private:
    const QVariantList*& slot_;
    const QVariantList* saved_;
};

// The separator keeps keys of several fields apart: the texts "1" and "23" would otherwise join to
// the same "123" as "12" and "3".
QString keyText(const QVariantList& key) {
    QStringList parts;
    for (const QVariant& value : key) parts << valueconversion::toText(value);
    return parts.join(QChar(0x1F));
}

}  // namespace

// One of the two functions is set, and computeCalculated() chooses by whether batch is. The
// position in calculations_ also fixes the column: the values follow the query's own columns in
// that order.
struct Dataset::Calculation {
    Field* field;
    RowCalculation row;
    BatchCalculation batch;
};

// The column counts from 0 as in columns_, while SQL positions count from 1, so the texts are
// built with column + 1.
struct Dataset::OrderKey {
    int column;
    bool descending;
};

// Where a window of rows starts: at a value of the order's first field, or at
// the end of the rows.
struct Dataset::Window {
    // Not used by the SQL when fromEnd is set, because windowSql() then writes no condition.
    QVariant key;
    bool fromEnd;
};

Dataset::Dataset(Connection* connection, QObject* parent) : QObject(parent), connection_(connection) {}

// Emitted while the members still exist, so a listener can still use the dataset; QObject's own
// destroyed() would come after they are gone.
Dataset::~Dataset() { emit destroying(); }

// Closing comes first, so that the cursors of the old connection are dropped before it is
// replaced. A refused window says nothing about another database, so it may be tried again.
void Dataset::setConnection(Connection* connection) {
    close();
    connection_ = connection;
    windowRefused_ = false;
}

// Closes even when the text is the same, but in that case the order and the known columns are
// kept.
void Dataset::setSql(const QString& sql) {
    close();
    if (sql == sql_) return;
    sql_ = sql;
    // The order and the columns belonged to the old text.
    order_.clear();
    columns_.clear();
    windowRefused_ = false;
}

QVariant Dataset::param(const QString& name) const { return params_.value(name.toUpper()); }
void Dataset::clearParams() { params_.clear(); }

// The name is checked because it is put straight into the insert and delete texts, where a
// parameter cannot stand for it. With no key fields given, keyFields() asks the connection for the
// primary key.
void Dataset::setUpdateTable(const QString& table, const QStringList& keyFields) {
    requireIdentifier(table);
    updateTable_ = table;
    keyFields_ = keyFields;
}

namespace {

// Whether `failure` is the loss of the server.
bool lostTheServer(const std::exception_ptr& failure) {
    // The type of a held exception can be learnt only by throwing it again. The pointer must not
    // be null, so the callers pass std::current_exception() from inside a catch block.
    try {
        std::rethrow_exception(failure);
    } catch (const DatabaseError& error) {
        return error.reason() == DatabaseError::Reason::ConnectionLost;
    } catch (...) {
        return false;
    }
}

}  // namespace

void Dataset::requireActive() const {
    runDeferred();
    // An opening that failed because the server was gone is tried again by the next operation that
    // needs rows. While the server stays away open() throws and sets the flag again, so later
    // calls keep trying.
    if (!isActive() && reopenAfterLoss_) const_cast<Dataset*>(this)->open();
    if (!isActive()) throw DatabaseError(u"O conjunto de dados está fechado."_s);
}

void Dataset::requireConnection() const {
    if (!connection_) throw DatabaseError(u"O conjunto de dados não tem conexão."_s);
}

void Dataset::setState(State state) {
    if (state_ == state) return;
    state_ = state;
    emit stateChanged(state);
}

// The cursor is obtained before any row or state is touched, so a query that fails leaves the
// dataset closed, with the flag telling requireActive() whether a new try makes sense.
void Dataset::open() {
    if (isActive()) return;
    requireConnection();
    std::unique_ptr<Cursor> cursor;
    try {
        cursor = runQuery(params_);
    } catch (...) {
        reopenAfterLoss_ = lostTheServer(std::current_exception());
        throw;
    }
    reopenAfterLoss_ = false;
    openOn(std::move(cursor));
}

// Marks the dataset as open without running the query, so an error in the SQL comes out at the
// first read and not here. A missing connection is still reported at once.
void Dataset::openOnFirstRead() {
    if (isActive()) return;
    requireConnection();
    // What listens to the opening must see it happen. So must a field made
    // before (defined ahead, calculated, or from an earlier opening): it may
    // be read by the column number it had, so the query binds it now.
    const bool watched = !fields_.empty() || !afterOpen.isEmpty() || !afterScroll.isEmpty() ||
                         isSignalConnected(QMetaMethod::fromSignal(&Dataset::rowsReset)) ||
                         isSignalConnected(QMetaMethod::fromSignal(&Dataset::currentRowChanged)) ||
                         isSignalConnected(QMetaMethod::fromSignal(&Dataset::stateChanged));
    if (watched) return open();
    deferred_ = true;
    // Copied now, so that parameters changed or cleared before the first read do not alter what
    // this opening shows.
    deferredParams_ = params_;
    setState(State::Browse);
}

// The first cursor serves only to learn the columns and is dropped at once. Without them
// orderedSql() could not turn the names in order_ into column positions.
std::unique_ptr<Cursor> Dataset::runQuery(const Params& params) {
    // An order set before the query ever ran needs its columns to be placed.
    if (!order_.isEmpty() && columns_.isEmpty()) columns_ = connection_->openCursor(sql_, params)->columns();
    return connection_->openCursor(orderedSql(), params);
}

void Dataset::runDeferredQuery() {
    // Cleared before anything else, because the calls below reach recordCount() and other methods
    // that begin with runDeferred() and would otherwise start the query again.
    deferred_ = false;
    try {
        std::unique_ptr<Cursor> cursor = runQuery(std::exchange(deferredParams_, {}));
        columns_ = cursor->columns();
        bindFields();
        startCursor(std::move(cursor), fetchSize_);
    } catch (...) {
        // As an open that failed: closed.
        clearRows();
        // Assigned directly instead of through setState(), so a failed read does not emit
        // stateChanged from within a const getter.
        state_ = State::Inactive;
        reopenAfterLoss_ = lostTheServer(std::current_exception());
        throw;
    }
    // The position is the one an ordinary opening ends on, but set without moveTo(): a plain read
    // must not raise signals or run afterScroll.
    current_ = isEmpty() ? -1 : 0;
    bof_ = true;
    eof_ = isEmpty();
}

// Rows already in memory take the same path as a query's, through a cursor that owns them, so
// fields, calculations and the filter work alike. No connection is needed to open them.
void Dataset::openRows(ResultSet rows) {
    close();
    openOn(std::make_unique<ResultCursor>(std::move(rows)));
}

// The order matters: the columns give the fields their indexes, and startCursor() needs those
// indexes and the final width to calculate and filter the first batch. The reset and afterOpen
// come while current_ is still -1; moveTo() then announces the first row.
void Dataset::openOn(std::unique_ptr<Cursor> cursor) {
    columns_ = cursor->columns();
    bindFields();
    startCursor(std::move(cursor), fetchSize_);
    setState(State::Browse);
    emit rowsReset();
    afterOpen(*this);
    moveTo(isEmpty() ? -1 : 0, true, isEmpty());
}

// Open rows are closed first, and an edit in progress is dropped with them, not posted.
qint64 Dataset::execute() {
    requireConnection();
    close();
    return connection_->execute(sql_, params_);
}

// Discards an unposted edit. The columns and field objects stay, so pointers to fields remain
// valid and a new opening on the same columns can reuse the binding.
void Dataset::close() {
    // Done even when already closed: after an explicit close, a later read must not reopen the
    // dataset by itself.
    reopenAfterLoss_ = false;
    if (!isActive()) return;
    deferred_ = false;
    deferredParams_.clear();
    buffer_.clear();
    clearRows();
    current_ = -1;
    bof_ = eof_ = true;
    // The rows are gone and the position reset before this, so listeners of either signal find a
    // dataset that is consistently empty.
    setState(State::Inactive);
    emit rowsReset();
}

// Parameters not named here keep their earlier values.
void Dataset::reopen(const Params& params) {
    close();
    for (auto it = params.cbegin(); it != params.cend(); ++it) setParam(it.key(), it.value());
    open();
}

// These belong together: visible_ holds indexes into rows_, the cursors continue where rows_ ends,
// and posted_ lists keys those cursors might bring again. Clearing one without the others would
// show wrong or repeated rows.
void Dataset::clearRows() {
    cursor_.reset();
    backCursor_.reset();
    window_.reset();
    rows_.clear();
    visible_.clear();
    posted_.clear();
}

// Stores the first batch silently and leaves current_ at -1; the caller sets the position and
// emits what its listeners need. A cursor that has ended is dropped, which also lets post() stop
// remembering keys.
void Dataset::startCursor(std::unique_ptr<Cursor> cursor, int rows) {
    clearRows();
    cursor_ = std::move(cursor);
    current_ = -1;
    placeRows(take(*cursor_, std::max(rows, 1)), false, false);
    if (cursor_->atEnd()) cursor_.reset();
}

// The new cursor is opened before startCursor() clears anything, so a query that fails here leaves
// the old rows in place. The rows start again at the query's first one, and a window is given up.
void Dataset::reload(int atLeast) {
    requireConnection();
    startCursor(connection_->openCursor(orderedSql(), params_), std::max(atLeast, fetchSize_));
}

void Dataset::refresh() {
    requireActive();
    checkBrowseMode();
    // The key, the order value and the row number are taken before the rows are replaced, since
    // afterwards the old row can no longer be read.
    const QVariantList key = currentKey();
    const QList<OrderKey> keys = orderKeys();
    const QVariant orderValue =
        current_ >= 0 && !keys.isEmpty() ? rowAt(current_).value(keys.first().column) : QVariant();
    const int row = current_;
    // Inside a window the rows are read again around the same order value. Reading from the start
    // could mean fetching a long way before reaching the current row.
    if (window_ && !key.isEmpty() && canWindow() && openWindow(orderValue, false) >= 0) {
        settleOn(key, keys.first().column, orderValue);
        return;
    }
    // Reads back at least as many rows as were shown: with 300 fetched and a batch of 50 it asks
    // for 300, so the place in the list still exists.
    reload(recordCount());
    // The same row number serves when the key is not found: from row 9 of a list that now has 6
    // rows it falls to row 5.
    int kept = isEmpty() ? -1 : std::clamp(row, 0, recordCount() - 1);
    if (!key.isEmpty())
        for (int r = 0; r < recordCount(); ++r)
            if (keyText(keyOf(rowAt(r))) == keyText(key)) kept = r;
    // Listeners of the reset read the current row: it must exist by then.
    current_ = kept;
    emit rowsReset();
    moveTo(kept, kept <= 0, isEmpty());
}

// Compares the names in order, and the count first, which keeps the indexing below within active_.
// Query columns stand first there and calculated fields after them.
bool Dataset::boundToColumns() const {
    if (active_.size() != size_t(columns_.size()) + calculations_.size()) return false;
    for (int i = 0; i < columns_.size(); ++i)
        if (active_[size_t(i)]->column_.name != columns_[i].name) return false;
    return true;
}

void Dataset::bindFields() {
    // Opened again on the same columns, with no field made since: each field keeps its column.
    if (!bindingStale_ && boundToColumns()) {
        // The indexes stay, but the type, size and table may have changed under the same names, so
        // the descriptions are taken anew.
        for (int i = 0; i < columns_.size(); ++i) active_[size_t(i)]->column_ = columns_[i];
        return;
    }
    bindingStale_ = false;
    // A column takes the last field made under its name that no column took yet.
    QHash<QString, std::vector<Field*>> unbound;
    for (auto& field : fields_) {
        // An index of -1 marks a field the present query does not have; it then reads as null and
        // refuses to be written.
        field->index_ = -1;
        if (!field->calculated_) unbound[field->name().toUpper()].push_back(field.get());
    }
    active_.clear();
    for (int i = 0; i < columns_.size(); ++i) {
        Field* field = nullptr;
        if (auto named = unbound.find(columns_[i].name.toUpper()); named != unbound.end() && !named->empty()) {
            field = named->back();
            named->pop_back();
        }
        // No field was made ahead for this column, so one is made now and kept in fields_, which
        // owns it for later openings too.
        if (!field) {
            fields_.push_back(std::unique_ptr<Field>(new Field(this, i, columns_[i])));
            field = fields_.back().get();
        }
        field->index_ = i;
        field->column_ = columns_[i];
        active_.push_back(field);
    }
    for (size_t c = 0; c < calculations_.size(); ++c) {
        // Calculated values follow the query's: with 5 columns the second calculation gets index 5
        // + 1 = 6, the same number computeCalculated() writes to.
        calculations_[c].field->index_ = int(columns_.size() + qsizetype(c));
        active_.push_back(calculations_[c].field);
    }
    activeByName_.clear();
    // When two columns share a name, the first keeps it here, and the second can be reached by its
    // column number.
    for (Field* field : active_)
        if (const QString key = field->name().toUpper(); !activeByName_.contains(key)) activeByName_.insert(key, field);
}

Field* Dataset::findField(const QString& name) { return const_cast<Field*>(std::as_const(*this).findField(name)); }

const Field* Dataset::findField(const QString& name) const {
    runDeferred();
    // Most names are asked for in capitals, as the columns are named.
    if (const Field* field = activeByName_.value(name)) return field;
    return activeByName_.value(name.toUpper());
}

Field& Dataset::fieldByName(const QString& name) { return const_cast<Field&>(std::as_const(*this).fieldByName(name)); }

const Field& Dataset::fieldByName(const QString& name) const {
    if (const Field* field = findField(name)) return *field;
    throw DatabaseError(u"Campo '%1' não encontrado."_s.arg(name));
}

// A field that the open query does not have may still exist from an earlier call or opening, and
// is given back instead of making a second one. A new one has index -1 until a binding finds its
// column.
Field& Dataset::defineField(const QString& name) {
    if (Field* field = findField(name)) return *field;
    for (auto& existing : fields_)
        if (existing->name().compare(name, Qt::CaseInsensitive) == 0) return *existing;
    Column column;
    column.name = name;
    fields_.push_back(std::unique_ptr<Field>(new Field(this, -1, column)));
    // Without this, bindFields() would see the same column names, keep the old binding and pass
    // over the new field.
    bindingStale_ = true;
    return *fields_.back();
}

// The deferred query must run first, or a clash with one of its column names would go unnoticed.
Field& Dataset::calculatedFieldFor(const QString& name, FieldType type) {
    runDeferred();
    for (const Calculation& calculation : calculations_)
        if (calculation.field->name().compare(name, Qt::CaseInsensitive) == 0)
            throw DatabaseError(u"O campo calculado '%1' já existe."_s.arg(name));
    for (const Column& column : columns_)
        if (column.name.compare(name, Qt::CaseInsensitive) == 0)
            throw DatabaseError(u"A consulta já tem o campo '%1'."_s.arg(name));
    Field* field = nullptr;
    // A field defined ahead under this name and not bound to a column becomes the calculated one,
    // so references handed out earlier stay good.
    for (auto& existing : fields_)
        if (existing->index_ < 0 && existing->name().compare(name, Qt::CaseInsensitive) == 0) field = existing.get();
    if (!field) {
        fields_.push_back(std::unique_ptr<Field>(new Field(this, -1, Column{})));
        field = fields_.back().get();
    }
    field->column_ = Column{};
    field->column_.name = name;
    field->column_.type = type;
    // Keeps bindFields() from giving this field to a query column that has the same name in a
    // later opening.
    field->calculated_ = true;
    bindingStale_ = true;
    return *field;
}

// The calculation is registered after the name checks, so a refused name leaves nothing behind. On
// a closed dataset the values come with the next opening.
Field& Dataset::addCalculatedField(const QString& name, FieldType type, RowCalculation compute) {
    Field& field = calculatedFieldFor(name, type);
    calculations_.push_back({&field, std::move(compute), {}});
    if (isActive()) recalculateAll();
    return field;
}

Field& Dataset::addCalculatedField(const QString& name, FieldType type, BatchCalculation compute) {
    Field& field = calculatedFieldFor(name, type);
    calculations_.push_back({&field, {}, std::move(compute)});
    if (isActive()) recalculateAll();
    return field;
}

void Dataset::recalculateAll() {
    checkBrowseMode();
    // Binding gives the new field its index, resizing makes room for its value, and only then can
    // the values be computed. The filter comes last because it may read them.
    bindFields();
    for (QVariantList& row : rows_) row.resize(width());
    computeCalculated(rows_);
    rebuildVisible();
    // Fewer rows may pass now. The row number is kept where possible, and otherwise becomes the
    // last row, or -1 when none is left.
    if (current_ >= recordCount()) current_ = recordCount() - 1;
    emit rowsReset();
}

void Dataset::checkRequiredFields() {
    for (Field* field : active_) {
        if (!field->isRequired()) continue;
        const QVariant value = field->value();
        // Text made of spaces counts as empty, while a zero is a value and passes.
        if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty()))
            throw DatabaseError(u"O campo '%1' deve ser preenchido."_s.arg(field->displayLabel()));
    }
}

// The source depends on what is going on: the row being filtered or calculated comes first, then
// the edit buffer, then the stored row. The same field can so be read from filters, calculations
// and screens.
QVariant Dataset::currentValue(int column) const {
    runDeferred();
    if (column < 0) return {};
    if (evaluating_) return evaluating_->value(column);
    if (state_ == State::Edit || state_ == State::Insert) return buffer_.value(column);
    return storedValue(column);
}

QVariant Dataset::storedValue(int column) const {
    runDeferred();
    if (column < 0) return {};
    if (evaluating_) return evaluating_->value(column);
    // During an insertion there is no stored row, so the old value is null even though current_
    // still points at another one.
    if (state_ == State::Insert || current_ < 0 || current_ >= recordCount()) return {};
    return rowAt(current_).value(column);
}

// The row counts among those that pass the filter and must already be fetched. Changes still in
// the edit buffer are not seen.
QVariant Dataset::valueAt(int row, int column) const {
    runDeferred();
    return rowAt(row).value(column);
}

void Dataset::setFieldValue(int column, const QVariant& value) {
    if (state_ != State::Edit && state_ != State::Insert)
        throw DatabaseError(u"O conjunto de dados não está em modo de edição ou inclusão."_s);
    if (column < 0) throw DatabaseError(u"O campo não pertence à consulta aberta."_s);
    // Indexes from columns_.size() on are calculated fields, whose values would be overwritten by
    // the next calculation.
    if (column >= columns_.size())
        throw DatabaseError(u"O campo calculado '%1' não pode ser alterado."_s.arg(active_.at(size_t(column))->name()));
    buffer_[column] = value;
    emit fieldChanged(column);
    // Comes after the signal for the column itself, so listeners hear first of the change and then
    // of the calculated fields it altered.
    recalculateBuffer();
}

// The position and both flags are set before the signal, so a listener reads them in agreement.
// The signal needs a different row number; afterScroll runs on every call.
void Dataset::moveTo(int row, bool bof, bool eof) {
    const bool moved = row != current_;
    current_ = row;
    bof_ = bof;
    eof_ = eof;
    if (moved) emit currentRowChanged(row);
    afterScroll(*this);
}

void Dataset::checkBrowseMode() {
    // Leaving a row saves it. When post() throws, the navigation that called this stops before
    // moving, and the edit stays open.
    if (state_ == State::Edit || state_ == State::Insert) post();
}

// Rows and fetching.

int Dataset::width() const { return int(columns_.size() + qsizetype(calculations_.size())); }

bool Dataset::filtering() const { return filtered_ && filter_; }

// Counts the fetched rows that pass the filter, not the query's total; the number grows as more
// are fetched.
int Dataset::recordCount() const {
    runDeferred();
    return filtering() ? int(visible_.size()) : int(rows_.size());
}

// Turns a row number as shown into an index in rows_. With visible_ holding 0, 3 and 4, shown row
// 1 is rows_[3].
int Dataset::storeIndex(int row) const { return filtering() ? visible_.at(size_t(row)) : row; }

const QVariantList& Dataset::rowAt(int row) const { return rows_.at(storeIndex(row)); }

bool Dataset::passes(const QVariantList& row) const {
    if (!filtering()) return true;
    // The filter gets the dataset itself and reads its fields as usual; this makes them answer
    // from the row under test.
    Evaluating reading(evaluating_, &row);
    return filter_(*this);
}

// The calculations run in the order they were added, so a later one can use the result of an
// earlier one. The rows must already be width() wide, because the values are written by index.
void Dataset::computeCalculated(QList<QVariantList>& rows) {
    for (size_t c = 0; c < calculations_.size(); ++c) {
        const Calculation& calculation = calculations_[c];
        const int column = int(columns_.size() + qsizetype(c));
        if (calculation.batch) {
            const QVariantList values = calculation.batch(*this, rows);
            // A batch function answers one value for each row, in the same order; where its list
            // is too short the field becomes null.
            for (qsizetype r = 0; r < rows.size(); ++r) rows[r][column] = values.value(r);
            continue;
        }
        for (QVariantList& row : rows) {
            Evaluating reading(evaluating_, &row);
            const QVariant value = calculation.row(*this);
            row[column] = value;
        }
    }
}

void Dataset::recalculateBuffer() {
    if (calculations_.empty()) return;
    // Calculated on a copy, so that old and new values can be compared and fieldChanged is emitted
    // just for the columns that differ.
    QList<QVariantList> edited{buffer_};
    computeCalculated(edited);
    for (int column = int(columns_.size()); column < width(); ++column) {
        // Whether they are null is compared too, because a typed null can be equal to zero or to
        // an empty text.
        if (edited[0][column] == buffer_[column] && edited[0][column].isNull() == buffer_[column].isNull()) continue;
        buffer_[column] = edited[0][column];
        emit fieldChanged(column);
    }
}

// Rows posted while the cursor was open can come through it again (a new row,
// or one whose order changed): the dataset shows them once.
void Dataset::dropRepeated(QList<QVariantList>& batch) {
    if (posted_.isEmpty()) return;
    batch.removeIf([this](const QVariantList& row) { return posted_.contains(keyText(keyOf(row))); });
}

// Goes on until enough rows pass the filter or the cursor ends. Rows that do not pass are returned
// as well, since a later filter may show them. Asked for 50 with batches of 50, a first batch with
// 20 passing leads to another of max(30, 50) = 50.
QList<QVariantList> Dataset::take(Cursor& cursor, int wanted) {
    QList<QVariantList> taken;
    int passing = 0;
    while (passing < wanted && !cursor.atEnd()) {
        QList<QVariantList> batch;
        cursor.fetch(std::max(wanted - passing, fetchSize_), batch);
        dropRepeated(batch);
        for (QVariantList& row : batch) row.resize(width());
        // Before the filter is asked, because it may read calculated fields.
        computeCalculated(batch);
        for (const QVariantList& row : batch) passing += passes(row) ? 1 : 0;
        taken.append(std::move(batch));
    }
    return taken;
}

// Whether the rows pass is settled before rows_ changes, because the signals announce how many
// will appear. With 40 rows shown and 10 of the batch passing, an append announces 40 to 49.
int Dataset::placeRows(QList<QVariantList> batch, bool atFront, bool notify) {
    std::vector<bool> passing;
    int added = 0;
    for (const QVariantList& row : batch) {
        passing.push_back(passes(row));
        added += passing.back() ? 1 : 0;
    }
    const int first = atFront ? 0 : recordCount();
    if (notify && added > 0) emit rowsAboutToBeFetched(first, first + added - 1);
    if (atFront) {
        // Rows fetched back come nearest first.
        std::reverse(batch.begin(), batch.end());
        std::reverse(passing.begin(), passing.end());
        const int count = int(batch.size());
        batch.append(std::move(rows_));
        rows_ = std::move(batch);
        if (filtering()) {
            std::vector<int> visible;
            for (int i = 0; i < count; ++i)
                if (passing[size_t(i)]) visible.push_back(i);
            // The older rows move up by the whole batch, hidden rows included. With 3 rows put in
            // front, of which the middle one passes, indexes 0 and 2 become 1, 3 and 5.
            for (int index : visible_) visible.push_back(index + count);
            visible_ = std::move(visible);
        }
        // Moves by the passing rows only, as current_ counts those, and so stays on the same
        // record. No currentRowChanged is emitted for it.
        if (current_ >= 0) current_ += added;
    } else {
        const int base = int(rows_.size());
        for (qsizetype i = 0; i < batch.size(); ++i)
            if (filtering() && passing[size_t(i)]) visible_.push_back(base + int(i));
        rows_.append(std::move(batch));
    }
    if (notify && added > 0) emit rowsFetched(first, first + added - 1);
    return added;
}

void Dataset::rebuildVisible() {
    visible_.clear();
    if (!filtering()) return;
    for (int i = 0; i < rows_.size(); ++i)
        if (passes(rows_.at(i))) visible_.push_back(i);
}

void Dataset::setFetchSize(int rows) {
    // The first batch is read with the size of the moment of opening.
    runDeferred();
    fetchSize_ = std::max(rows, 1);
}

bool Dataset::canFetchMore() const {
    runDeferred();
    return cursor_ && !cursor_->atEnd();
}

void Dataset::fetchMore(int rows) {
    if (!canFetchMore()) return;
    placeRows(take(*cursor_, std::max(rows, 1)), false, true);
    // Tested again because a listener of the fetch signals may have closed or reloaded the dataset
    // and so dropped the cursor.
    if (cursor_ && cursor_->atEnd()) cursor_.reset();
}

// Fetches without telling listeners, for a reset that follows.
void Dataset::fetchQuietly(int rows) {
    // Needs an open cursor_; the callers make sure by asking canFetchMore() or by having just set
    // it.
    placeRows(take(*cursor_, std::max(rows, 1)), false, false);
    if (cursor_->atEnd()) cursor_.reset();
}

void Dataset::fetchAll() {
    // A window that findNearest or last() opened has rows before it too.
    while (canFetchBack()) fetchBack(std::max(fetchSize_, 1000));
    while (canFetchMore()) fetchMore(std::max(fetchSize_, 1000));
}

// Before the first backward fetch it is not known whether rows exist before the window, and the
// answer is yes until that fetch shows otherwise.
bool Dataset::canFetchBack() const {
    runDeferred();
    return window_ && (!backCursor_ || !backCursor_->atEnd());
}

void Dataset::fetchBack(int rows) { fetchBackRows(rows, true); }

void Dataset::fetchBackRows(int rows, bool notify) {
    if (!canFetchBack()) return;
    // Opened when rows before the window are first wanted. It starts from the key kept in window_
    // and leaves out rows equal to it, which belong to the forward cursor.
    if (!backCursor_) {
        Params params = params_;
        params.insert(WindowKey, window_->key);
        backCursor_ = connection_->openCursor(windowSql(false, !window_->fromEnd), params);
    }
    placeRows(take(*backCursor_, std::max(rows, 1)), true, notify);
    // The rows now start at the first one: no window any more.
    if (backCursor_->atEnd()) {
        backCursor_.reset();
        window_.reset();
    }
}

// Fetches until the row exists or the cursor ends. The number counts passing rows, so under a
// strict filter much more may be read.
bool Dataset::ensureRow(int row) {
    while (row >= recordCount() && canFetchMore()) fetchMore(fetchSize_);
    return row >= 0 && row < recordCount();
}

// Filter.

void Dataset::setFilter(Filter filter) {
    runDeferred();
    // Taken as an index in rows_, and before the filter changes: the shown row number would mean
    // another record afterwards.
    const int kept = currentIndex();
    filter_ = std::move(filter);
    if (filtered_) applyFilter(kept);
}

// A blank text gives an empty Filter, and filtering() then shows the rows unfiltered even while
// filtered_ is set.
void Dataset::setFilterText(const QString& expression) {
    setFilter(expression.trimmed().isEmpty() ? Filter() : parseFilterExpression(expression));
}

void Dataset::setFiltered(bool filtered) {
    runDeferred();
    if (filtered_ == filtered) return;
    const int kept = currentIndex();
    filtered_ = filtered;
    applyFilter(kept);
}

// The index in the fetched rows of the current row; -1 when none.
int Dataset::currentIndex() const { return current_ >= 0 && current_ < recordCount() ? storeIndex(current_) : -1; }

// Shows the rows that pass, staying on the row at `kept` when it passes.
void Dataset::applyFilter(int kept) {
    if (!isActive()) return;
    checkBrowseMode();
    rebuildVisible();
    // A filter that hides every row fetched so far reads on for one that passes.
    while (isEmpty() && canFetchMore()) fetchQuietly(fetchSize_);
    // Falls back to the first passing row when the one at `kept` is hidden.
    int row = isEmpty() ? -1 : 0;
    for (int r = 0; r < recordCount(); ++r)
        if (storeIndex(r) == kept) row = r;
    current_ = row;
    emit rowsReset();
    // The first row shown is the beginning only when no rows can be fetched before the window.
    moveTo(row, row <= 0 && !canFetchBack(), isEmpty());
}

// Navigation.

void Dataset::first() {
    requireActive();
    checkBrowseMode();
    // The first row of a window need not be the query's first, so the rows are read again from the
    // start.
    if (canFetchBack()) {
        reload(fetchSize_);
        current_ = isEmpty() ? -1 : 0;
        emit rowsReset();
    }
    moveTo(isEmpty() ? -1 : 0, true, isEmpty());
}

void Dataset::last() {
    requireActive();
    checkBrowseMode();
    if (canFetchMore()) {
        // A large table shows its last rows without reading the ones before.
        if (canWindow() && openWindow({}, true) >= 0) {
            // Opened from the end, the window has no rows after its key, so openWindow() answers 0
            // with the last batch already fetched backward; -1 alone would mean failure.
            current_ = recordCount() - 1;
            emit rowsReset();
        } else {
            fetchAll();
        }
    }
    moveTo(recordCount() - 1, isEmpty(), true);
}

void Dataset::next() {
    requireActive();
    checkBrowseMode();
    // eof_ becomes true on a step past the last row, not on reaching it, so a loop that runs until
    // the end still handles the last row.
    if (ensureRow(current_ + 1)) moveTo(current_ + 1, false, false);
    else eof_ = true;
}

void Dataset::prior() {
    requireActive();
    checkBrowseMode();
    // fetchBack() moves current_ along with its record: if 50 passing rows come in front, row 0
    // becomes 50 and the step below goes to 49.
    if (current_ == 0 && canFetchBack()) fetchBack(fetchSize_);
    if (current_ > 0) moveTo(current_ - 1, false, false);
    else bof_ = true;
}

void Dataset::setCurrentRow(int row) {
    requireActive();
    // The row is fetched if necessary, and a number that does not exist is ignored, leaving the
    // position and an open edit as they are.
    if (row < 0 || row == current_ || !ensureRow(row)) return;
    checkBrowseMode();
    moveTo(row, false, false);
}

// Editing.

void Dataset::edit() {
    requireActive();
    if (state_ == State::Edit || state_ == State::Insert) return;
    if (isEmpty()) return insert();
    // The edit works on a copy. The row in rows_ stays as read until post(), which is what lets
    // storedValue() tell the old value.
    buffer_ = rowAt(current_);
    setState(State::Edit);
}

// Insertion and appending differ just in where insertionRow() places the new row.
void Dataset::insert() { startInsert(false); }

void Dataset::append() { startInsert(true); }

// Where the new row goes is known before the state changes: a grid places
// the row being inserted as soon as it sees the state.
void Dataset::startInsert(bool appending) {
    requireActive();
    checkBrowseMode();
    // Starts with nulls for query and calculated columns alike. current_ is left alone, so
    // cancelling returns to the row that was current.
    buffer_ = QVariantList(width());
    appending_ = appending;
    setState(State::Insert);
    recalculateBuffer();
    // The handler runs with the state already Insert, so it can set initial values through the
    // fields.
    onNewRecord(*this);
}

int Dataset::insertionRow() const {
    if (state_ != State::Insert) return -1;
    // An inserted row takes the place of the current one: at row 4 it becomes row 4 and the old
    // one moves to 5. An appended one goes after the rows fetched so far.
    return appending_ || current_ < 0 ? recordCount() : current_;
}

void Dataset::cancel() {
    if (state_ != State::Edit && state_ != State::Insert) return;
    buffer_.clear();
    setState(State::Browse);
    // The row number is the same, but the values shown go back from the buffer to the stored row,
    // so views are told to read them again.
    emit currentRowChanged(current_);
}

// beforePost may still fill fields, so the required ones are checked after it. If anything up to
// the write throws, the buffer and the state remain and the operator can correct the row.
void Dataset::post() {
    if (state_ != State::Edit && state_ != State::Insert) return;
    beforePost(*this);
    checkRequiredFields();
    writeRow();
    // Values stored by triggers may change what the calculated fields show.
    recalculateBuffer();
    if (cursor_ || backCursor_) {
        // Read after the write, since a key numbered by the database is in the buffer only then.
        // With no cursor open the row cannot come again, and nothing is remembered.
        const QVariantList key = keyOf(buffer_);
        if (!key.isEmpty()) posted_.insert(keyText(key));
    }
    if (state_ == State::Edit) {
        // The row keeps its place, even if its order value changed or the filter would now hide
        // it.
        rows_[storeIndex(current_)] = buffer_;
        buffer_.clear();
        setState(State::Browse);
        emit rowChanged(current_);
    } else {
        // Worked out before the state changes, because insertionRow() answers -1 outside an
        // insertion.
        const int row = insertionRow();
        const int index = row < recordCount() ? storeIndex(row) : int(rows_.size());
        emit rowAboutToBeInserted(row);
        rows_.insert(index, buffer_);
        // The new row is shown without asking the filter. With visible_ holding 0, 3 and 4, a row
        // inserted at 1 goes to index 3; 3 and 4 move to 4 and 5, giving 0, 3, 4, 5.
        if (filtering()) {
            for (int& visible : visible_)
                if (visible >= index) ++visible;
            visible_.insert(visible_.begin() + row, index);
        }
        buffer_.clear();
        setState(State::Browse);
        emit rowInserted(row);
        current_ = row;
        bof_ = eof_ = false;
        emit currentRowChanged(row);
    }
    afterPost(*this);
}

void Dataset::deleteRecord() {
    requireActive();
    // A row being inserted is not in the table yet, so deleting it means giving it up. An edit is
    // dropped first, and the stored row is the one deleted.
    if (state_ == State::Insert) return cancel();
    if (state_ == State::Edit) cancel();
    if (isEmpty()) throw DatabaseError(u"Não há registro para excluir."_s);
    beforeDelete(*this);
    // The database comes first: if the deletion fails, the row is still in the list.
    writeDelete();
    const int removed = current_;
    const int index = storeIndex(removed);
    emit rowAboutToBeRemoved(removed);
    rows_.removeAt(index);
    if (filtering()) {
        visible_.erase(visible_.begin() + removed);
        // Indexes after the removed one move down: 0, 3 and 4 without the row at index 3 become 0
        // and 3.
        for (int& visible : visible_)
            if (visible > index) --visible;
    }
    emit rowRemoved(removed);
    // The next row takes the deleted one's place, fetched when it must be.
    current_ = ensureRow(removed) ? removed : recordCount() - 1;
    // Set here without moveTo(), which would send no signal when the row number stays the same,
    // though another record now stands there.
    bof_ = current_ <= 0 && !canFetchBack();
    eof_ = isEmpty();
    emit currentRowChanged(current_);
    // The handlers see the row that took the deleted one's place.
    afterDelete(*this);
    afterScroll(*this);
}

// The primary key is asked for once and then kept until setUpdateTable() replaces it.
QStringList Dataset::keyFields() {
    if (keyFields_.isEmpty() && !updateTable_.isEmpty()) {
        requireConnection();
        keyFields_ = connection_->primaryKey(updateTable_);
    }
    return keyFields_;
}

// An empty list means the row cannot be identified, either because no table is named or because
// the query lacks a key column. The callers then do without finding it again.
QVariantList Dataset::keyOf(const QVariantList& row) {
    if (updateTable_.isEmpty()) return {};
    QVariantList key;
    for (const QString& name : keyFields()) {
        const Field* field = findField(name);
        if (!field) return {};
        key.append(row.value(field->index()));
    }
    return key;
}

QVariantList Dataset::currentKey() {
    if (current_ < 0 || current_ >= recordCount()) return {};
    return keyOf(rowAt(current_));
}

// Parameters for an explicit statement: after PRICE goes from 10 to 12, :PRICE is 12 and
// :OLD_PRICE is 10. A column replaces a dataset parameter of the same name, and in an insertion
// the old values are null.
Params Dataset::rowParams() const {
    Params params = params_;
    for (int i = 0; i < columns_.size(); ++i) {
        const QString name = columns_[i].name.toUpper();
        params.insert(name, currentValue(i));
        params.insert(OldPrefix + name, storedValue(i));
    }
    return params;
}

// Applies to text in string columns of known size. The limit itself is accepted: a size of 10
// takes 10 characters and refuses 11.
void Dataset::refuseTooLong(int column, const QVariant& value) {
    const Column& described = columns_[column];
    if (described.type != FieldType::String || described.size <= 0 || value.typeId() != QMetaType::QString) return;
    const qsizetype length = valueconversion::storedTextLength(value.toString());
    if (length <= described.size) return;
    throw DatabaseError(u"O campo '%1' aceita no máximo %2 caracteres; o texto informado tem %3."_s.arg(
                            field(column).displayLabel(), QString::number(described.size), QString::number(length)),
                        0, 0, DatabaseError::Reason::ValueTooLong);
}

void Dataset::writeRow() {
    requireConnection();
    const bool inserting = state_ == State::Insert;
    const QString& explicitSql = inserting ? insertSql_ : modifySql_;
    // An explicit statement replaces everything below, including the length check and the reading
    // back of stored values.
    if (!explicitSql.isEmpty()) {
        connection_->execute(explicitSql, rowParams());
        return;
    }
    if (updateTable_.isEmpty()) throw DatabaseError(u"O conjunto de dados não indica a tabela a gravar."_s);

    QStringList names, values;
    Params params;
    for (int i = 0; i < columns_.size(); ++i) {
        const Column& column = columns_[i];
        // A query may join other tables, whose columns are shown but not written. A column with no
        // table named is taken as belonging here.
        if (!column.table.isEmpty() && column.table.compare(updateTable_, Qt::CaseInsensitive) != 0) continue;
        const QVariant value = buffer_.at(i);
        // An insertion leaves out nulls, so the database's defaults can apply. An edit writes just
        // the columns whose value changed.
        const bool write =
            inserting ? !value.isNull() : !valueconversion::sameValue(value, storedValue(i), column.type);
        if (!write) continue;
        refuseTooLong(i, value);
        // Named by column number, so F3 is a valid parameter whatever the column is called, and it
        // does not meet the K names of keyConditions().
        const QString parameter = u"F%1"_s.arg(i);
        names << sqlName(baseName(column));
        values << u':' + parameter;
        params.insert(parameter, value);
    }
    if (inserting) {
        if (names.isEmpty()) throw DatabaseError(u"O registro novo não tem nenhum valor."_s);
        const QString insert =
            u"insert into %1 (%2) values (%3)"_s.arg(updateTable_, names.join(u", "_s), values.join(u", "_s));
        if (connection_->kind() != DatabaseKind::Firebird) {
            connection_->execute(insert, params);
            return;
        }
        // Keys numbered by triggers, defaults and values set by triggers come
        // back to the row, as the screens show them after saving.
        QStringList returned;
        QList<int> returnedColumns;
        for (int i = 0; i < columns_.size(); ++i) {
            if (columns_[i].table.compare(updateTable_, Qt::CaseInsensitive) != 0) continue;
            returned << sqlName(baseName(columns_[i]));
            returnedColumns << i;
        }
        if (returned.isEmpty()) {
            connection_->execute(insert, params);
            return;
        }
        const ResultSet stored = connection_->query(insert + u" returning "_s + returned.join(u", "_s), params);
        if (!stored.rows.isEmpty())
            for (int r = 0; r < returnedColumns.size(); ++r) buffer_[returnedColumns[r]] = stored.rows[0].value(r);
        return;
    }
    // Nothing of this table changed: no statement is sent, and post() still ends the edit
    // normally.
    if (names.isEmpty()) return;
    QStringList assignments;
    for (int i = 0; i < names.size(); ++i) assignments << names[i] + u" = "_s + values[i];
    writeChanges(assignments.join(u", "_s), std::move(params));
}

// The stored row by its old key; a key column left empty matches an empty one.
QString Dataset::keyConditions(Params& params, bool newKey) {
    const QStringList keys = keyFields();
    if (keys.isEmpty()) throw DatabaseError(u"A tabela %1 não tem chave primária."_s.arg(updateTable_));
    QStringList conditions;
    for (int k = 0; k < keys.size(); ++k) {
        const Field& key = fieldByName(keys[k]);
        // The old value finds the row as it is stored; the new one finds it after an edit that
        // changed the key itself.
        const QVariant value = newKey ? key.value() : key.oldValue();
        if (value.isNull()) {
            conditions << sqlName(keys[k]) + u" is null"_s;
            continue;
        }
        const QString parameter = u"K%1"_s.arg(k);
        conditions << sqlName(keys[k]) + u" = :"_s + parameter;
        params.insert(parameter, value);
    }
    return conditions.join(u" and "_s);
}

void Dataset::writeDelete() {
    requireConnection();
    if (!deleteSql_.isEmpty()) {
        connection_->execute(deleteSql_, rowParams());
        return;
    }
    if (updateTable_.isEmpty()) throw DatabaseError(u"O conjunto de dados não indica a tabela a gravar."_s);
    std::optional<TransactionGuard> transaction;
    if (changeCheck_) {
        // The check and the deletion must share a transaction. One that is already open belongs to
        // the caller, so no guard is made and the commit below is left out.
        if (!connection_->inTransaction()) transaction.emplace(*connection_);
        requireRowAsRead(transaction, true);
    }
    Params params;
    const QString conditions = keyConditions(params);
    // A deletion that deletes nothing says so: the row stays shown as it is stored.
    if (connection_->execute(u"delete from %1 where %2"_s.arg(updateTable_, conditions), params) == 0)
        throw DatabaseError(RegistroNaoEncontrado);
    if (transaction) transaction->commit();
}

bool Dataset::locate(const QString& field, const QVariant& value, LocateOptions options) {
    return locate(QStringList{field}, QVariantList{value}, options);
}

// Searches the rows in order from the first, fetching more as needed, and may so read the whole
// query. Unknown field names throw before the search begins.
bool Dataset::locate(const QStringList& fields, const QVariantList& values, LocateOptions options) {
    requireActive();
    if (fields.size() != values.size()) throw DatabaseError(u"Localizar: número de campos e valores diferente."_s);
    std::vector<const Field*> searched;
    for (const QString& name : fields) searched.push_back(&fieldByName(name));
    const bool asText = options.caseInsensitive || options.partialKey;
    const Qt::CaseSensitivity sensitivity = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    auto matches = [&](const QVariantList& row) {
        for (size_t f = 0; f < searched.size(); ++f) {
            const QVariant& stored = row.at(searched[f]->index());
            const QVariant& wanted = values.at(qsizetype(f));
            if (!asText) {
                // Without text options the values are compared by the field's type, not by how
                // they would be written.
                if (!valueconversion::sameValue(stored, wanted, searched[f]->type())) return false;
                continue;
            }
            const QString text = valueconversion::toText(stored);
            const QString key = valueconversion::toText(wanted);
            // A partial key matches the beginning: "AB" finds "ABC", and an empty text finds the
            // first row.
            if (options.partialKey ? !text.startsWith(key, sensitivity) : text.compare(key, sensitivity) != 0)
                return false;
        }
        return true;
    };
    checkBrowseMode();
    // The first match in order may lie before a window: search from the start.
    if (canFetchBack()) {
        reload(fetchSize_);
        current_ = isEmpty() ? -1 : 0;
        emit rowsReset();
    }
    for (int row = 0; row < recordCount() || ensureRow(row); ++row) {
        if (!matches(rowAt(row))) continue;
        moveTo(row, false, false);
        return true;
    }
    return false;
}

// Order.

QList<Dataset::OrderKey> Dataset::orderKeys() const {
    auto columnNamed = [this](const QString& name) {
        for (int i = 0; i < columns_.size(); ++i)
            if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
        return -1;
    };
    QList<OrderKey> keys;
    if (!order_.isEmpty()) {
        // The one direction given to setOrder() holds for each of its fields.
        for (const QString& name : order_) keys.append({columnNamed(name), sortOrder_ == Qt::DescendingOrder});
        return keys;
    }
    // The query's own order, when it names plain columns (or their positions).
    static const QRegularExpression plain(u"^(?:[A-Za-z_][A-Za-z0-9_$]*\\.)?([A-Za-z_][A-Za-z0-9_$]*|\\d+)$"_s);
    // Stops at the first item that is not a plain column, because the ones after it count only
    // among equals of that item. From "order by 2, upper(NAME), 1" just the second column is
    // taken.
    for (const OrderClause::Item& item : splitOrderClause(sql_).items) {
        const QRegularExpressionMatch match = plain.match(item.expression);
        if (!match.hasMatch()) break;
        bool isNumber = false;
        const int position = match.captured(1).toInt(&isNumber);
        int column = isNumber ? position - 1 : columnNamed(match.captured(1));
        // A query may rename a column and still order by its name in the table, so that name is
        // tried when no result column matches.
        if (column < 0 && !isNumber)
            for (int i = 0; i < columns_.size(); ++i)
                if (columns_[i].baseName.compare(match.captured(1), Qt::CaseInsensitive) == 0) column = i;
        if (column < 0 || column >= columns_.size()) break;
        keys.append({column, item.descending});
    }
    return keys;
}

// Orders by position, which also works for expressions and repeated names. With columns ID and
// NAME, a descending order by NAME ends in "order by 2 desc", in place of the query's own order.
QString Dataset::orderedSql() const {
    if (order_.isEmpty()) return sql_;
    QStringList items;
    for (const OrderKey& key : orderKeys())
        items << QString::number(key.column + 1) + (key.descending ? u" desc"_s : QString());
    const OrderClause clause = splitOrderClause(sql_);
    QString sql = clause.head + u" order by "_s + items.join(u", "_s);
    if (!clause.tail.isEmpty()) sql += u' ' + clause.tail;
    return sql;
}

void Dataset::setOrder(const QStringList& fields, Qt::SortOrder order) {
    runDeferred();
    QStringList names;
    for (const QString& name : fields) {
        // Before the first opening the names cannot be checked; runQuery() learns the columns
        // before they are used.
        if (columns_.isEmpty()) {
            names << name;
            continue;
        }
        const auto column = std::find_if(columns_.begin(), columns_.end(), [&](const Column& c) {
            return c.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (column == columns_.end()) {
            const Field* calculated = findField(name);
            throw DatabaseError(calculated ? u"O campo calculado '%1' não ordena o conjunto de dados."_s.arg(name)
                                           : u"Campo '%1' não encontrado."_s.arg(name));
        }
        names << column->name;
    }
    if (!isActive()) {
        order_ = names;
        sortOrder_ = order;
        return;
    }
    checkBrowseMode();
    const QVariantList key = currentKey();
    order_ = names;
    sortOrder_ = order;
    // Worked out under the new order but read from the row still loaded: reload() below drops it,
    // and settleOn() needs its value in the new first order field.
    const QList<OrderKey> keys = orderKeys();
    const QVariant orderValue =
        current_ >= 0 && !keys.isEmpty() ? rowAt(current_).value(keys.first().column) : QVariant();
    reload(fetchSize_);
    if (!key.isEmpty() && !keys.isEmpty()) {
        settleOn(key, keys.first().column, orderValue);
        return;
    }
    current_ = isEmpty() ? -1 : 0;
    emit rowsReset();
    moveTo(current_, true, isEmpty());
}

// Comes back to the row of `key`, whose first order field holds `orderValue`:
// among the rows fetched, or in a window opened at that value. Emits the
// reset that the reload before it left pending.
void Dataset::settleOn(const QVariantList& key, int orderColumn, const QVariant& orderValue) {
    const QString wanted = keyText(key);
    auto find = [&](int from) {
        for (int r = from; r < recordCount(); ++r)
            if (keyText(keyOf(rowAt(r))) == wanted) return r;
        return -1;
    };
    int row = find(0);
    // The record is not in the first batch, so the rows are opened at its order value instead of
    // reading everything before it.
    if (row < 0 && canFetchMore() && canWindow() && openWindow(orderValue, false) >= 0) {
        // The row is among those holding the same value, fetched as long as they do.
        const FieldType type = columns_[orderColumn].type;
        for (int from = 0; (row = find(from)) < 0;) {
            // The rows are in order, so once the last one fetched has another value the record
            // cannot come any more. Each turn searches just the rows added since `from`.
            if (isEmpty() || !canFetchMore() ||
                valueconversion::compareValues(rowAt(recordCount() - 1).value(orderColumn), orderValue, type) != 0)
                break;
            from = recordCount();
            fetchQuietly(fetchSize_);
        }
    }
    if (row < 0) row = isEmpty() ? -1 : 0;
    current_ = row;
    emit rowsReset();
    moveTo(row, row <= 0 && !canFetchBack(), isEmpty());
}

// A window needs an order to cut by. windowSql() takes only the head of the query, so one with a
// tail is left out, as its meaning would change.
bool Dataset::canWindow() const {
    if (!connection_ || connection_->kind() != DatabaseKind::Firebird || windowRefused_) return false;
    const QList<OrderKey> keys = orderKeys();
    if (keys.isEmpty() || !splitOrderClause(sql_).tail.isEmpty()) return false;
    QSet<QString> names;
    for (const Column& column : columns_) names.insert(column.name.toUpper());
    // A derived table needs distinct column names. Repeated ones collapse in the set: ID, ID and
    // NAME leave 2 names for 3 columns.
    return names.size() == columns_.size();
}

// The query as a derived table, cut at the window's key: forward, the rows
// at or after it in order; backward, the rows before it, nearest first.
// Nulls come first in an ascending order and last in a descending one.
QString Dataset::windowSql(bool forward, bool fromKey) const {
    const QList<OrderKey> keys = orderKeys();
    QStringList items;
    // Forward keeps the direction of the keys and backward turns each one round: NAME ascending,
    // ID descending is read backward as NAME descending, ID ascending.
    for (const OrderKey& key : keys)
        items << QString::number(key.column + 1) + (key.descending == forward ? u" desc"_s : QString());
    QString sql = u"select * from ("_s + splitOrderClause(sql_).head + u") "_s + WindowAlias;
    // Only the first order field cuts, and the two conditions complete each other: for an
    // ascending order and key 'M', forward takes 'M' and after, backward what is before 'M' and
    // the nulls. No row comes from both.
    if (fromKey) {
        const QString field = WindowAlias + u'.' + quotedName(columns_[keys.first().column].name);
        const QString key = u':' + WindowKey;
        const bool ascending = !keys.first().descending;
        QString condition;
        if (forward) condition = ascending ? u"%1 >= %2"_s : u"(%1 <= %2 or %1 is null)"_s;
        else condition = ascending ? u"(%1 < %2 or %1 is null)"_s : u"%1 > %2"_s;
        sql += u" where "_s + condition.arg(field, key);
    }
    return sql + u" order by "_s + items.join(u", "_s);
}

// Reopens the rows as a window starting at `key` (or at the end), with one
// batch fetched; answers how many rows are at or after the key, or -1,
// changing nothing, when the database refuses the query as a derived table.
// The caller sets the current row and emits the reset.
int Dataset::openWindow(const QVariant& value, bool fromEnd) {
    // Text in the database's order: the key as the upper-case text the registers hold.
    const QVariant key = value.typeId() == QMetaType::QString ? QVariant(value.toString().toUpper()) : value;
    Params params = params_;
    params.insert(WindowKey, key);
    std::unique_ptr<Cursor> forward;
    if (!fromEnd) {
        try {
            forward = connection_->openCursor(windowSql(true, true), params);
        } catch (const DatabaseError& error) {
            // A server gone refuses nothing: the window is tried again once it is back.
            if (error.reason() == DatabaseError::Reason::ConnectionLost) throw;
            // Remembered so that the refused text is not sent again; a new SQL or connection
            // clears it.
            windowRefused_ = true;
            return -1;
        }
    }
    // Not before the forward cursor is open, so a refused query leaves the present rows as they
    // were.
    clearRows();
    current_ = -1;
    window_ = std::make_unique<Window>(Window{key, fromEnd});
    if (forward) {
        cursor_ = std::move(forward);
        fetchQuietly(fetchSize_);
    }
    // Counted before rows are fetched backward, because callers read a 0 as nothing found even
    // when the window then shows rows.
    const int atOrAfter = recordCount();
    // Nothing at or after the key: the window shows the last rows.
    if (isEmpty()) fetchBackRows(fetchSize_, false);
    return atOrAfter;
}

// Relies on the rows being sorted by this column. For key 15, ascending 10, 20, 30 gives row 1,
// and descending 30, 20, 10 gives row 2. `from` skips rows already searched.
int Dataset::firstNotBefore(const QVariant& key, int column, bool descending, int from) const {
    const FieldType type = columns_[column].type;
    for (int row = from; row < recordCount(); ++row) {
        const int order = valueconversion::compareValues(rowAt(row).value(column), key, type);
        if (descending ? order <= 0 : order >= 0) return row;
    }
    return -1;
}

// True means a row at or after the value in the order, not necessarily an equal one. Otherwise the
// last row becomes current and the answer is false.
bool Dataset::findNearest(const QVariant& value) {
    requireActive();
    const QList<OrderKey> keys = orderKeys();
    if (keys.isEmpty()) throw DatabaseError(u"O conjunto de dados não tem uma ordem para a busca."_s);
    checkBrowseMode();
    const OrderKey order = keys.first();
    const FieldType type = columns_[order.column].type;
    const QVariant wanted = valueconversion::coerce(value, type);
    auto landOn = [this](int row) {
        moveTo(row, row == 0 && !canFetchBack(), false);
        return true;
    };
    auto landAtEnd = [this] {
        if (!isEmpty()) moveTo(recordCount() - 1, recordCount() == 1 && !canFetchBack(), true);
        return false;
    };
    // Among the rows fetched, unless rows before them may hold it too.
    int row = firstNotBefore(wanted, order.column, order.descending, 0);
    // At a row above 0 the one before it was seen to come earlier, so this is the first match. At
    // row 0 that holds only when nothing can be fetched before it.
    if (row > 0 || (row == 0 && !canFetchBack())) return landOn(row);
    if (row < 0 && !canFetchMore() && !canFetchBack()) return landAtEnd();
    // When no window can be opened, the answer is -1 and the search goes on by reading the rows in
    // order.
    if (const int atOrAfter = canWindow() ? openWindow(wanted, false) : -1; atOrAfter >= 0) {
        const bool found = atOrAfter > 0;
        current_ = isEmpty() ? -1 : (found ? 0 : recordCount() - 1);
        emit rowsReset();
        if (found) return landOn(0);
        return landAtEnd();
    }
    // Reading on works from the query's start, since the value may lie before the present window.
    if (canFetchBack()) {
        reload(fetchSize_);
        current_ = isEmpty() ? -1 : 0;
        emit rowsReset();
        if ((row = firstNotBefore(wanted, order.column, order.descending, 0)) >= 0) return landOn(row);
    }
    while (canFetchMore()) {
        const int from = recordCount();
        fetchMore(fetchSize_);
        if ((row = firstNotBefore(wanted, order.column, order.descending, from)) >= 0) return landOn(row);
    }
    return landAtEnd();
}
