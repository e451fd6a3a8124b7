/*
 * Builds a Firebird database holding a year of shop trade and opens it for the benches.
 * makeYearOfAShop clears the folder, creates the schema, starts the data module, writes the
 * registers and closes two template sales through closeSale. growSales then turns the rows those
 * closings wrote into one PSQL block, run range by range to copy them. Stock and customer balances
 * come last, because they are worked out from the copied items and receivables. startOnYearOfAShop
 * finds or makes that database and accepts it only if starting the data module leaves its schema
 * as it was. Both work through the global dmvend connection and set gTerminal to 1.
 */
#include "bench/yearofashop/yearofashop.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "app/schemascripts.h"
#include "app/schemaupgrade.h"
#include "bench/support/benchsupport.h"
#include "platform/clock/shopclock.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/schemacatalog.h"
#include "sales/counter/counterpayments.h"
#include "sales/counter/saleclosing.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>

#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace yearofashop;

// growSales adds 0 to 364 days to this date, so the copies end on the day before `made`.
QDate yearofashop::firstDay(const QDate& made) { return made.addDays(-365); }

SaleClosingInput openThreeItemSale(FirebirdConnection& db, int customer, int form) {
    // A Firebird generator stands outside transactions, so the number stays used even if the
    // inserts below are rolled back.
    const int number = int(db.nextGeneratorValue(u"orcamento_id"_s));
    Currency total;
    {
        // Header, items and payment are committed together, before the input is handed back, so
        // the closing finds a whole sale.
        TransactionGuard transaction(db);
        db.execute(u"insert into orcamento (emp_codigo, orc_numero, cli_codigo, orc_nome, orc_pedido, orc_formapg, "
                   "orc_tipo, orc_data, cfo_codigo, fun_codigo, orc_desconto) "
                   "values (1, :orc, :cli, 'CLIENTE', 0, 1, 'O', current_date, '5102', 1, 0)"_s,
                   {{u"orc"_s, number}, {u"cli"_s, customer}});
        // Products 1 to 3 must exist already. One unit of each at 10 brings the total to 30, which
        // is then recorded as paid in the chosen form.
        for (int item = 1; item <= 3; ++item) {
            db.execute(u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade, "
                       "ite_unitario, ite_total, ite_totcusto, orc_pedido) values (1, :orc, :pro, :item, 1, 10, 10, "
                       "5, 0)"_s,
                       {{u"orc"_s, number}, {u"pro"_s, item}, {u"item"_s, item}});
            total += Currency(10);
        }
        recordPayment(db, number, paymentFormTerms(db, form), total, total);
        transaction.commit();
    }
    SaleClosingInput input;
    input.customer = customer;
    input.number = number;
    input.date = input.today = shopToday();
    // The name depends on the customer only here; the header row above is stored as 'CLIENTE' for
    // the walk-in customer too.
    input.nome = customer == WalkInCustomer ? u"CONSUMIDOR"_s : u"CLIENTE"_s;
    input.terminal = 1;
    input.salesperson = 1;
    return input;
}

