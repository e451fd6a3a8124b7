/*
 * Issues boletos for the marked rows of a work list, in one transaction. A first pass builds the
 * boletos in memory, one per row or, when summing, one per customer, and notes which receivable
 * belongs to which boleto. Then a block of numbers is taken, the boletos are inserted, and the
 * receivables are moved from their earlier boletos to the new ones. An exception on the way leaves
 * before the commit, so no boleto or receivable is changed. The run mark stored in the boletos
 * lets the emission read them back together.
 */
#include "boleto/screens/boletoissue.h"

#include "boleto/screens/boletonumbering.h"
#include "boleto/screens/boletodelivery.h"
#include "boleto/screens/storedboleto.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

struct Receivable {
    bool found = false;
    QString documento;  // CTR_BANCO, else HIS_CODIGO
    // A sales document's: CTR_TITULAR, else CTR_BANCO, else the order (or its
    // note) and the instalment, "123/01", which the customer finds on his order.
    QString deVenda;
};

Receivable readReceivable(Connection& db, const WorkListRow& row) {
    const ResultSet result =
        db.query(u"select ctr_banco, his_codigo, ctr_titular, ctr_ordem from receber where emp_codigo = :emp and "
                 "ctr_lcto = :lcto"_s,
                 {{u"emp"_s, row.EMP_CODIGO}, {u"lcto"_s, row.CTR_LCTO}});
    // A missing receivable comes back with `found` false, which keeps it out of the marks in
    // issueBoletos.
    if (result.rows.isEmpty()) return {};
    const QVariantList& r = result.rows.front();
    const QString banco = r[0].toString().trimmed();
    const QString titular = r[2].toString().trimmed();
    // The instalment is padded to two digits: order 57 gives "57/03" for instalment 3 and "57/12"
    // for instalment 12.
    const QString instalment = u"%1/%2"_s.arg(r[1].toInt()).arg(r[3].toInt(), 2, 10, QLatin1Char('0'));
    return {true, banco.isEmpty() ? r[1].toString() : banco,
            !titular.isEmpty() ? titular : !banco.isEmpty() ? banco : instalment};
}

// The receivable's earlier boleto, sent or not, is replaced by the new one:
// one live boleto per receivable. One sent since the list was read (by
// another terminal) is replaced only from a list that showed it sent: the
// bank would otherwise register the receivable twice unawares.
void replaceEarlierBoleto(Connection& db, const WorkListRow& row) {
    const Params key{{u"emp"_s, row.EMP_CODIGO}, {u"lcto"_s, row.CTR_LCTO}};
    if (!row.listedSent &&
        db.value(u"select count(*) from receber r join boleto b on b.id_boleto = r.ctr_idboleto "
                 "where r.emp_codigo = :emp and r.ctr_lcto = :lcto and b.bol_status = 'E' "
                 "and b.bol_envio is not null"_s,
                 key)
                .toInt() > 0)
        throw DatabaseError(u"A conta %1 de %2 foi emitida e enviada em outro terminal depois que a lista foi "
                            "lida."_s.arg(row.CTR_LCTO).arg(row.CLI_NOME.trimmed()),
                            0, 0, DatabaseError::Reason::RowChanged);
    Params replace = key;
    replace.insert(u"replaced"_s, ReplacedBoleto);
    // The status condition leaves a boleto that is already cancelled or replaced as it is.
    db.execute(
        u"update boleto set bol_status = :replaced where bol_status = 'E' and id_boleto = "
        "(select ctr_idboleto from receber where emp_codigo = :emp and ctr_lcto = :lcto)"_s,
        replace);
}

void markReceivable(Connection& db, const WorkListRow& row, const IssueOptions& options, const IssuedBoleto& boleto) {
    // Setting ctr_enviar to 'F' takes off the mark that selects a row for issue. When summing,
    // several receivables get the same boleto id and nosso número.
    db.execute(
        u"update receber set ctr_envio = :hoje, ctr_enviar = 'F', ctr_nossonum = :seq, ctr_idboleto = :id "
        "where emp_codigo = :emp and ctr_lcto = :lcto"_s,
        {{u"hoje"_s, QDateTime(options.today, QTime(0, 0))},
         {u"seq"_s, nossoNumeroDoBoleto(options.conf.BANCO, boleto.BOL_BOLETO)},
         {u"id"_s, boleto.ID_BOLETO},
         {u"emp"_s, row.EMP_CODIGO},
         {u"lcto"_s, row.CTR_LCTO}});
}

