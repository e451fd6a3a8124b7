#pragma once
// A sales document given up ("&Desistir", a cancellation) stays in ORCAMENTO
// with ORC_DATACANCEL set, and is never closed, paid or numbered afterwards.
// Every closing of a sales document asks here first, inside its own
// transaction, before it numbers the document or writes money or stock.

#include <QDate>
#include <QString>

#include <optional>
#include <stdexcept>

class Connection;

// Closing, paying or numbering a cancelled document; the message says which
// document and since when.
class CancelledDocumentRefusal : public std::runtime_error {
public:
    explicit CancelledDocumentRefusal(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The day the document (company, number) was cancelled; none while it is not
// cancelled or does not exist.
std::optional<QDate> documentCancelledOn(Connection& db, int company, int number);

// Throws CancelledDocumentRefusal when the document is cancelled.
void refuseCancelledDocument(Connection& db, int company, int number);