namespace {

// Sales copied in one transaction. 300005 sales make 16 blocks: fifteen full ones and a last one
// of 5.
constexpr int SalesPerBlock = 20000;

// QString::arg with many arguments takes only strings, so growSales passes its counts through
// this.
QString number(qint64 value) { return QString::number(value); }

// "insert into `table` (its stored columns) select (each column, or the
// expression `replaced` gives it) from `table` where `which`": a row the
// program wrote, copied with what differs.
QString copyRows(Connection& db, const QString& table, const QMap<QString, QString>& replaced, const QString& which) {
    // The column list comes from the catalog, so a column added to the table later is copied
    // without a change here. Computed columns are left out because Firebird accepts no value for
    // them. `table` has to be in upper case, as the catalog keeps unquoted names, and the names
    // are trimmed of their padding.
    const ResultSet stored = db.query(
        u"select trim(f.rdb$field_name) from rdb$relation_fields f join rdb$fields t "
        "on t.rdb$field_name = f.rdb$field_source where f.rdb$relation_name = :t and t.rdb$computed_blr is null "
        "order by f.rdb$field_position"_s,
        {{u"t"_s, table}});
    QStringList columns, values;
    // Each replacement is taken out as its column is met, so whatever remains names a column the
    // table does not have, and that throws instead of being silently ignored. The keys must be in
    // lower case, as the lookup lowers the column's name.
    QMap<QString, QString> left = replaced;
    for (const QVariantList& row : stored.rows) {
        const QString column = row[0].toString();
        columns << column;
        // take() gives a null QString for a column without a replacement, which is then copied as
        // it is. The replacement u"null" is ordinary text, not a null QString, and so reaches the
        // SQL as NULL.
        const QString value = left.take(column.toLower());
        values << (value.isNull() ? column : value);
    }
    if (!left.isEmpty()) throw std::runtime_error(("no column " + left.firstKey() + " in " + table).toStdString());
    // All four parts go in with a single arg call, so text inside one part is not scanned again
    // for place markers. The closing semicolon lets the statement stand inside a PSQL block.
    return u"insert into %1 (%2) select %3 from %1 where %4;\n"_s.arg(table, columns.join(u", "_s),
                                                                      values.join(u", "_s), which);
}

// Replaces an ini already there, as WriteOnly truncates the file. Throws when the file cannot be
// opened.
void writeIni(const QString& folder, const QString& database) {
    QFile ini(folder + u"/juxdados.ini"_s);
    if (!ini.open(QIODevice::WriteOnly)) throw std::runtime_error("the folder takes no juxdados.ini");
    ini.write((u"[BANCO]\nBAN="_s + database + u"\nTERMINAL=1\n"_s).toUtf8());
}

// What the register screens write of the shop's group, cashier, suppliers,
// products and customers, and the cash shifts of the year: every terminal
// opens one a day.
void registerTheShop(FirebirdConnection& db, const QDate& first) {
    // The products below all belong to group 1, and the sales name cashier 1.
    db.execute(u"insert into grupo (codigo, nome, estoque) values (1, 'MERCEARIA', 'S')"_s);
    db.execute(u"insert into funcionario (emp_codigo, fun_codigo, fun_nome) values (1, 1, 'CAIXA')"_s);
    // Three instalments 30 days apart on account.
    db.execute(u"update formapg set fpg_parcelas = 3 where fpg_codigo = 2"_s);
    // The loop runs inside the server, so thousands of rows cost one call. `:i` is the block's own
    // variable, not a parameter bound from here.
    db.executeDirect(u"execute block as declare i integer = 1; begin while (i <= %1) do begin "
                     "insert into fornecedor (for_codigo, for_nome) values (:i, 'FORNECEDOR ' || :i); "
                     "i = i + 1; end end"_s.arg(Suppliers));
    // Prices from 1,99 to 250,99; a year's stock bought at the start.
    db.executeDirect(
        u"execute block as declare i integer = 1; begin while (i <= %1) do begin "
        "insert into produtos (pro_codigo, descricao, gru_codigo, unidade, preco, custo, qtdatual, minimo, ativo, "
        "materiaprima, pro_codbarras, datacad) values (:i, 'PRODUTO ' || :i, 1, 'UN', 1.99 + mod(:i, 250), "
        "1 + mod(:i, 250), 100000, 0, 'N', 'S', '789' || lpad(:i, 10, '0'), current_date - 366); "
        "i = i + 1; end end"_s.arg(Products));
    // Starts at 2 because customer 1 is the walk-in customer, who is not written here. growSales
    // draws its account customers from 2 to 20000, so the codes must run without gaps.
    db.executeDirect(u"execute block as declare i integer = 2; begin while (i <= %1) do begin "
                     "insert into cliente (cli_codigo, cli_nome, cli_situacao, cli_libera, cli_limite) "
                     "values (:i, 'CLIENTE ' || :i, 'N', 0, 0); i = i + 1; end end"_s.arg(Customers));
    // 365 days of 14 terminals give 5110 shifts, from `first` to the day before the database is
    // made. The copied sales carry a day and terminal from this same grid.
    db.executeDirect(
        u"execute block as declare d integer = 0; declare t integer; begin while (d < 365) do begin t = 1; "
        "while (t <= %1) do begin insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo, cax_inicial, "
        "emp_codigo) values (dateadd(day, :d, date '%2'), :t, 1, 1, 100, 1); t = t + 1; end d = d + 1; end end"_s
            .arg(Terminals)
            .arg(first.toString(Qt::ISODate)));
    // The shift of today at terminal 1, where the two template sales are closed; the loop above
    // stops at yesterday.
    db.execute(u"insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo, cax_inicial, emp_codigo) "
               "values (current_date, 1, 1, 1, 100, 1)"_s);
}

// A sale closed by the program, and the keys of the instalments and
// receivables it wrote, in their order.
struct ClosedSale {
    int number = 0;
    QStringList instalments, receivables;
};

// Opens and closes one sale, then reads back the keys of what the closing wrote. Both lists are
// sorted by key, because nth() takes the position in the list as the instalment's number.
ClosedSale closeTemplateSale(FirebirdConnection& db, int customer, int form) {
    const SaleClosingInput input = openThreeItemSale(db, customer, form);
    closeSale(db, input);
    ClosedSale sale{input.number, {}, {}};
    const Params key{{u"orc"_s, input.number}};
    for (const QVariantList& row :
         db.query(u"select pag_ordem from pagamento where emp_numero = 1 and orc_numero = :orc order by 1"_s, key).rows)
        sale.instalments << row[0].toString();
    for (const QVariantList& row :
         db.query(u"select ctr_lcto from receber where emp_codigo = 1 and orc_numero = :orc order by 1"_s, key).rows)
        sale.receivables << row[0].toString();
    return sale;
}

// The `p`th of `keys` (from 1), in PSQL.
QString nth(const QStringList& keys) {
    // Comparing a key with null matches no row, so a sale without such rows has nothing copied.
    if (keys.isEmpty()) return u"null"_s;
    QString expression = keys.last();
    // Built from the innermost choice outwards. Keys 7, 8 and 9 give iif(:p = 1, 7, iif(:p = 2, 8,
    // 9)); the last key also answers for any larger p.
    for (qsizetype i = keys.size() - 2; i >= 0; --i)
        expression = u"iif(:p = %1, %2, %3)"_s.arg(i + 1).arg(keys[i], expression);
    return expression;
}

// Sales [from, to) of the year copied from the two closed ones: four in
// five in cash by the walk-in customer, the fifth on account in three
// instalments (one in sixty of those by customer 2); three or four items.
QString growSales(Connection& db, const ClosedSale& cashSale, const ClosedSale& creditSale, const QDate& first) {
    // Chooses the template inside the server for each copied sale, so one set of statements serves
    // both cash and account sales. Names with a colon in the replacements are variables of the
    // block built at the end and must be declared there.
    const QString sale = u"iif(:credito = 1, %1, %2)"_s.arg(creditSale.number).arg(cashSale.number);
    const QString ofSale = u"emp_codigo = 1 and orc_numero = "_s + sale;
    const QString header = copyRows(db, u"ORCAMENTO"_s,
                                    {{u"orc_numero"_s, u":n"_s},
                                     {u"orc_pedido"_s, u":ped"_s},
                                     {u"orc_data"_s, u":dia"_s},
                                     {u"orc_dtpedido"_s, u":dia"_s},
                                     {u"cli_codigo"_s, u":cli"_s},
                                     {u"orc_nome"_s, u"iif(:cli = 1, 'CONSUMIDOR', 'CLIENTE ' || :cli)"_s},
                                     {u"onf_total"_s, u":total"_s},
                                     {u"cax_data"_s, u":dia"_s},
                                     {u"cax_terminal"_s, u":terminal"_s}},
                                    ofSale);
    // Only the template's first item is copied, once for each j, with its own product, quantity
    // and price. The cost is the price less 0.99, matching how registerTheShop sets them: product
    // 4 sells at 5.99 and costs 5.
    const QString item = copyRows(db, u"ITENSORCA"_s,
                                  {{u"orc_numero"_s, u":n"_s},
                                   {u"orc_pedido"_s, u":ped"_s},
                                   {u"pro_codigo"_s, u":pro"_s},
                                   {u"ite_item"_s, u":j"_s},
                                   {u"ite_quantidade"_s, u":qtd"_s},
                                   {u"ite_unitario"_s, u":preco"_s},
                                   {u"ite_total"_s, u":qtd * :preco"_s},
                                   {u"ite_totcusto"_s, u":qtd * (:preco - 0.99)"_s}},
                                  ofSale + u" and ite_item = 1"_s);
    const QString payment =
        copyRows(db, u"ORCAPG"_s,
                 {{u"orc_numero"_s, u":n"_s}, {u"opg_valor"_s, u":total"_s}, {u"opg_real"_s, u":total"_s}}, ofSale);
    // `p` chooses which of the template's instalments is copied. A cash sale has a single p, an
    // account sale three.
    const QString instalment = copyRows(
        db, u"PAGAMENTO"_s,
        {{u"orc_numero"_s, u":n"_s}, {u"pag_valor"_s, u":parcela"_s}, {u"pag_vencimento"_s, u":vencto"_s}},
        u"emp_numero = 1 and orc_numero = "_s + sale + u" and pag_ordem = iif(:credito = 1, %1, %2)"_s.arg(
            nth(creditSale.instalments), nth(cashSale.instalments)));
    // The key and the balance go in as null, so that the template's own values are not repeated in
    // each copy. A paid receivable is credited in full on its due date; an open one has no credit
    // and no payment date.
    const QString receivable = copyRows(db, u"RECEBER"_s,
                                        {{u"ctr_lcto"_s, u"null"_s},
                                         {u"orc_numero"_s, u":n"_s},
                                         {u"his_codigo"_s, u":ped"_s},
                                         {u"cli_codigo"_s, u":cli"_s},
                                         {u"ctr_debito"_s, u":parcela"_s},
                                         {u"ctr_credito"_s, u"iif(:pago = 1, :parcela, 0)"_s},
                                         {u"ctr_saldo"_s, u"null"_s},
                                         {u"ctr_data"_s, u":dia"_s},
                                         {u"ctr_vencto"_s, u":vencto"_s},
                                         {u"ctr_pgto"_s, u"iif(:pago = 1, :vencto, null)"_s},
                                         {u"cax_data"_s, u":dia"_s}},
                                        u"emp_codigo = 1 and ctr_lcto = iif(:credito = 1, %1, %2)"_s.arg(
                                            nth(creditSale.receivables), nth(cashSale.receivables)));
    // Everything about a sale follows from its index i, so each making gives the same pattern. The
    // day is i * 365 / 300005 in whole numbers: 0 for i = 0, 1 from i = 822, 364 for the last, i =
    // 300004. Sale 5 is on account, for customer 3 + 7919 = 7922. The total is summed in a loop of
    // its own because the header is inserted before the items; both loops must keep the same
    // product, quantity and price formulas. The last instalment takes the rounding: 100.00 splits
    // into 33.33, 33.33 and 33.34. {de} and {ate} stay for the caller to fill.
    return u"execute block as\n"
           "declare i integer; declare n integer; declare ped integer; declare dia timestamp;\n"
           "declare cli integer; declare credito smallint; declare terminal integer; declare k integer;\n"
           "declare j integer; declare pro integer; declare qtd numeric(18,4); declare preco numeric(18,4);\n"
           "declare total numeric(18,2); declare parcela numeric(18,2); declare p integer; declare parcelas integer;\n"
           "declare vencto timestamp; declare pago smallint;\n"
           "begin\n"
           "i = {de};\n"
           "while (i < {ate}) do begin\n"
           "  n = gen_id(orcamento_id, 1); ped = gen_id(pedido_id, 1);\n"
           "  dia = dateadd(day, (i * 365) / %1, timestamp '%2 00:00:00');\n"
           "  credito = iif(mod(i, 5) = 0, 1, 0);\n"
           "  cli = iif(credito = 0, 1, iif(mod(i / 5, 60) = 0, 2, 3 + mod((i / 5) * 7919, %3)));\n"
           "  terminal = 1 + mod(i, %4);\n"
           "  k = 3 + mod(i, 2); total = 0; j = 1;\n"
           "  while (j <= k) do begin\n"
           "    total = total + (1 + mod(i + j, 3)) * (1.99 + mod(mod(i * 37 + j * 7919, %5) + 1, 250)); j = j + 1;\n"
           "  end\n"
           "  %6"
           "  j = 1;\n"
           "  while (j <= k) do begin\n"
           "    pro = mod(i * 37 + j * 7919, %5) + 1; qtd = 1 + mod(i + j, 3); preco = 1.99 + mod(pro, 250);\n"
           "    %7"
           "    j = j + 1;\n"
           "  end\n"
           "  %8"
           "  parcelas = iif(credito = 1, 3, 1); p = 1;\n"
           "  while (p <= parcelas) do begin\n"
           "    parcela = iif(p < parcelas, cast(total / parcelas as numeric(18,2)), "
           "total - (parcelas - 1) * cast(total / parcelas as numeric(18,2)));\n"
           "    vencto = iif(credito = 1, dateadd(day, 30 * p, dia), dia);\n"
           "    pago = iif(credito = 0 or vencto < current_date, 1, 0);\n"
           "    %9"
           "    %10"
           "    p = p + 1;\n"
           "  end\n"
           "  i = i + 1;\n"
           "end\n"
           "end"_s.arg(number(Sales), first.toString(Qt::ISODate), number(Customers - 2), number(Terminals),
                      number(Products), header, item, payment)
               .arg(instalment, receivable);
}

// What the program's start would still do to the database: the scripts it
// has not taken, or a versioned step.
QString schemaOwed(FirebirdConnection& db) {
    // An empty result means nothing is owed, and both callers test for just that.
    QStringList owed;
    for (const QString& path : pendingSchemaScripts(db)) owed << schemaScriptName(path);
    if (schemaVersion(db) != CurrentSchemaVersion) owed << u"the versioned upgrade"_s;
    return owed.join(u", "_s);
}

}  // namespace