// The row of a boleto of the run: its receivable's, with the run's marks.
StoredBoleto runBoleto(const IssuedBoleto& b, const IssueOptions& options) {
    StoredBoleto row;
    row.ID_BOLETO = b.ID_BOLETO;
    row.BOL_BOLETO = b.BOL_BOLETO;
    row.BOL_CODIGO = b.BOL_CODIGO;
    row.BOL_VALOR = b.BOL_VALOR;
    row.BOL_DESCONTO = b.BOL_DESCONTO;
    row.BO_DATA = options.today;
    row.BOL_VENCTO = b.BOL_VENCTO;
    row.EMP_CODIGO = b.EMP_CODIGO;
    row.CTR_LCTO = b.CTR_LCTO;
    row.CID_NOME = b.CID_NOME;
    row.CID_NOMECOB = b.CID_NOMECOB;
    row.BOL_INICIO = options.runMark;
    row.BOL_INS1 = options.mensagem1;
    row.BOL_INS2 = options.mensagem2;
    // Kept with two decimals, halves rounded up: a rate of 0.035 is stored as 0.04.
    row.BOL_MORADIA = options.jurosAoDia.rounded(2, Rounding::HalfUp);
    row.BOL_BANCO = options.conf.BANCO;
    row.BOL_CARTEIRA = options.conf.CARTEIRA;
    row.BOL_NDOC = b.BOL_NDOC;
    return row;
}

}  // namespace

QList<IssuedBoleto> issueBoletos(Connection& db, const QList<WorkListRow>& rows, const IssueOptions& options) {
    TransactionGuard transaction(db);
    QList<IssuedBoleto> boletos;
    QHash<int, qsizetype> boletoOfCustomer;  // summing mode
    struct Mark {
        const WorkListRow* row;
        qsizetype boleto;
    };
    QList<Mark> marks;
    for (const WorkListRow& row : rows) {
        if (row.CTR_ENVIAR != u"T"_s) continue;
        const Receivable receivable = readReceivable(db, row);
        // Later rows of a customer add to the boleto made from his first row, which keeps that
        // row's company, entry and city: 100.00 and 50.00 owed give one boleto of 150.00.
        if (options.somar && boletoOfCustomer.contains(row.CLI_CODIGO)) {
            IssuedBoleto& b = boletos[boletoOfCustomer.value(row.CLI_CODIGO)];
            b.BOL_VALOR += row.owed();
            b.BOL_DESCONTO += row.CTR_DESCONTO;
        } else {
            IssuedBoleto b;
            b.ID_BOLETO = db.nextGeneratorValue(u"GEN_ID_BOLETO"_s);
            b.BOL_CODIGO = row.CLI_CODIGO;
            b.BOL_VALOR = row.owed();
            b.BOL_DESCONTO = row.CTR_DESCONTO;
            // A summed boleto can cover entries with different due dates, so it takes the one date
            // given in the options.
            b.BOL_VENCTO = options.somar ? options.vencimento : row.CTR_VENCTO;
            b.EMP_CODIGO = row.EMP_CODIGO;
            b.CTR_LCTO = row.CTR_LCTO;
            b.CID_NOME = row.CID_NOME;
            b.CID_NOMECOB = row.CID_NOMECOB;
            // With both options set the sales reference wins, because it is written last.
            if (options.somar) b.BOL_NDOC = receivable.documento;
            if (options.vendas) b.BOL_NDOC = receivable.deVenda;
            if (options.somar) boletoOfCustomer.insert(row.CLI_CODIGO, boletos.size());
            boletos.append(b);
        }
        // A mark keeps an index because appending to `boletos` can move its elements; the pointer
        // goes into `rows`, which does not change here. Without summing, the row's boleto is the
        // one just appended.
        if (receivable.found)
            marks.append({&row, options.somar ? boletoOfCustomer.value(row.CLI_CODIGO) : boletos.size() - 1});
    }
    if (!boletos.isEmpty()) {
        // Numbers are taken once the count is known, as one consecutive block: three boletos
        // starting at 500 get 500, 501 and 502. A run without boletos takes none.
        const int first = takeNossoNumeros(db, options.conf, int(boletos.size()));
        for (qsizetype i = 0; i < boletos.size(); ++i) boletos[i].BOL_BOLETO = first + int(i);
    }
    for (const IssuedBoleto& b : boletos) insertBoleto(db, runBoleto(b, options));
    // The receivable holds the nosso número of the boleto that now stands for it.
    for (const Mark& mark : marks) {
        // The earlier boleto is found through the receivable's ctr_idboleto, which markReceivable
        // overwrites. In the other order the lookup would find the new boleto and mark that one
        // replaced.
        replaceEarlierBoleto(db, *mark.row);
        markReceivable(db, *mark.row, options, boletos[mark.boleto]);
    }
    transaction.commit();
    return boletos;
}
