#include "platform/db/dataset.h"

#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/valueconversion.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// A column name as it must appear in statement text: plain names as they
// are, anything else quoted.
QString sqlName(const QString& name) {
    static const QRegularExpression plain(u"^[A-Za-z][A-Za-z0-9_$]*$"_s);
    if (plain.match(name).hasMatch()) return name;
    return u'"' + QString(name).replace(u'"', u"\"\""_s) + u'"';
}

QString baseName(const Column& column) { return column.baseName.isEmpty() ? column.name : column.baseName; }

const QString OldPrefix = u"OLD_"_s;

}  // namespace

Dataset::Dataset(Connection* connection, QObject* parent) : QObject(parent), connection_(connection) {}

Dataset::~Dataset() = default;

void Dataset::setConnection(Connection* connection) {
    close();
    connection_ = connection;
}

void Dataset::setSql(const QString& sql) {
    close();
    sql_ = sql;
}

QVariant Dataset::param(const QString& name) const { return params_.value(name.toUpper()); }
void Dataset::clearParams() { params_.clear(); }

void Dataset::setUpdateTable(const QString& table, const QStringList& keyFields) {
    requireIdentifier(table);
    updateTable_ = table;
    keyFields_ = keyFields;
}

void Dataset::requireActive() const {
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

void Dataset::open() {
    if (isActive()) return;
    requireConnection();
    ResultSet result = connection_->query(sql_, params_);
    columns_ = std::move(result.columns);
    rows_ = std::move(result.rows);
    bindFields();
    setState(State::Browse);
    emit rowsReset();
    if (afterOpen) afterOpen(*this);
    moveTo(rows_.isEmpty() ? -1 : 0, true, rows_.isEmpty());
}

qint64 Dataset::execute() {
    requireConnection();
    close();
    return connection_->execute(sql_, params_);
}

void Dataset::close() {
    if (!isActive()) return;
    buffer_.clear();
    rows_.clear();
    current_ = -1;
    bof_ = eof_ = true;
    setState(State::Inactive);
    emit rowsReset();
}

void Dataset::refresh() {
    requireActive();
    checkBrowseMode();
    const QVariantList key = currentKey();
    const int row = current_;
    ResultSet result = connection_->query(sql_, params_);
    rows_ = std::move(result.rows);
    // Listeners of the reset read the current row: it must exist by then.
    const int kept = rows_.isEmpty() ? -1 : std::min(std::max(row, 0), int(rows_.size()) - 1);
    current_ = kept;
    emit rowsReset();
    if (!key.isEmpty() && locate(keyFields(), key)) return;
    moveTo(kept, kept <= 0, rows_.isEmpty());
}

void Dataset::bindFields() {
    for (auto& field : fields_) field->index_ = -1;
    active_.clear();
    for (int i = 0; i < columns_.size(); ++i) {
        Field* field = nullptr;
        for (auto& existing : fields_)
            if (existing->index_ < 0 && existing->name().compare(columns_[i].name, Qt::CaseInsensitive) == 0)
                field = existing.get();
        if (!field) {
            fields_.push_back(std::unique_ptr<Field>(new Field(this, i, columns_[i])));
            field = fields_.back().get();
        }
        field->index_ = i;
        field->column_ = columns_[i];
        active_.push_back(field);
    }
}

Field* Dataset::findField(const QString& name) {
    for (Field* field : active_)
        if (field->name().compare(name, Qt::CaseInsensitive) == 0) return field;
    return nullptr;
}

Field& Dataset::fieldByName(const QString& name) {
    if (Field* field = findField(name)) return *field;
    throw DatabaseError(u"Campo '%1' não encontrado."_s.arg(name));
}

Field& Dataset::defineField(const QString& name) {
    if (Field* field = findField(name)) return *field;
    for (auto& existing : fields_)
        if (existing->name().compare(name, Qt::CaseInsensitive) == 0) return *existing;
    Column column;
    column.name = name;
    fields_.push_back(std::unique_ptr<Field>(new Field(this, -1, column)));
    return *fields_.back();
}

void Dataset::checkRequiredFields() {
    for (Field* field : active_) {
        if (!field->isRequired()) continue;
        const QVariant value = field->value();
        if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty()))
            throw DatabaseError(u"O campo '%1' deve ser preenchido."_s.arg(field->displayLabel()));
    }
}

QVariant Dataset::currentValue(int column) const {
    if (column < 0) return {};
    if (state_ == State::Edit || state_ == State::Insert) return buffer_.value(column);
    return storedValue(column);
}

