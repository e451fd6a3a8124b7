#pragma once
// The one exception every failed database operation raises: the database's
// own message, with Firebird's SQLCODE and GDS code when there are any.

#include <QString>
#include <stdexcept>

class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message, long sqlCode = 0, long gdsCode = 0);

    QString message() const { return QString::fromUtf8(what()); }
    long sqlCode() const { return sqlCode_; }
    long gdsCode() const { return gdsCode_; }

private:
    long sqlCode_;
    long gdsCode_;
};
