/*
 * Routes four signals of the master to follow(), which rebuilds the detail from scratch each time.
 * Creating the link does not run it.
 */
#include "platform/db/detaillink.h"

#include "platform/db/connection.h"
#include "platform/db/dataset.h"

DetailLink::DetailLink(Dataset& master, Dataset& detail, QList<std::pair<QString, QString>> fieldsToParams)
    : QObject(&detail), master_(master), detail_(detail), fieldsToParams_(std::move(fieldsToParams)) {
    connect(&master_, &Dataset::currentRowChanged, this, &DetailLink::follow);
    connect(&master_, &Dataset::rowChanged, this, &DetailLink::follow);
    connect(&master_, &Dataset::rowsReset, this, &DetailLink::follow);
    connect(&master_, &Dataset::rowRemoved, this, &DetailLink::follow);
}

void DetailLink::follow() {
    // When only the master is closed the work goes on, so the detail drops the rows of the former
    // master record.
    if (!detail_.isActive() && !master_.isActive()) return;
    detail_.close();
    const bool onRow = master_.isActive() && !master_.isEmpty();
    for (const auto& [field, param] : fieldsToParams_)
        detail_.setParam(param, onRow ? master_.fieldByName(field).value() : QVariant());
    // Without an open connection the detail stays closed, with its parameters already set.
    if (detail_.connection() && detail_.connection()->isOpen()) detail_.open();
}

DetailLink* linkDetail(Dataset& master, Dataset& detail, QList<std::pair<QString, QString>> fieldsToParams) {
    return new DetailLink(master, detail, std::move(fieldsToParams));
}
