#pragma once
// A stored procedure called with its inputs by name; unset inputs go as null.

#include "platform/db/sqlvalue.h"

class Connection;

class StoredProcedure {
public:
    StoredProcedure(Connection* connection, QString procedure)
        : connection_(connection), procedure_(std::move(procedure)) {}

    const QString& procedure() const { return procedure_; }
    void setConnection(Connection* connection) { connection_ = connection; }
    void setParam(const QString& name, const QVariant& value) { params_.insert(name, value); }
    void clearParams() { params_.clear(); }
    // Runs it with the inputs set; answers its outputs by name.
    Params execute();

private:
    Connection* connection_;
    QString procedure_;
    Params params_;
};
