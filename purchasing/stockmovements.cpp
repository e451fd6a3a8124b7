#include "purchasing/stockmovements.h"

#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

struct KindCode {
    MovementKind kind;
    char16_t code;
};
constexpr KindCode KindCodes[] = {{MovementKind::Registered, u'I'}, {MovementKind::Receipt, u'E'},
                                  {MovementKind::Production, u'P'}, {MovementKind::Sale, u'V'},
                                  {MovementKind::CancelledSale, u'X'},
                                  {MovementKind::Transfer, u'T'},   {MovementKind::Loss, u'L'},
                                  {MovementKind::ServiceOrder, u'O'}, {MovementKind::Count, u'A'}};

MovementKind kindOf(const QString& code) {
    for (const KindCode& k : KindCodes)
        if (code == QChar(k.code)) return k.kind;
    return MovementKind::Sale;
}

const QString ReceiptJoins =
    u"from itenscompra i join compra c on c.emp_codigo = i.emp_codigo and c.for_codigo = i.for_codigo and "
    "c.com_nota = i.com_nota and c.com_serie = i.com_serie "
    "left join fornecedor fo on fo.for_codigo = c.for_codigo left join cfo f on f.cfo_codigo = c.cfo_codigo "_s;
const QString ReceiptMoment = u"coalesce(i.ico_dtaplicado, c.com_datalcto, c.com_data)"_s;

// A line's product and its components: the joins of lineBranches.
const QString IsKit =
    u"coalesce(trim(sp.materiaprima), '') <> 'P' and exists (select 1 from composicao kk where "
    "kk.pro_codigo = sp.pro_codigo)"_s;
const QString SelfJoins =
    u"join produtos sp on sp.pro_codigo = %1.pro_codigo left join grupo sg on sg.codigo = sp.gru_codigo "_s;
const QString SelfMoves = u"not ("_s + IsKit + u") and coalesce(trim(sg.estoque), '') <> 'N'"_s;
const QString ComponentJoins =
    u"join produtos sp on sp.pro_codigo = %1.pro_codigo and coalesce(trim(sp.materiaprima), '') <> 'P' "
    "join composicao k on k.pro_codigo = %1.pro_codigo join produtos kp on kp.pro_codigo = k.com_produto "_s;

// The document holds its stock written off: it was closed (an order
// number), of a kind that moves stock, saved moving stock (a note saved
// without is "N" in ORC_ESTOQUE), and is not a service order's (its parts
// moved). A document only marked cancelled keeps its number and its
// movement; a cancelled note or sale gave its stock back, or handed it to the
// document that issues it again, and lost its number; a sale given up or
// taken back has 0. The trigger TRIG_ORCAMENTO_ESTOQUE stamps the moments
// on this very condition.
const QString DocumentMoves =
    u"coalesce(o.orc_pedido, 0) > 0 and coalesce(trim(o.orc_estoque), 'S') <> 'N' and "
    "coalesce(trim(o.orc_tipo), 'O') not in ('A', 'L') and coalesce(o.ord_numero, 0) = 0"_s;
// When its stock went out (a document closed before the moment was kept: the
// day it was closed); the index IDX_ORCAMENTO_BAIXADO is on this very
// expression.
const QString DocumentMoment = u"coalesce(o.orc_baixado, o.orc_dtpedido, o.orc_data)"_s;
// Out, or in for a note that enters stock (a CFOP of a purchase or a
// customer's return).
const QString DocumentSign = u"iif(coalesce(trim(f.cfo_tipo), 'S') in ('S', 'D'), -1, 1)"_s;
// A transfer or a loss by its payment form's kind, else a sale.
const QString DocumentKind = u"case when fp.fpg_tipo = 'T' then 'T' when fp.fpg_tipo = 'P' then 'L' else 'V' end"_s;
const QString DocumentNature = u"iif(fp.fpg_tipo = 'P', 'PERDA DE MERCADORIA', f.cfo_descricao)"_s;
const QString DocumentLooks =
    u"left join cfo f on f.cfo_codigo = o.cfo_codigo left join cliente cl on cl.cli_codigo = o.cli_codigo "
    "left join formapg fp on fp.fpg_codigo = o.orc_formapg "_s;

