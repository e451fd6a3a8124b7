#pragma once
// Rows of a query held in memory with a current row, fields by name, and
// edit/insert/delete written back through generated or explicit statements.
//
//   Dataset clients(&db);
//   clients.setSql("select * from CLIENTE where CLI_CODIGO = :cli");
//   clients.setUpdateTable("CLIENTE");            // key from the database
//   clients.setParam("cli", 10);
//   clients.open();
//   clients.edit();
//   clients.fieldByName("CLI_NOME").setValue("ANA");
//   clients.post();                               // throws DatabaseError, stays in edit
//
// Explicit statements (an update object) name the new values `:FIELD` and the
// values read from the database `:OLD_FIELD`.

#include "platform/db/field.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class Connection;

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;  // the field's text starts with the value
};

class Dataset : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using Handler = std::function<void(Dataset&)>;

    explicit Dataset(Connection* connection = nullptr, QObject* parent = nullptr);
    ~Dataset() override;

    Connection* connection() const { return connection_; }
    void setConnection(Connection* connection);

    const QString& sql() const { return sql_; }
    // A new text closes the dataset; parameter values set before are kept.
    void setSql(const QString& sql);
    template <typename T>
    void setParam(const QString& name, const T& value) {
        params_.insert(name.toUpper(), sqlValue(value));
    }
    QVariant param(const QString& name) const;
    void clearParams();

    // Generated statements write to `table`, finding rows by `keyFields`
    // (by default the table's primary key).
    void setUpdateTable(const QString& table, const QStringList& keyFields = {});
    void setInsertSql(const QString& sql) { insertSql_ = sql; }
    void setModifySql(const QString& sql) { modifySql_ = sql; }
    void setDeleteSql(const QString& sql) { deleteSql_ = sql; }

    void open();
    // Runs the text as a statement that returns no rows (an update or delete
    // whose text the caller set); answers the rows it changed.
    qint64 execute();
    void close();
    // Runs the query again and stays on the same row when it is still there.
    void refresh();
    bool isActive() const { return state_ != State::Inactive; }
    State state() const { return state_; }

    // Moving off a row that is being edited posts it first.
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    int recordCount() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.isEmpty(); }
    int currentRow() const { return current_; }  // -1 when empty
    void setCurrentRow(int row);

    int fieldCount() const { return int(active_.size()); }
    Field& field(int index) { return *active_.at(size_t(index)); }
    // Throws DatabaseError when the dataset has no such field.
    Field& fieldByName(const QString& name);
    // The field of that name, made ahead of opening when the query has not
    // brought it yet, so a screen can set how it presents itself; the query
    // binds it by name when it opens.
    Field& defineField(const QString& name);
    Field* findField(const QString& name);
    QVariant valueAt(int row, int column) const { return rows_.at(row).at(column); }

    void edit();  // on an empty dataset: insert()
    void insert();  // a new row before the current one
    void append();  // a new row at the end
    void post();
    void cancel();
    void deleteRecord();

    bool locate(const QString& field, const QVariant& value, LocateOptions options = {});
    bool locate(const QStringList& fields, const QVariantList& values, LocateOptions options = {});

    // Handlers may throw to stop the operation (before*) or report a failure.
    Handler beforePost, afterPost, beforeDelete, afterDelete, onNewRecord, afterScroll, afterOpen;

signals:
    void rowsReset();  // opened, closed or re-queried
    void rowChanged(int row);  // an edit was posted
    void rowInserted(int row);
    void rowRemoved(int row);
    void currentRowChanged(int row);
    void stateChanged(Dataset::State state);
    void fieldChanged(int field);  // a value of the row being edited changed

private:
    friend class Field;
    QVariant currentValue(int column) const;
    QVariant storedValue(int column) const;
    void setFieldValue(int column, const QVariant& value);

    void requireActive() const;
    void requireConnection() const;
    void setState(State state);
    void moveTo(int row, bool bof, bool eof);
    void bindFields();
    void checkBrowseMode();
    void checkRequiredFields();
    void writeRow();
    void writeDelete();
    QStringList keyFields();
    Params rowParams() const;
    QVariantList currentKey();

    Connection* connection_;
    QString sql_;
    Params params_;
    QString updateTable_;
    QStringList keyFields_;
    QString insertSql_, modifySql_, deleteSql_;

    QList<Column> columns_;
    QList<QVariantList> rows_;
    std::vector<std::unique_ptr<Field>> fields_;  // every field ever made, so references stay valid
    std::vector<Field*> active_;  // fields of the open query, in column order
    QVariantList buffer_;  // the row being edited or inserted
    State state_ = State::Inactive;
    int current_ = -1;
    bool bof_ = true, eof_ = true;
    bool appending_ = false;
};