// Only the presence of juxdados.fdb decides whether to build; its schema is checked later, by
// startOnYearOfAShop. A folder without that file is cleared by makeYearOfAShop before the database
// is made.
QString yearOfAShopFolder() {
    const QString named = qEnvironmentVariable("RERODADU_YEAR");
    // A variable set to an empty text counts as not set.
    const QString folder = named.isEmpty() ? QDir::temp().filePath(u"rerodadu-year-of-a-shop"_s) : named;
    if (!QFile::exists(folder + u"/juxdados.fdb"_s)) makeYearOfAShop(folder, [](const QString& line) {
            std::fprintf(stderr, "%s\n", qPrintable(line));
        });
    return folder;
}

FirebirdConnection& startOnYearOfAShop() {
    const QString folder = yearOfAShopFolder();
    QStringList before;
    {
        // A connection of its own, gone at the end of this block, looks at the database before the
        // data module starts on it.
        FirebirdConnection db(folder + u"/juxdados.fdb"_s);
        db.open();
        // Asked before the start, since afterwards the start could already have supplied what was
        // lacking.
        if (const QString owed = schemaOwed(db); !owed.isEmpty())
            throw std::runtime_error(("the year's database in " + folder + " is not the program's: it lacks " + owed +
                                      "; make it anew with year_of_a_shop")
                                         .toStdString());
        before = schemaSnapshot(db);
    }
    startDataModuleOnce(folder);
    gTerminal = 1;
    // The connection belongs to the data module; the caller only borrows it.
    FirebirdConnection& db = *dmvend->juxdados;
    // Catches a change that schemaOwed does not foresee, by comparing the whole snapshot from
    // before the start with one from after it.
    if (schemaSnapshot(db) != before)
        throw std::runtime_error(("the program's start changed the schema of the year's database in " + folder +
                                  "; make it anew with year_of_a_shop")
                                     .toStdString());
    return db;
}