// One branch of the rule: the expressions of its columns, the letters of the
// kinds it may give, and its "from ... where" (without product or period).
// No branch names a table "p" or "bal": a caller's tables take those names.
// `undo`: 0 for a movement that stands, 1 for one an undoing gave back, 2
// for the undoing.
struct Branch {
    QString kind, product, moment, quantity, counted;
    QString note, order, manualOrder, nature, party, unitPrice;
    QString kinds;
    QString from;
    QString undo = QStringLiteral("0");
};

// A sold line (of `alias`) moves by the stock rule of every sale: a kit (a
// product with components, not "P") as its components, a product of a group
// that keeps no stock not at all, any other product as itself. Two branches,
// so that one product's movements are found through the lines' product index.
QList<Branch> lineBranches(const Branch& line, const QString& alias) {
    Branch self = line;
    self.product = alias + u".pro_codigo"_s;
    self.from = line.from + u" and "_s + SelfMoves;
    self.from.replace(u"%JOINS%"_s, SelfJoins.arg(alias));
    Branch components = line;
    components.product = u"k.com_produto"_s;
    components.quantity = u"("_s + line.quantity + u") * k.com_qtde"_s;
    components.from = line.from;
    components.from.replace(u"%JOINS%"_s, ComponentJoins.arg(alias));
    return {self, components};
}

// What an undoing gave back: the line as it went out, at `wentOut`, and its
// undoing, the other way, at `cameBack`, named `undoing`.
QList<Branch> undoneBranches(const Branch& line, const QString& alias, const QString& wentOut, const QString& cameBack,
                             const QString& undoing) {
    Branch out = line;
    out.moment = wentOut;
    out.undo = u"1"_s;
    Branch back = line;
    back.moment = cameBack;
    back.quantity = u"-("_s + line.quantity + u")"_s;
    back.nature = undoing;
    back.undo = u"2"_s;
    return lineBranches(out, alias) + lineBranches(back, alias);
}

