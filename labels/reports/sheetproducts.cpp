/*
 * Opens a query on produtos under an optional filter and moves its current row to the product a
 * search asks for. Each open remembers the filter, its parameters and the order, and later
 * searches reuse all three, so a grid must be opened before it can be searched. A search runs in
 * two steps: a separate one-row query finds the product's code and its value in the ordering
 * column, then the grid goes to that value and steps on to the code.
 */
#include "labels/reports/sheetproducts.h"

#include "platform/db/connection.h"
#include "platform/db/dataset.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace {

const QString Columns =
    u"select referencia, pro_codigo, pro_codbarras, descricao, qtdatual, preco, custo from produtos"_s;

// Few products share one description: past this many rows the grid is left
// where the search put it.
constexpr int MostRowsWithOneValue = 1000;

// Both the grid's query and the search for the first match take their column from here. They must
// agree, because the value found by one is looked up in the other's order.
QString orderColumn(SheetProducts::Order order) {
    return order == SheetProducts::Order::Code ? u"pro_codigo"_s : u"descricao"_s;
}

// Accepts only the characters 0 to 9, so a sign, a separator or an inner space makes the typed
// text a description search.
bool onlyDigits(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// The codes whose decimal text begins with `digits`, as ranges of the key
// (the code itself, the ten after it times ten, ...), so the search walks the
// index; codes stay within 32 bits.
QString codePrefixCondition(const QString& digits, QVariantMap& params) {
    bool ok = false;
    const qint64 prefix = digits.toLongLong(&ok);
    if (!ok || prefix == 0 || digits.front() == u'0') return {};
    QStringList ranges;
    constexpr qint64 Highest = std::numeric_limits<qint32>::max();
    // For "12" the ranges are 12 to 12, 120 to 129, 1200 to 1299 and so on up to 1200000000 to
    // 1299999999. The 64-bit type lets the last multiplication pass the 32-bit limit and end the
    // loop.
    for (qint64 low = prefix, span = 1; low <= Highest; low *= 10, span *= 10) {
        const int i = int(ranges.size());
        ranges << u"pro_codigo between :l%1 and :h%1"_s.arg(i);
        params.insert(u"L%1"_s.arg(i), low);
        // For "2" the last range would end at 2999999999; it is held to 2147483647.
        params.insert(u"H%1"_s.arg(i), std::min(low + span - 1, Highest));
    }
    if (ranges.isEmpty()) return {};  // longer than any code
    // The parentheses keep the "or" terms together when a filter is joined in front with "and".
    return u"("_s + ranges.join(u" or "_s) + u')';
}

}  // namespace

SheetProducts::SheetProducts(Dataset& query) : query_(query) {}

void SheetProducts::open(const QString& where, const QVariantMap& params, Order order) {
    where_ = where;
    params_ = params;
    order_ = order;
    query_.close();
    query_.clearParams();
    query_.setSql(Columns + (where.isEmpty() ? QString() : u" where "_s + where) + u" order by "_s +
                  orderColumn(order));
    for (auto it = params.begin(); it != params.end(); ++it) query_.setParam(it.key(), it.value());
    query_.open();
}

void SheetProducts::openAll(Order order) { open({}, {}, order); }

void SheetProducts::openGroup(int group) { open(u"gru_codigo = :gru"_s, {{u"GRU"_s, group}}, Order::Description); }

void SheetProducts::openContaining(SearchColumn column, const QString& text) {
    const QString name = column == SearchColumn::Barcode ? u"pro_codbarras"_s : u"descricao"_s;
    // position() matches letter case as it is; a null column never matches.
    open(u"position(cast(:txt as varchar(250)) in %1) > 0"_s.arg(name), {{u"TXT"_s, text}}, Order::Description);
}

QString SheetProducts::filteredWhere(const QString& condition) const {
    return where_.isEmpty() ? condition : u"("_s + where_ + u") and "_s + condition;
}

std::optional<SheetProducts::Match> SheetProducts::firstMatch(const QString& condition,
                                                              const QVariantMap& params) const {
    QVariantMap all = params_;
    all.insert(params);
    const QString order = orderColumn(order_);
    const ResultSet found = query_.connection()->query(
        u"select first 1 pro_codigo, %1 from produtos where %2 order by %1"_s.arg(order, filteredWhere(condition)),
        all);
    // No row means that the product doesn't exist or that the grid's filter leaves it out.
    if (found.rows.isEmpty()) return std::nullopt;
    return Match{found.rows[0][0].toLongLong(), found.rows[0][1]};
}

bool SheetProducts::positionAsTyped(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty() || !query_.isActive()) return false;
    std::optional<Match> found;
    if (onlyDigits(text)) {
        QVariantMap params;
        const QString condition = codePrefixCondition(text, params);
        if (!condition.isEmpty()) found = firstMatch(condition, params);
    } else {
        // The indexed match of the capitals first: in the binary order of the
        // descriptions it comes before any other spelling of the same letters.
        const QVariantMap params{{u"TXT"_s, text.toUpper()}};
        found = firstMatch(u"descricao starting with :txt"_s, params);
        if (!found) found = firstMatch(u"upper(descricao) starting with :txt"_s, params);
    }
    return found && moveTo(*found);
}

bool SheetProducts::moveToCode(qint64 code) {
    if (!query_.isActive()) return false;
    const std::optional<Match> found = firstMatch(u"pro_codigo = :cod"_s, {{u"COD"_s, code}});
    return found && moveTo(*found);
}

bool SheetProducts::moveToBarcode(const QString& barcode) {
    if (!query_.isActive()) return false;
    const std::optional<Match> found = firstMatch(u"pro_codbarras = :bar"_s, {{u"BAR"_s, barcode}});
    return found && moveTo(*found);
}

bool SheetProducts::moveTo(const Match& match) {
    if (query_.isEmpty()) return false;
    const int before = query_.currentRow();
    if (query_.findNearest(match.orderValue)) {
        // Products with equal descriptions are told apart by code, so the walk starts at the value
        // and goes forward.
        for (int step = 0; step < MostRowsWithOneValue && !query_.eof(); ++step) {
            if (query_.fieldByName(u"PRO_CODIGO"_s).asDouble() == double(match.code)) return true;
            query_.next();
        }
    }
    // The walk has moved the current row, so a failed search puts it back.
    if (before >= 0) query_.setCurrentRow(before);
    return false;
}
