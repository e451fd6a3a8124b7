#pragma once
// The rows of a sales document as they stood at one moment (header, items,
// payments, instalments), to put back later: a closed order recalled at the
// counter is left exactly as it was closed when the sale is dropped.

#include "platform/db/sqlvalue.h"

class Connection;

class DocumentSnapshot {
public:
    // The tables a counter sale changes before it is closed.
    enum class Part { Header, Items, Payments, Instalments };

    // Reads the document's rows of every part.
    static DocumentSnapshot take(Connection& db, int number);

    bool isEmpty() const { return number_ == 0; }
    int number() const { return number_; }
    // The header's value of a column (null when there is no header).
    QVariant headerValue(const QString& column) const;
    // The rows taken of one part.
    const ResultSet& rows(Part part) const { return parts_[size_t(part)]; }

    // Replaces the document's rows of `parts` by the ones taken; runs in the
    // caller's transaction when there is one, else in its own.
    void restore(Connection& db, std::initializer_list<Part> parts) const;
    void restoreAll(Connection& db) const;

private:
    int number_ = 0;
    ResultSet parts_[4];
};