QList<Branch> ruleBranches() {
    QList<Branch> branches;
    // The stock the product was registered with: its first log row, the insert.
    branches << Branch{u"'I'"_s, u"l.pro_codigo"_s, u"l.data"_s, u"coalesce(l.saldoatu, 0)"_s, u"null"_s, u"''"_s,
                       u"0"_s, u"''"_s, u"'CADASTRO DO PRODUTO'"_s, u"'Estoque inicial'"_s, u"null"_s, u"I"_s,
                       u"from logprod l where l.saldoant is null and l.venda is null and l.altprc = 'S' "
                       "and coalesce(l.saldoatu, 0) <> 0 and not exists (select 1 from logprod e where "
                       "e.pro_codigo = l.pro_codigo and e.data < l.data)"_s};
    branches << Branch{u"'E'"_s, u"i.pro_codigo"_s, ReceiptMoment, u"i.ico_applied"_s, u"null"_s, u"c.com_nota"_s,
                       u"0"_s, u"''"_s, u"f.cfo_descricao"_s, u"fo.for_nome"_s, u"i.ico_unitario"_s, u"E"_s,
                       ReceiptJoins +
                           u"join produtos rp on rp.pro_codigo = i.pro_codigo left join grupo rg on rg.codigo = "
                           "rp.gru_codigo where coalesce(i.ico_applied, 0) <> 0 and coalesce(trim(rg.estoque), '') "
                           "<> 'N'"_s};
    branches << Branch{u"'P'"_s, u"k.com_produto"_s, ReceiptMoment, u"-round(i.ico_applied * k.com_qtde, 4)"_s,
                       u"null"_s, u"c.com_nota"_s, u"0"_s, u"''"_s, u"f.cfo_descricao"_s, u"fo.for_nome"_s,
                       u"null"_s, u"P"_s,
                       ReceiptJoins +
                           u"join produtos rp on rp.pro_codigo = i.pro_codigo and trim(rp.materiaprima) = 'P' join "
                           "composicao k on k.pro_codigo = i.pro_codigo join produtos kp on kp.pro_codigo = "
                           "k.com_produto where coalesce(i.ico_applied, 0) <> 0"_s};
    // The documents that hold their stock, on the day they were closed.
    const QString documentLines =
        u"from orcamento o join itensorca it on it.emp_codigo = o.emp_codigo and it.orc_numero = o.orc_numero "
        "%JOINS%"_s +
        DocumentLooks + u"where it.ite_quantidade <> 0 and "_s;
    branches << lineBranches({u"case when o.orc_datacancel >= '1900-01-01' then 'X' else "_s + DocumentKind + u" end"_s,
                              {},
                              DocumentMoment,
                              DocumentSign + u" * it.ite_quantidade"_s,
                              u"null"_s,
                              u"o.onf_nota"_s,
                              u"o.orc_pedido"_s,
                              u"o.orc_manuped"_s,
                              DocumentNature,
                              u"cl.cli_nome"_s,
                              u"it.ite_unitario"_s,
                              u"VXTL"_s,
                              documentLines + DocumentMoves},
                             u"it"_s);
    // The documents whose stock came back once they had written it off
    // (cancelled, reopened, taken back), until a save writes it off again:
    // as it went out and as it came back.
    branches << undoneBranches(
        {DocumentKind,
         {},
         {},
         DocumentSign + u" * it.ite_quantidade"_s,
         u"null"_s,
         u"o.onf_nota"_s,
         u"coalesce(nullif(o.orc_pedido, 0), o.orc_numero)"_s,
         u"o.orc_manuped"_s,
         DocumentNature,
         u"cl.cli_nome"_s,
         u"it.ite_unitario"_s,
         u"VTL"_s,
         documentLines + u"o.orc_estornado >= "_s + DocumentMoment + u" and not ("_s + DocumentMoves + u")"_s},
        u"it"_s, DocumentMoment, u"o.orc_estornado"_s,
        u"iif(o.orc_datacancel >= '1900-01-01', 'CANCELAMENTO', 'ESTORNO')"_s);
    // The lines taken off a document that kept its stock (an item returned,
    // conditional goods brought back, a sale deleted): as they went out and
    // as they came back.
    branches << undoneBranches(
        {u"coalesce("_s + DocumentKind + u", 'V')"_s,
         {},
         {},
         DocumentSign + u" * d.ite_quantidade"_s,
         u"null"_s,
         u"o.onf_nota"_s,
         u"coalesce(nullif(o.orc_pedido, 0), d.orc_numero)"_s,
         u"o.orc_manuped"_s,
         DocumentNature,
         u"cl.cli_nome"_s,
         u"d.ite_unitario"_s,
         u"VTL"_s,
         u"from itensdevolvidos d %JOINS%left join orcamento o on o.emp_codigo = d.emp_codigo and o.orc_numero = "
         "d.orc_numero "_s +
             DocumentLooks + u"where coalesce(d.ite_quantidade, 0) <> 0"_s},
        u"d"_s, u"coalesce(d.dev_baixado, d.dev_data)"_s, u"d.dev_data"_s, u"'DEVOLUCAO'"_s);
    // A service order's part, when it was entered (a part entered before the
    // moment was kept: its order's date; cast, as a timestamp and dates
    // together would make a text).
    const QString serviceMoment =
        u"coalesce(s.ite_movido, cast(os.ord_data as timestamp), cast(os.ord_emiss as timestamp))"_s;
    branches << lineBranches(
        {u"'O'"_s,
         {},
         serviceMoment,
         u"-s.ite_quantidade"_s,
         u"null"_s,
         u"''"_s,
         u"os.ord_numero"_s,
         u"''"_s,
         u"'ORDEM DE SERVICO'"_s,
         u"coalesce(os.ord_cliente, cl.cli_nome)"_s,
         u"s.ite_unitario"_s,
         u"O"_s,
         u"from itos s join ordemserv os on os.ord_numero = s.ord_numero %JOINS%left join cliente cl on "
         "cl.cli_codigo = os.cli_codigo where s.ite_quantidade <> 0 and coalesce(trim(os.ord_status), '') <> '2'"_s},
        u"s"_s);
    branches << Branch{u"'A'"_s,
                       u"v.produto"_s,
                       u"coalesce(v.inv_gravado, v.data)"_s,
                       u"coalesce(v.inv_ajuste, coalesce(v.contados, 0) - coalesce(v.anterior, 0))"_s,
                       u"v.contados"_s,
                       u"''"_s,
                       u"0"_s,
                       u"''"_s,
                       u"'AJUSTE DO ESTOQUE'"_s,
                       u"v.justif"_s,
                       u"null"_s,
                       u"A"_s,
                       u"from inventario v join produtos vp on vp.pro_codigo = v.produto where 1 = 1"_s};
    return branches;
}