void makeYearOfAShop(const QString& folder, const std::function<void(const QString&)>& say) {
    // The clock starts with the first message, so that one reads 0 s and the later ones count from
    // it. An empty `say`, the default, keeps the making silent.
    auto tell = [&say, clock = QElapsedTimer()](const QString& what) mutable {
        if (!clock.isValid()) clock.start();
        if (say) say(u"%1 (%2 s)"_s.arg(what).arg(clock.elapsed() / 1000));
    };
    // Removes everything in the folder, not just the database and its ini.
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder)) throw std::runtime_error("the folder cannot be made");
    const QString database = QDir(folder).absoluteFilePath(u"juxdados.fdb"_s);
    // Taken once, so the shifts and the copied sales count from the same first day even if
    // midnight passes during the making.
    const QDate made = shopToday();
    createSchemaDatabase(database, u"SYSDBA"_s, {});
    // The database and the ini are both in place before the data module is started on the folder.
    writeIni(folder, QDir(folder).absolutePath() + u"/juxdados.fdb"_s);
    tell(u"database made"_s);

    startDataModuleOnce(folder);
    FirebirdConnection& db = *dmvend->juxdados;
    gTerminal = 1;
    registerTheShop(db, firstDay(made));
    tell(u"registers and shifts"_s);
    // The cash sale is closed first and so gets the lower number. The stock step below relies on
    // this when it takes the numbers above the account sale's as the copies.
    const ClosedSale cashSale = closeTemplateSale(db, WalkInCustomer, 1);
    const ClosedSale creditSale = closeTemplateSale(db, BusyCustomer, 2);
    // growSales asks for p from 1 to 3 on account and p = 1 in cash. With fewer keys nth() would
    // repeat the last one or match nothing, and the year would be wrong without an error.
    if (creditSale.receivables.size() != 3 || cashSale.receivables.size() != 1)
        throw std::runtime_error("the first sales did not write the receivables of a cash sale and of three instalments");

    // Built once, as it reads the columns of five tables; only the range changes from block to
    // block.
    const QString block = growSales(db, cashSale, creditSale, firstDay(made));
    for (int from = 0; from < Sales; from += SalesPerBlock) {
        // Ranges are half open, so the end of one is the start of the next and no sale is copied
        // twice or missed.
        const int to = std::min(Sales, from + SalesPerBlock);
        TransactionGuard transaction(db);
        // replace() changes the string it is called on, so each round works on a copy and the
        // markers remain for the next.
        db.executeDirect(QString(block).replace(u"{de}"_s, number(from)).replace(u"{ate}"_s, number(to)));
        transaction.commit();
        tell(u"sales up to %1"_s.arg(to));
    }
    // The templates were sales of today; the year's rows are the copies.
    db.executeDirect(
        u"execute block as declare i integer = 1; begin while (i <= %1) do begin "
        "insert into pagar (emp_codigo, ctp_lcto, for_codigo, ctp_nota, ctp_debito, ctp_credito, ctp_data, "
        "ctp_vencto, ctp_dtpg) values (1, gen_id(paglcto, 1), 1 + mod(:i, %2), :i, 100 + mod(:i, 900), "
        "iif(mod(:i, 4) = 0, 0, 100 + mod(:i, 900)), dateadd(day, mod(:i, 365) - 365, current_date), "
        "dateadd(day, mod(:i, 365) - 335, current_date), iif(mod(:i, 4) = 0, null, "
        "dateadd(day, mod(:i, 365) - 335, current_date))); i = i + 1; end end"_s.arg(Payables)
            .arg(Suppliers));
    tell(u"payables"_s);
    // The copies drew their numbers from the generator after the templates, so a number above the
    // account sale's marks a copy, and the templates' own items are not counted here. Products
    // that no copy sold keep their stock.
    db.executeDirect(
        u"merge into produtos p using (select pro_codigo, sum(ite_quantidade) as vendido from itensorca "
        "where orc_numero > %1 group by pro_codigo) s on p.pro_codigo = s.pro_codigo "
        "when matched then update set p.qtdatual = p.qtdatual - s.vendido"_s.arg(creditSale.number));
    tell(u"stock"_s);
    // Runs once for each customer with receivables, after the last of them is written. The
    // condition passes over rows whose customer is null or zero.
    db.executeDirect(u"execute block as declare c integer; begin "
                     "for select distinct cli_codigo from receber where cli_codigo > 0 into :c do "
                     "execute procedure prc_gravarec(:c, null, 0, 1, 0, 0, 0); end"_s);
    tell(u"customer balances"_s);
    // The same test startOnYearOfAShop makes, so a database it would refuse already fails here, at
    // the end of the making.
    if (const QString owed = schemaOwed(db); !owed.isEmpty())
        throw std::runtime_error(("the database made lacks " + owed).toStdString());
}
