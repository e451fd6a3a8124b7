#pragma once
// Rules of the product groups: the price adjustment of a whole group, the
// reading of its typed answer, and what a group's deletion must respect.

#include "platform/text/currency.h"

#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

class Connection;
class Dataset;

// Drops "M", ",", ".", "$", "%", "/" and "\".
QString LimpaValor(const QString& text);
// Characters after the first comma or point; -1 when there is none.
int ContaDecimais(const QString& text);

struct PriceAdjustment {
    QChar kind;  // 'M' margin, '%' percentage, anything else an amount added
    Currency amount;
};

// The answer to the adjustment question, trimmed and upper-cased: its first
// character is the kind, the rest the number. Nothing for an answer that is
// no number, or has a thousands separator or more than four decimals, which
// would be misread.
std::optional<PriceAdjustment> readAdjustment(const QString& answer);

// An adjustment that would take prices below zero; the message names the
// products.
class PriceAdjustmentRefusal : public std::runtime_error {
public:
    explicit PriceAdjustmentRefusal(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// Adjusts every product of `group` in one transaction: a failure leaves every
// price as it was, and an adjustment that would take any price (PRECO or
// PRPRAZO) below zero throws PriceAdjustmentRefusal and changes nothing.
// `progress` is told each product done and the count. Answers the number of
// products.
int AjustaPrecosGrupo(Connection& db, int group, const PriceAdjustment& adjustment,
                      const std::function<void(int done, int total)>& progress = {});

// Whether any product names the group.
bool groupInUse(Connection& db, int group);

// Posts the group being inserted in `groups` with the next free code; the
// row shows the code saved. Answers it.
int postNewGroup(Dataset& groups);
