/*
 * Works out the instalments of a sale and keeps them in the pagamento table. CalculaParcelas
 * builds the plan in memory from the payment terms, and GravaParcelas stores such a plan under
 * company, document and order. DistribuiParcelas later spreads a new total over the stored rows
 * without touching their dates, and SomaParcelas gives the stored sum for comparison. Both writers
 * commit once, after their last row.
 */
#include "nfe/screens/parcelas.h"

#include "sales/counter/instalmentschedule.h"

#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A customer due date counts as given only when it is later than this day; an empty QDate sorts
// before it.
const QDate FixoDesde(2000, 1, 1);

// Cuts the day to the length of the month: day 31 in April gives the 30th.
QDate diaNoMes(int ano, int mes, int dia) {
    const QDate primeiro(ano, mes, 1);
    return QDate(ano, mes, std::min(dia, primeiro.daysInMonth()));
}

}  // namespace

// Same day of the next month, cut to that month's length: 31 March gives 30 April. February is the
// exception, where the excess runs into March: 31 January 2023 gives 31 - 28 = 3 March.
QDate ProximoVencimentoMensal(QDate atual) {
    const QDate proximoMes = QDate(atual.year(), atual.month(), 1).addMonths(1);
    const int dia = atual.day();
    if (proximoMes.month() == 2 && dia > proximoMes.daysInMonth()) {
        const int bissexto = proximoMes.year() % 4 == 0 ? 29 : 28;
        return QDate(proximoMes.year(), 3, dia - bissexto);
    }
    return diaNoMes(proximoMes.year(), proximoMes.month(), dia);
}

// Keeps a due date that lies in a later month. One in the current month or already past moves to
// the month after today, on the same day: with today 10 May, 20 May becomes 20 June and 31 January
// becomes 30 June.
QDate VencimentoCliente(QDate vencimento, QDate hoje) {
    const bool mesCorrente = vencimento.year() == hoje.year() && vencimento.month() == hoje.month();
    if (!mesCorrente && vencimento >= hoje) return vencimento;
    const QDate seguinte = QDate(hoje.year(), hoje.month(), 1).addMonths(1);
    return diaNoMes(seguinte.year(), seguinte.month(), vencimento.day());
}

std::vector<Parcela> CalculaParcelas(const CondicaoParcelas& c) {
    QDate data = c.saida.addDays(c.carencia);
    // The customer's own date replaces departure plus grace days, except for a credit form.
    if (c.vencimentoCliente > FixoDesde && !c.formaCredito) data = c.vencimentoCliente;
    // The financed value in whole cents, the last instalment taking the remainder.
    const std::vector<Currency> valores = c.valorParcela == Currency()
                                              ? splitInstalments(c.vfinan, c.parcelas)
                                              : std::vector<Currency>(size_t(std::max(c.parcelas, 0)), c.valorParcela);

    std::vector<Parcela> parcelas;
    int ordem = 1;
    // The down payment takes order 1 and falls due today, so the financed instalments then start
    // at order 2.
    if (c.vproprio > Currency()) parcelas.push_back({ordem++, c.hoje, c.vproprio});
    const bool mensal = c.difdia == 30 || c.difdia == 0;
    for (const Currency& valor : valores) {
        parcelas.push_back({ordem++, data, valor});
        // Each date is worked out from the one before, so a shortened day carries on: 31 March, 30
        // April, 30 May.
        data = mensal ? ProximoVencimentoMensal(data) : data.addDays(c.intervalo);
    }
    return parcelas;
}

// Saving again overwrites rows with the same order; stored rows whose order is not in the list are
// left as they are.
void GravaParcelas(Connection& db, int empresa, int orcamento, const std::vector<Parcela>& parcelas,
                   const QString& origem, int forma) {
    TransactionGuard transacao(db);
    for (const Parcela& p : parcelas)
        db.execute(
            u"update or insert into pagamento (emp_numero, orc_numero, pag_ordem, pag_vencimento, pag_valor, "
            "pag_origem, fpg_codigo) values (:emp, :orc, :ordem, :venc, :valor, :origem, :forma) "
            "matching (emp_numero, orc_numero, pag_ordem)"_s,
            {{u"emp"_s, empresa},
             {u"orc"_s, orcamento},
             {u"ordem"_s, p.ordem},
             {u"venc"_s, p.vencimento},
             {u"valor"_s, currencyValue(p.valor)},
             {u"origem"_s, origem.left(20)},
             {u"forma"_s, forma}});
    transacao.commit();
}

bool DistribuiParcelas(Connection& db, int empresa, int orcamento, Currency total, Currency entrada) {
    const Params chave{{u"emp"_s, empresa}, {u"orc"_s, orcamento}};
    const ResultSet linhas = db.query(
        u"select pag_ordem, pag_valor from pagamento where emp_numero = :emp and orc_numero = :orc "
        "order by pag_ordem"_s,
        chave);
    // False tells the caller that the document has no instalments and nothing was written.
    if (linhas.rows.isEmpty()) return false;
    QList<int> ordens;
    for (const QVariantList& linha : linhas.rows) ordens << linha[0].toInt();
    // The first row counts as the down payment only if its value equals entrada exactly and other
    // rows remain to take the rest. With total 500, entrada 200 and rows 200, 100, 100, the first
    // stays and the others become 150 each.
    const bool comEntrada =
        entrada > Currency() && ordens.size() > 1 && valueconversion::toCurrency(linhas.rows.first()[1]) == entrada;
    if (comEntrada) ordens.removeFirst();
    const std::vector<Currency> valores = splitInstalments(comEntrada ? total - entrada : total, int(ordens.size()));
    TransactionGuard transacao(db);
    for (qsizetype i = 0; i < ordens.size(); ++i) {
        Params valor = chave;
        valor.insert(u"ordem"_s, ordens[i]);
        valor.insert(u"valor"_s, currencyValue(valores[size_t(i)]));
        db.execute(
            u"update pagamento set pag_valor = :valor where emp_numero = :emp and orc_numero = :orc and "
            "pag_ordem = :ordem"_s,
            valor);
    }
    transacao.commit();
    return true;
}

Currency SomaParcelas(Connection& db, int empresa, int orcamento) {
    const QVariant soma =
        db.value(u"select sum(pag_valor) from pagamento where emp_numero = :emp and orc_numero = :orc"_s,
                 {{u"emp"_s, empresa}, {u"orc"_s, orcamento}});
    // In SQL the sum over no rows is null, which is answered as zero.
    return soma.isNull() ? Currency() : valueconversion::toCurrency(soma);
}