// The period's parameters, named after `prefix`, and its conditions on a
// branch's moment.
class Period {
public:
    Period(const MovementFilter& filter, const QString& prefix) : filter_(filter), prefix_(prefix) {
        if (filter.product) params_.insert(prefix + u"pro"_s, *filter.product);
        if (filter.from.isValid()) params_.insert(prefix + u"de"_s, filter.from);
        if (filter.until.isValid()) params_.insert(prefix + u"ate"_s, filter.until);
    }
    // " and <moment> in the period". `byProduct`: the branch is read through
    // its product's index, never through a moment's, which would read every
    // row of the period for each product.
    QString on(const QString& moment, bool byProduct = false) const {
        const QString value = byProduct ? u"(%1) + 0"_s.arg(moment) : moment;
        QString clause;
        if (filter_.from.isValid()) clause += u" and %1 >= :%2de"_s.arg(value, prefix_);
        if (filter_.until.isValid()) clause += u" and %1 < :%2ate"_s.arg(value, prefix_);
        return clause;
    }
    QString ofProduct(const QString& product) const {
        return filter_.product ? u" and %1 = :%2pro"_s.arg(product, prefix_) : QString();
    }
    const Params& params() const { return params_; }

private:
    const MovementFilter& filter_;
    QString prefix_;
    Params params_;
};

const QString NoMoment = u"timestamp '1899-12-30 00:00:00'"_s;

// The columns of a branch, in the order of the statement's.
QString columnsOf(const Branch& b) {
    return u"select cast(%1 as char(1)) as kind, %2 as product, cast(%3 as timestamp) as moment, "
           "cast(%4 as numeric(18,4)) as quantity, cast(%5 as numeric(18,4)) as counted, "
           "cast(%6 as varchar(11)) as note, cast(%7 as integer) as order_number, "
           "cast(%8 as varchar(11)) as manual_order, cast(substring(%9 from 1 for 30) as varchar(30)) as nature, "
           "cast(substring(%10 from 1 for 50) as varchar(50)) as party, "
           "cast(%11 as numeric(18,4)) as unit_price, cast(%12 as smallint) as undo "_s.arg(
               b.kind, b.product, b.moment, b.quantity, b.counted, b.note, b.order, b.manualOrder, b.nature, b.party,
               b.unitPrice, b.undo);
}

// Whether a branch may give one of `kinds` (any, when empty).
bool mayGive(const Branch& b, const QList<MovementKind>& kinds) {
    if (kinds.isEmpty()) return true;
    for (const MovementKind kind : kinds)
        if (b.kinds.contains(movementKindCode(kind))) return true;
    return false;
}

// "'V', 'O'": the letters of `kinds`.
QString kindLetters(const QList<MovementKind>& kinds) {
    QStringList letters;
    for (const MovementKind kind : kinds) letters << u"'"_s + movementKindCode(kind) + u"'"_s;
    return letters.join(u", "_s);
}

Currency sumOf(Connection& db, const MovementFilter& filter) {
    const Statement movements = movementsStatement(filter);
    return toCurrency(db.value(u"select coalesce(sum(m.quantity), 0) from ("_s + movements.sql + u") m"_s,
                               movements.params));
}

}  // namespace

QChar movementKindCode(MovementKind kind) {
    for (const KindCode& k : KindCodes)
        if (k.kind == kind) return QChar(k.code);
    return {};
}

Statement movementsStatement(const MovementFilter& filter) {
    const Period period(filter, u"mv_"_s);
    QStringList branches;
    for (const Branch& b : ruleBranches())
        branches << columnsOf(b) + b.from + period.ofProduct(b.product) + period.on(b.moment);
    return {branches.join(u" union all "_s), period.params()};
}