QVariant Dataset::storedValue(int column) const {
    if (column < 0 || state_ == State::Insert || current_ < 0 || current_ >= rows_.size()) return {};
    return rows_.at(current_).value(column);
}

void Dataset::setFieldValue(int column, const QVariant& value) {
    if (state_ != State::Edit && state_ != State::Insert)
        throw DatabaseError(u"O conjunto de dados não está em modo de edição ou inclusão."_s);
    if (column < 0) throw DatabaseError(u"O campo não pertence à consulta aberta."_s);
    buffer_[column] = value;
    emit fieldChanged(column);
}

void Dataset::moveTo(int row, bool bof, bool eof) {
    const bool moved = row != current_;
    current_ = row;
    bof_ = bof;
    eof_ = eof;
    if (moved) emit currentRowChanged(row);
    if (afterScroll) afterScroll(*this);
}

void Dataset::checkBrowseMode() {
    if (state_ == State::Edit || state_ == State::Insert) post();
}

void Dataset::first() {
    requireActive();
    checkBrowseMode();
    moveTo(rows_.isEmpty() ? -1 : 0, true, rows_.isEmpty());
}

void Dataset::last() {
    requireActive();
    checkBrowseMode();
    moveTo(int(rows_.size()) - 1, rows_.isEmpty(), true);
}

void Dataset::next() {
    requireActive();
    checkBrowseMode();
    if (current_ + 1 < rows_.size()) moveTo(current_ + 1, false, false);
    else eof_ = true;
}

void Dataset::prior() {
    requireActive();
    checkBrowseMode();
    if (current_ > 0) moveTo(current_ - 1, false, false);
    else bof_ = true;
}

void Dataset::setCurrentRow(int row) {
    requireActive();
    if (row < 0 || row >= rows_.size() || row == current_) return;
    checkBrowseMode();
    moveTo(row, false, false);
}

void Dataset::edit() {
    requireActive();
    if (state_ == State::Edit || state_ == State::Insert) return;
    if (rows_.isEmpty()) return insert();
    buffer_ = rows_.at(current_);
    setState(State::Edit);
}

void Dataset::insert() {
    requireActive();
    checkBrowseMode();
    buffer_ = QVariantList(columns_.size());
    appending_ = false;
    setState(State::Insert);
    if (onNewRecord) onNewRecord(*this);
}

void Dataset::append() {
    insert();
    appending_ = true;
}

void Dataset::cancel() {
    if (state_ != State::Edit && state_ != State::Insert) return;
    buffer_.clear();
    setState(State::Browse);
    emit currentRowChanged(current_);
}

void Dataset::post() {
    if (state_ != State::Edit && state_ != State::Insert) return;
    if (beforePost) beforePost(*this);
    checkRequiredFields();
    writeRow();
    if (state_ == State::Edit) {
        rows_[current_] = buffer_;
        buffer_.clear();
        setState(State::Browse);
        emit rowChanged(current_);
    } else {
        const int row = appending_ || current_ < 0 ? int(rows_.size()) : current_;
        rows_.insert(row, buffer_);
        buffer_.clear();
        setState(State::Browse);
        emit rowInserted(row);
        current_ = row;
        bof_ = eof_ = false;
        emit currentRowChanged(row);
    }
    if (afterPost) afterPost(*this);
}

void Dataset::deleteRecord() {
    requireActive();
    if (state_ == State::Insert) return cancel();
    if (state_ == State::Edit) cancel();
    if (rows_.isEmpty()) throw DatabaseError(u"Não há registro para excluir."_s);
    if (beforeDelete) beforeDelete(*this);
    writeDelete();
    const int removed = current_;
    rows_.removeAt(removed);
    emit rowRemoved(removed);
    current_ = rows_.isEmpty() ? -1 : std::min(removed, int(rows_.size()) - 1);
    bof_ = current_ <= 0;
    eof_ = rows_.isEmpty();
    emit currentRowChanged(current_);
    // The handlers see the row that took the deleted one's place.
    if (afterDelete) afterDelete(*this);
    if (afterScroll) afterScroll(*this);
}

QStringList Dataset::keyFields() {
    if (keyFields_.isEmpty() && !updateTable_.isEmpty()) {
        requireConnection();
        keyFields_ = connection_->primaryKey(updateTable_);
    }
    return keyFields_;
}

QVariantList Dataset::currentKey() {
    if (current_ < 0 || updateTable_.isEmpty()) return {};
    QVariantList key;
    for (const QString& name : keyFields()) {
        Field* field = findField(name);
        if (!field) return {};
        key.append(field->value());
    }
    return key;
}

