#pragma once
// A sales document open on a terminal's screen (a sale being entered or
// resumed, a closed order or a conditional taken back) is held by that
// terminal until it closes it, gives it up or leaves it: another terminal
// that would open it is told it is in use. A hold lives as long as the
// connection that took it, so a terminal killed or cut off from the server
// holds nothing any more. Each hold is numbered: a closing makes sure the
// document is still held as it was taken, so that what another terminal
// took meanwhile (after an outage) is never closed twice.

#include <QString>

#include <optional>
#include <stdexcept>

class Connection;

// The document is held by another terminal (a terminal below 0 when
// another terminal is taking or closing it at this very moment and which
// one is not known yet).
class DocumentInUse : public std::runtime_error {
public:
    DocumentInUse(int number, int terminal);
    QString message() const { return QString::fromUtf8(what()); }
    int terminal() const { return terminal_; }

private:
    int terminal_;
};

// The document on the screen is no longer the screen's to write: another
// terminal took it after this one's connection was lost, or closed it.
class DocumentTakenOver : public std::runtime_error {
public:
    // Taken by another terminal.
    explicit DocumentTakenOver(int number);
    explicit DocumentTakenOver(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

class DocumentHold {
public:
    // Takes document `number` of `company` for this terminal, letting go of
    // the one held before. Throws DocumentInUse, holding nothing, when a
    // live connection of another terminal holds it.
    void take(Connection& db, int company, int number, int terminal);
    // Inside the caller's transaction: the document is still held as it was
    // taken (nothing held, nothing to confirm); throws DocumentTakenOver
    // otherwise. The hold goes with the transaction's commit when `ends`.
    void confirm(Connection& db, bool ends = false) const;
    // Lets go of the document. A server that cannot be reached has let go
    // already.
    void release(Connection& db);
    // The document was let go of in the caller's transaction (confirm with
    // `ends`): nothing is held any more.
    void forget() { number_ = 0; }

    bool holds() const { return number_ > 0; }
    int number() const { return number_; }

private:
    int company_ = 0, number_ = 0;
    qint64 token_ = 0;
};

// The terminal whose live connection, other than `db`'s, holds document
// `number` of `company`; none when no other holds it.
std::optional<int> documentHeldElsewhere(Connection& db, int company, int number);