Statement movementExpression(const QString& productColumn, const MovementFilter& period, MovementMeasure measure,
                             const QList<MovementKind>& kinds, const QString& prefix) {
    const Period within(period, prefix);
    QStringList terms;
    for (const Branch& b : ruleBranches()) {
        if (!mayGive(b, kinds)) continue;
        // The latest is of what stands: neither what an undoing gave back nor the undoing.
        if (measure == MovementMeasure::Latest && b.undo != u"0"_s) continue;
        // Only the kinds asked for: a branch of several kinds tells each row's.
        const QString chosen =
            kinds.isEmpty() ? u"1 = 1"_s : u"cast(%1 as char(1)) in (%2)"_s.arg(b.kind, kindLetters(kinds));
        QString value;
        switch (measure) {
        case MovementMeasure::Net:
            value = u"coalesce(sum(iif(%1, %2, 0)), 0)"_s.arg(chosen, b.quantity);
            break;
        case MovementMeasure::In:
            value = u"coalesce(sum(iif(%1 and %2 > 0, %2, 0)), 0)"_s.arg(chosen, b.quantity);
            break;
        case MovementMeasure::Out:
            value = u"coalesce(sum(iif(%1 and %2 < 0, -(%2), 0)), 0)"_s.arg(chosen, b.quantity);
            break;
        case MovementMeasure::Latest:
            value = u"max(iif(%1, cast(%2 as timestamp), null))"_s.arg(chosen, b.moment);
            break;
        }
        terms << u"(select "_s + value + u" "_s + b.from + u" and "_s + b.product + u" = "_s + productColumn +
                     within.on(b.moment, true) + u")"_s;
    }
    if (terms.isEmpty()) return {measure == MovementMeasure::Latest ? u"cast(null as timestamp)"_s : u"0"_s, {}};
    if (measure != MovementMeasure::Latest) return {terms.join(u" + "_s), within.params()};
    // The latest of the branches' latest: a branch without one (null) stands
    // aside, and none at all stays null.
    for (QString& term : terms) term = u"coalesce("_s + term + u", "_s + NoMoment + u")"_s;
    const QString joined = u"nullif(maxvalue("_s + terms.join(u", "_s) + u"), "_s + NoMoment + u")"_s;
    return {joined, within.params()};
}

QList<StockMovement> stockMovements(Connection& db, const MovementFilter& filter) {
    const Statement movements = movementsStatement(filter);
    // On one moment (a count saved before this version has its date's start,
    // as a document has): registration, counts, receipts and their
    // components, documents.
    const ResultSet rows =
        db.query(u"select m.* from ("_s + movements.sql +
                     u") m order by m.moment, position(m.kind in 'IAEPVXTLO'), m.undo, m.note, m.order_number, "
                     "m.manual_order, m.nature, m.product"_s,
                 movements.params);
    QList<StockMovement> result;
    result.reserve(rows.rows.size());
    for (const QVariantList& row : rows.rows)
        result << StockMovement{kindOf(toText(row[0])), int(toInt64(row[1])), toDateTime(row[2]),   toCurrency(row[3]),
                                toCurrency(row[4]),     toText(row[5]),       int(toInt64(row[6])), toText(row[7]),
                                toText(row[8]),         toText(row[9]),       toCurrency(row[10])};
    return result;
}

QHash<int, MovementSums> movementSums(Connection& db, const MovementFilter& filter, const QList<MovementKind>& kinds) {
    const Statement movements = movementsStatement(filter);
    // By kind, chosen here: a condition on the kind would be pushed into the
    // branches before their outer joins.
    const ResultSet rows = db.query(
        u"select mv.product, mv.kind, sum(iif(mv.quantity > 0, mv.quantity, 0)), "
        "sum(iif(mv.quantity < 0, -mv.quantity, 0)), max(iif(mv.undo = 0, mv.moment, null)) from ("_s +
            movements.sql + u") mv group by mv.product, mv.kind"_s,
        movements.params);
    QHash<int, MovementSums> sums;
    for (const QVariantList& row : rows.rows) {
        if (!kinds.isEmpty() && !kinds.contains(kindOf(toText(row[1])))) continue;
        MovementSums& product = sums[int(toInt64(row[0]))];
        product.in += toCurrency(row[2]);
        product.out += toCurrency(row[3]);
        product.last = std::max(product.last, toDateTime(row[4]));
    }
    return sums;
}

QDateTime startOf(const QDate& date) { return QDateTime(date, QTime(0, 0)); }
QDateTime endOf(const QDate& date) { return QDateTime(date.addDays(1), QTime(0, 0)); }

Currency stockBefore(Connection& db, int product, const QDateTime& moment) {
    return sumOf(db, {product, {}, moment}); }

Currency stockFromMovements(Connection& db, int product, const QDate& date) {
    return stockBefore(db, product, endOf(date));
}