Params Dataset::rowParams() const {
    Params params = params_;
    for (int i = 0; i < columns_.size(); ++i) {
        const QString name = columns_[i].name.toUpper();
        params.insert(name, currentValue(i));
        params.insert(OldPrefix + name, storedValue(i));
    }
    return params;
}

void Dataset::writeRow() {
    requireConnection();
    const bool inserting = state_ == State::Insert;
    const QString& explicitSql = inserting ? insertSql_ : modifySql_;
    if (!explicitSql.isEmpty()) {
        connection_->execute(explicitSql, rowParams());
        return;
    }
    if (updateTable_.isEmpty()) throw DatabaseError(u"O conjunto de dados não indica a tabela a gravar."_s);

    QStringList names, values;
    Params params;
    for (int i = 0; i < columns_.size(); ++i) {
        const Column& column = columns_[i];
        if (!column.table.isEmpty() && column.table.compare(updateTable_, Qt::CaseInsensitive) != 0) continue;
        const QVariant value = buffer_.at(i);
        const bool write =
            inserting ? !value.isNull() : !valueconversion::sameValue(value, storedValue(i), column.type);
        if (!write) continue;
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
    if (names.isEmpty()) return;
    QStringList assignments;
    for (int i = 0; i < names.size(); ++i) assignments << names[i] + u" = "_s + values[i];
    QStringList conditions;
    const QStringList keys = keyFields();
    if (keys.isEmpty()) throw DatabaseError(u"A tabela %1 não tem chave primária."_s.arg(updateTable_));
    for (int k = 0; k < keys.size(); ++k) {
        const QString parameter = u"K%1"_s.arg(k);
        conditions << sqlName(keys[k]) + u" = :"_s + parameter;
        params.insert(parameter, fieldByName(keys[k]).oldValue());
    }
    const qint64 changed = connection_->execute(
        u"update %1 set %2 where %3"_s.arg(updateTable_, assignments.join(u", "_s), conditions.join(u" and "_s)),
        params);
    if (changed == 0)
        throw DatabaseError(
            u"O registro não foi encontrado: foi excluído ou teve a chave alterada por outro terminal."_s);
}

void Dataset::writeDelete() {
    requireConnection();
    if (!deleteSql_.isEmpty()) {
        connection_->execute(deleteSql_, rowParams());
        return;
    }
    if (updateTable_.isEmpty()) throw DatabaseError(u"O conjunto de dados não indica a tabela a gravar."_s);
    const QStringList keys = keyFields();
    if (keys.isEmpty()) throw DatabaseError(u"A tabela %1 não tem chave primária."_s.arg(updateTable_));
    QStringList conditions;
    Params params;
    for (int k = 0; k < keys.size(); ++k) {
        const QString parameter = u"K%1"_s.arg(k);
        conditions << sqlName(keys[k]) + u" = :"_s + parameter;
        params.insert(parameter, fieldByName(keys[k]).oldValue());
    }
    connection_->execute(u"delete from %1 where %2"_s.arg(updateTable_, conditions.join(u" and "_s)), params);
}

bool Dataset::locate(const QString& field, const QVariant& value, LocateOptions options) {
    return locate(QStringList{field}, QVariantList{value}, options);
}

bool Dataset::locate(const QStringList& fields, const QVariantList& values, LocateOptions options) {
    requireActive();
    if (fields.size() != values.size()) throw DatabaseError(u"Localizar: número de campos e valores diferente."_s);
    std::vector<Field*> searched;
    for (const QString& name : fields) searched.push_back(&fieldByName(name));
    const bool asText = options.caseInsensitive || options.partialKey;
    const Qt::CaseSensitivity sensitivity = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    auto matches = [&](const QVariantList& row) {
        for (size_t f = 0; f < searched.size(); ++f) {
            const QVariant& stored = row.at(searched[f]->index());
            const QVariant& wanted = values.at(qsizetype(f));
            if (!asText) {
                if (!valueconversion::sameValue(stored, wanted, searched[f]->type())) return false;
                continue;
            }
            const QString text = valueconversion::toText(stored);
            const QString key = valueconversion::toText(wanted);
            if (options.partialKey ? !text.startsWith(key, sensitivity) : text.compare(key, sensitivity) != 0)
                return false;
        }
        return true;
    };
    checkBrowseMode();
    for (int row = 0; row < rows_.size(); ++row) {
        if (!matches(rows_.at(row))) continue;
        moveTo(row, false, false);
        return true;
    }
    return false;
}
