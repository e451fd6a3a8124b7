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
//
// Rows are fetched on demand: opening reads one batch (fetchSize()), and
// next(), locate(), last() and a grid's scrolling read more as they need
// them; eof() is true only at the real end. recordCount() counts the rows
// fetched so far (and, while filtered, those of them that pass the filter).
// On Firebird the cursor stays open in the database between fetches; the
// other databases read every row on open.
//
// findNearest() on a large table does not read up to the row: it reopens the
// dataset as a window that starts at the value (the rows from it on, in the
// current order), and reads the rows before the window only when something
// moves or scrolls up past its first row.

#include "platform/db/datasetevent.h"
#include "platform/db/field.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Connection;
class Cursor;
class TransactionGuard;

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;  // the field's text starts with the value
};

class Dataset : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using Handler = DatasetEvent::Handler;
    using RowCalculation = std::function<QVariant(const Dataset&)>;
    // One value per row of `rows`, in order; read a row's field as
    // rows[i].at(dataset.fieldByName(name).index()).
    using BatchCalculation = std::function<QVariantList(const Dataset&, const QList<QVariantList>& rows)>;
    using Filter = std::function<bool(const Dataset&)>;

    static constexpr int DefaultFetchSize = 100;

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
    // A register's rows: saving an edited row first reads it again under
    // lock, and when another terminal changed it since it was read, the
    // changes go to the installed resolver (rowchanges.h) instead of being
    // written over; a deletion of such a row is refused. After the save the
    // row holds what is stored. `keptElsewhere`: columns other work keeps up
    // to date (a stock, a running balance), whose change is told only when
    // the operator changed them too.
    void setChangeCheck(bool on, const QStringList& keptElsewhere = {});
    bool changeCheck() const { return changeCheck_; }
    void setInsertSql(const QString& sql) { insertSql_ = sql; }
    void setModifySql(const QString& sql) { modifySql_ = sql; }
    void setDeleteSql(const QString& sql) { deleteSql_ = sql; }

    void open();
    // Opens without running the query yet: the dataset counts as open at
    // once, and its query runs, with the parameter values of this moment,
    // when something first reads its rows or fields. Nothing is announced
    // then, as it was open already; so a dataset whose opening something
    // listens to (afterOpen or afterScroll handlers, connected signals)
    // opens at once instead.
    void openOnFirstRead();
    // Opens on rows read already (some columns of another query's result,
    // say) instead of running the text.
    void openRows(ResultSet rows);
    // Runs the text as a statement that returns no rows (an update or delete
    // whose text the caller set); answers the rows it changed.
    qint64 execute();
    void close();
    // Closes, takes `params` over the values set before, and opens again.
    void reopen(const Params& params);
    // Runs the query again and stays on the same row when it is still there.
    void refresh();
    bool isActive() const { return state_ != State::Inactive; }
    State state() const { return state_; }

    // Rows read per batch (at least 1).
    int fetchSize() const { return fetchSize_; }
    void setFetchSize(int rows);
    // More rows after the last one fetched.
    bool canFetchMore() const;
    // Fetches at least `rows` more rows that pass the filter, or up to the end.
    void fetchMore(int rows);
    void fetchAll();
    // Rows before the first one fetched (after findNearest or last() on a
    // large table).
    bool canFetchBack() const;
    void fetchBack(int rows);

    // The database orders the rows by these fields of the open query (an
    // empty list: the query's own order). The query's ORDER BY is replaced;
    // the dataset stays on the same row when it is still there. Throws
    // DatabaseError for a name that is no column of the query.
    void setOrder(const QStringList& fields, Qt::SortOrder order = Qt::AscendingOrder);
    const QStringList& order() const { return order_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }
    // Moves to the first row at or after `value` in the current order's first
    // field (text without regard to case); with no order set, the query's
    // own ORDER BY. Answers whether there is such a row: when every row is
    // before the value it moves to the last row and answers false; on an
    // empty dataset it stays and answers false.
    bool findNearest(const QVariant& value);

    // Hides the rows the filter rejects from navigation, counts and grids
    // while filtered is on. Rows posted stay in view until the next fetch.
    void setFilter(Filter filter);
    // See filterexpression.h for the syntax; throws DatabaseError when the
    // text cannot be read.
    void setFilterText(const QString& expression);
    void setFiltered(bool filtered);
    bool isFiltered() const { return filtered_; }

    // A read-only field computed for each row as it is fetched, and again on
    // every change of the row being edited; `compute` reads the row's other
    // fields (and the calculated ones added before it). Kept across
    // reopening; shown by grids after the query's columns.
    Field& addCalculatedField(const QString& name, FieldType type, RowCalculation compute);
    // The same computed for a whole fetched batch at once: a field that looks
    // values up in the database runs one query per batch instead of per row.
    Field& addCalculatedField(const QString& name, FieldType type, BatchCalculation compute);

    // Moving off a row that is being edited posts it first.
    void first();
    void last();
    void next();
    void prior();
    bool eof() const {
        runDeferred();
        return eof_;
    }
    bool bof() const {
        runDeferred();
        return bof_;
    }
    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    int currentRow() const {  // -1 when empty
        runDeferred();
        return current_;
    }
    // Moves to a row fetched already (fetching on when it is past the last one).
    void setCurrentRow(int row);

    int fieldCount() const {
        runDeferred();
        return int(active_.size());
    }
    Field& field(int index) {
        runDeferred();
        return *active_.at(size_t(index));
    }
    const Field& field(int index) const {
        runDeferred();
        return *active_.at(size_t(index));
    }
    // Throws DatabaseError when the dataset has no such field.
    Field& fieldByName(const QString& name);
    const Field& fieldByName(const QString& name) const;
    // The field of that name, made ahead of opening when the query has not
    // brought it yet, so a screen can set how it presents itself; the query
    // binds it by name when it opens.
    Field& defineField(const QString& name);
    Field* findField(const QString& name);
    const Field* findField(const QString& name) const;
    // A value of a fetched row (row < recordCount()) by field index.
    QVariant valueAt(int row, int column) const;

    void edit();  // on an empty dataset: insert()
    void insert();  // a new row before the current one
    void append();  // a new row at the end
    // While inserting: the row the new one takes when posted; -1 otherwise.
    int insertionRow() const;
    void post();
    void cancel();
    void deleteRecord();

    // Searches the rows in order, fetching as far as it must.
    bool locate(const QString& field, const QVariant& value, LocateOptions options = {});
    bool locate(const QStringList& fields, const QVariantList& values, LocateOptions options = {});

    // Handlers may throw to stop the operation (before*) or report a failure.
    DatasetEvent beforePost, afterPost, beforeDelete, afterDelete, onNewRecord, afterScroll, afterOpen;

