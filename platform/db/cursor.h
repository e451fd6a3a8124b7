#pragma once
// The rows of a query read a batch at a time, so that a dataset over a large
// table shows its first rows without reading the rest.

#include "platform/db/sqlvalue.h"

class Cursor {
public:
    virtual ~Cursor() = default;
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    virtual const QList<Column>& columns() const = 0;
    // Appends up to `count` rows to `rows`; fewer only at the end.
    virtual void fetch(int count, QList<QVariantList>& rows) = 0;
    // Every row has been handed out (or the connection went away).
    virtual bool atEnd() const = 0;

protected:
    Cursor() = default;
};

// A cursor over rows already read whole, for connections that have no
// cursor of their own.
class ResultCursor : public Cursor {
public:
    explicit ResultCursor(ResultSet result) : result_(std::move(result)) {}
    const QList<Column>& columns() const override { return result_.columns; }
    void fetch(int count, QList<QVariantList>& rows) override;
    bool atEnd() const override { return next_ >= result_.rows.size(); }

private:
    ResultSet result_;
    qsizetype next_ = 0;
};
