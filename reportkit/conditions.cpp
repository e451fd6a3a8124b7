/*
 * Collects clauses and their named values side by side: where() joins the clauses with "and", and
 * params() hands over the values to bind.
 */
#include "reportkit/conditions.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

Conditions& Conditions::add(const QString& clause) {
    clauses_ << clause;
    return *this;
}

Conditions& Conditions::add(const QString& clause, const QString& param, const QVariant& value) {
    params_.insert(param, value);
    return add(clause);
}

// The parameter names are fixed, so one object has room for one period.
Conditions& Conditions::addPeriod(const QString& column, const QDate& from, const QDate& to) {
    params_.insert(u"datai"_s, QDateTime(from, QTime(0, 0)));
    params_.insert(u"dataf"_s, QDateTime(to.addDays(1), QTime(0, 0)));
    return add(column + u" >= :datai and "_s + column + u" < :dataf"_s);
}

QString Conditions::where() const { return clauses_.isEmpty() ? QString() : u" where "_s + clauses_.join(u" and "_s); }
