#pragma once
// The rows of a sales document as they stood at one moment (header, items,
// payments, instalments), to put back later: a closed order recalled at the
// counter is left exactly as it was closed when the sale is dropped. It also
// tells which of its payment lines and instalments hold money.

#include "platform/db/sqlvalue.h"

#include <QSet>

#include <functional>

class Connection;

class DocumentSnapshot {
public:
    // The tables a counter sale changes before it is closed.
    enum class Part { Header, Items, Payments, Instalments };

    // Reads the document's rows of every part (the counters' company is 1).
    static DocumentSnapshot take(Connection& db, int number, int company = 1);

    bool isEmpty() const { return number_ == 0; }
    int number() const { return number_; }
    // The header's value of a column (null when there is no header).
    QVariant headerValue(const QString& column) const;
    // The rows taken of one part.
    const ResultSet& rows(Part part) const { return parts_[size_t(part)]; }
    // Whether a row of the payments or instalments, in the form of code
    // `form`, holds money (formTakesMoney), as the forms stood when taken.
    bool holdsMoney(const QVariant& form) const { return !moneylessForms_.contains(form.toInt()); }

    // Replaces the document's rows of `parts` by the ones taken; runs in the
    // caller's transaction when there is one, else in its own.
    void restore(Connection& db, std::initializer_list<Part> parts) const;
    void restoreAll(Connection& db) const;
    // Runs `action` in the caller's transaction with the document's items as
    // they were taken (to give back the stock its closing wrote off), then
    // puts the items of now back.
    void withItemsAsTaken(Connection& db, const std::function<void()>& action) const;

private:
    int number_ = 0;
    int company_ = 1;
    ResultSet parts_[4];
    QSet<int> moneylessForms_;
};
