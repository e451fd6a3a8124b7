#pragma once
// The one exception every failed database operation raises: the database's
// own message, with Firebird's SQLCODE and GDS code when there are any, and
// what kind of failure it was where the caller may act on it.

#include <QString>
#include <stdexcept>

// How a lock conflict's message begins, in the operator's words; the
// engine's own report follows it on the next lines.
extern const QString LockConflictText;
// How the loss of the server, and a server that cannot be reached, are
// told in the operator's words on the first line; the engine's report
// follows on the next lines.
extern const QString ConnectionLostStart;
extern const QString ServerUnreachableStart;

class DatabaseError : public std::runtime_error {
public:
    enum class Reason {
        Other,
        ConnectionLost,  // the server cannot be reached or went away
        LoginRefused,  // the server refused the user or the password
        LockConflict,  // another terminal holds the row
        ValueTooLong,  // a text longer than its column or parameter takes
        RowChanged,  // another terminal changed the row since it was read
        DatabaseMissing,  // the database file does not exist
    };

    explicit DatabaseError(const QString& message, long sqlCode = 0, long gdsCode = 0, Reason reason = Reason::Other);

    QString message() const { return QString::fromUtf8(what()); }
    long sqlCode() const { return sqlCode_; }
    long gdsCode() const { return gdsCode_; }
    Reason reason() const { return reason_; }
    // Another terminal holds the row or changed it since it was read: what
    // a screen shows of it is out of date.
    bool byAnotherTerminal() const { return reason_ == Reason::LockConflict || reason_ == Reason::RowChanged; }

private:
    long sqlCode_;
    long gdsCode_;
    Reason reason_;
};