signals:
    void rowsReset();  // opened, closed, re-queried, reordered or filtered
    void rowChanged(int row);  // an edit was posted
    // A posted new row about to be placed at `row`, and placed there.
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    // A deleted row about to leave `row`, and gone.
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    // Rows fetched from the database, about to be placed at [first, last]
    // and placed there (first is 0 for rows fetched back).
    void rowsAboutToBeFetched(int first, int last);
    void rowsFetched(int first, int last);
    void currentRowChanged(int row);
    void stateChanged(Dataset::State state);
    void fieldChanged(int field);  // a value of the row being edited changed
    // The first thing the destructor does, while rows and fields are all
    // still there: whatever shows the dataset lets go of it here, since
    // QObject::destroyed comes when the dataset is already half gone.
    void destroying();

private:
    friend class Field;
    struct Calculation;
    struct OrderKey;
    struct Window;
    QVariant currentValue(int column) const;
    QVariant storedValue(int column) const;
    void setFieldValue(int column, const QVariant& value);

    std::unique_ptr<Cursor> runQuery(const Params& params);
    void openOn(std::unique_ptr<Cursor> cursor);
    // Runs the query openOnFirstRead() left for the first read.
    void runDeferred() const {
        if (deferred_) const_cast<Dataset*>(this)->runDeferredQuery();
    }
    void runDeferredQuery();
    void requireActive() const;
    void requireConnection() const;
    void setState(State state);
    void moveTo(int row, bool bof, bool eof);
    void bindFields();
    bool boundToColumns() const;
    void checkBrowseMode();
    void startInsert(bool appending);
    void checkRequiredFields();
    // A text longer than its column, named by the field's label.
    void refuseTooLong(int column, const QVariant& value);
    void writeRow();
    void writeChanges(const QString& assignments, Params params);
    // The columns of the update table the query read, by index.
    QList<int> tableColumns() const;
    // The row as stored now, one value per tableColumns(): before the save
    // writes it, by the key it was read with and under lock on Firebird;
    // once `written`, by the key the save gave it.
    QVariantList readStoredRow(const QList<int>& columns, bool written = false);
    // Throws, or takes what the resolver chose, when the stored row is not
    // the one read; `transaction` is the save's own, let go while the
    // operator decides. A deletion is refused without a question.
    void requireRowAsRead(std::optional<TransactionGuard>& transaction, bool deleting = false);
    void writeDelete();
    // The where-clause of the current row's update or delete, its values added to `params`;
    // with `newKey`, of the row as the edit keys it.
    QString keyConditions(Params& params, bool newKey = false);
    QStringList keyFields();
    Params rowParams() const;
    QVariantList currentKey();
    QVariantList keyOf(const QVariantList& row);

    Field& calculatedFieldFor(const QString& name, FieldType type);
    void recalculateAll();

    // Rows and fetching.
    int width() const;
    bool filtering() const;
    int storeIndex(int row) const;
    const QVariantList& rowAt(int row) const;
    bool passes(const QVariantList& row) const;
    void computeCalculated(QList<QVariantList>& rows);
    void recalculateBuffer();
    void dropRepeated(QList<QVariantList>& batch);
    QList<QVariantList> take(Cursor& cursor, int wanted);
    int placeRows(QList<QVariantList> batch, bool atFront, bool notify);
    void fetchQuietly(int rows);
    void fetchBackRows(int rows, bool notify);
    bool ensureRow(int row);
    void rebuildVisible();
    int currentIndex() const;
    void applyFilter(int kept);
    void clearRows();
    void startCursor(std::unique_ptr<Cursor> cursor, int rows);
    void reload(int atLeast);

    // Order and windows.
    QList<OrderKey> orderKeys() const;
    QString orderedSql() const;
    bool canWindow() const;
    QString windowSql(bool forward, bool fromKey) const;
    int openWindow(const QVariant& value, bool fromEnd);
    void settleOn(const QVariantList& key, int orderColumn, const QVariant& orderValue);
    int firstNotBefore(const QVariant& key, int column, bool descending, int from) const;

    Connection* connection_;
    QString sql_;
    Params params_;
    bool deferred_ = false;  // open, its query not run yet
    Params deferredParams_;  // the values it runs with
    QString updateTable_;
    QStringList keyFields_;
    QString insertSql_, modifySql_, deleteSql_;
    int fetchSize_ = DefaultFetchSize;
    QStringList order_;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    Filter filter_;
    bool filtered_ = false;
    std::vector<Calculation> calculations_;

    QList<Column> columns_;  // of the query; calculated values follow them in each row
    QList<QVariantList> rows_;  // fetched, in order
    std::vector<int> visible_;  // while filtered: the indexes in rows_ of the rows that pass
    std::unique_ptr<Cursor> cursor_;  // the rows after the last fetched
    std::unique_ptr<Cursor> backCursor_;  // the rows before the first fetched, nearest first
    std::unique_ptr<Window> window_;  // rows_ starts at a value, not at the first row
    bool windowRefused_ = false;  // the database would not take the query as a derived table
    // Its opening met the server gone: it opens at its next use, so that a
    // screen left open across an outage works again at its first action.
    bool reopenAfterLoss_ = false;
    QSet<QString> posted_;  // keys of rows posted since the cursor opened: not taken again
    std::vector<std::unique_ptr<Field>> fields_;  // every field ever made, so references stay valid
    std::vector<Field*> active_;  // fields of the open query, in column order, then the calculated ones
    QHash<QString, Field*> activeByName_;  // the first of active_ of each upper-case name
    bool bindingStale_ = true;  // a field was made or calculated since the fields were last bound
    QVariantList buffer_;  // the row being edited or inserted
    mutable const QVariantList* evaluating_ = nullptr;  // the row a filter or calculation reads
    State state_ = State::Inactive;
    int current_ = -1;
    bool bof_ = true, eof_ = true;
    bool appending_ = false;
    bool changeCheck_ = false;
    QStringList keptElsewhere_;
};
