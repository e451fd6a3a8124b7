/*
 * Keeps the city and the state of a register row consistent, using the cidade table. One function
 * validates a preset city, one checks the row's city against its state, and one fills the state
 * from a city. The last two act only while the row is being inserted or edited, since they may
 * change its fields.
 */
#include "masterdata/registercity.h"

#include "masterdata/customerdata.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"

using namespace Qt::StringLiterals;

namespace {

struct City {
    QString name, state;
};

// A null code is answered without a query, and a code with no row gives the same empty result, so
// callers treat both as no city.
std::optional<City> cityOf(Connection& db, const QVariant& code) {
    if (code.isNull()) return std::nullopt;
    const ResultSet found =
        db.query(u"select cid_nome, cid_estado from cidade where cid_codigo = :cid"_s, {{u"cid"_s, code}});
    if (found.rows.isEmpty()) return std::nullopt;
    return City{found.rows.first().at(0).toString().trimmed(), found.rows.first().at(1).toString().trimmed()};
}

}  // namespace

QVariant presetCity(Connection& db, int setting) { return cityOf(db, setting) ? QVariant(setting) : QVariant(); }

// An empty answer means no objection; a text is the message to show, and the row is then left
// unchanged.
std::optional<QString> checkRegisterCity(Dataset& row, const QString& cityColumn, const QString& stateColumn) {
    if (row.state() != Dataset::State::Insert && row.state() != Dataset::State::Edit) return std::nullopt;
    Field& city = row.fieldByName(cityColumn);
    const std::optional<City> chosen = cityOf(*row.connection(), city.value());
    if (!chosen) {
        // A code that matches no city is removed from the row rather than reported.
        if (!city.isNull()) city.clear();
        return std::nullopt;
    }
    const QString state = row.fieldByName(stateColumn).asString().trimmed().toUpper();
    // A blank state on either side cannot conflict, and case is ignored: "sp" agrees with "SP",
    // while "RJ" against a city in "SP" yields the message.
    if (state.isEmpty() || chosen->state.isEmpty() || chosen->state.toUpper() == state) return std::nullopt;
    return u"A cidade %1 / %2 não fica na UF %3.\nEscolha uma cidade da UF %3 ou corrija a UF."_s.arg(
        chosen->name, chosen->state, state);
}

void takeStateOfCity(Dataset& row, const QVariant& city, const QString& stateColumn) {
    if (row.state() != Dataset::State::Insert && row.state() != Dataset::State::Edit) return;
    const QString state = stateOfCity(*row.connection(), city).trimmed();
    // When no state is found for the city, the one already in the row is kept.
    if (!state.isEmpty()) row.fieldByName(stateColumn).setValue(state);
}
