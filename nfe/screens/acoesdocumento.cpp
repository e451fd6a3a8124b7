/*
 * Deletes, copies, cancels and renumbers rows of orcamento and takes single items out of a sale,
 * keeping the dependent items, batches, payments, instalments and receivables in step.
 * ExcluiDocumento, DuplicaDocumento, AlternaCancelamento and DevolveItem open their own
 * transaction and leave without a commit when the document is missing; PassaVendaParaCopia and
 * RateiaDevolucao open none and need the caller's. Both kinds of copy go through copiaDocumento,
 * which differs only by the replaced columns it is handed. DevolveItem deletes the item and then
 * calls RateiaDevolucao, which lowers the open amounts through abate and the plain arithmetic of
 * AbateDosAbertos.
 */
#include "nfe/screens/acoesdocumento.h"

#include "app/receivedmoney.h"
#include "nfe/screens/documentrow.h"
#include "nfe/screens/rateio.h"
#include "nfe/screens/reabrepedido.h"
#include "nfe/screens/salvanota.h"
#include "nfe/screens/vendafaturada.h"
#include "platform/db/connection.h"
#include "sales/counter/instalmentschedule.h"

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString DocumentoSql = u"select * from orcamento where emp_codigo = :emp and orc_numero = :orc"_s;

// The names emp and orc must match the placeholders of the statements they are bound to. A caller
// that needs more parameters copies the result and inserts into the copy.
Params chaveDoDocumento(int empresa, int orcamento) { return {{u"emp"_s, empresa}, {u"orc"_s, orcamento}}; }

// Inserts row `linha` of `origem` into `tabela`, with the columns of
// `trocas` replaced.
void copiaLinha(Connection& db, const QString& tabela, const ResultSet& origem, int linha, const Params& trocas) {
    // The three lists grow together, one entry per column of the result set, so a column added to
    // the table is copied without a change here.
    QStringList colunas, marcadores;
    Params valores;
    for (int i = 0; i < origem.columns.size(); ++i) {
        // The keys of trocas are written in capitals, so the name is brought to the same form
        // before the lookup.
        const QString nome = origem.columns.at(i).name.toUpper();
        // Column and table names enter the statement as text, since a placeholder can only stand
        // for a value. That is why they pass through requireIdentifier while the data is bound.
        requireIdentifier(nome);
        const QString marcador = u"c"_s + QString::number(i);
        colunas << nome;
        marcadores << u":"_s + marcador;
        // The presence of the key decides, not its value: a replacement holding a null QVariant
        // still wins, which is how a copy gets its columns emptied.
        valores.insert(marcador, trocas.contains(nome) ? trocas.value(nome) : origem.rows.at(linha).at(i));
    }
    requireIdentifier(tabela);
    db.execute(u"insert into %1 (%2) values (%3)"_s.arg(tabela, colunas.join(u", "_s), marcadores.join(u", "_s)),
               valores);
}

// The item's columns replaced by its parallel product, when it has one.
Params produtoParalelo(Connection& db, const DocumentRow& item) {
    // The link is read backwards: the parallel product is the row of produtos whose pro_prodref
    // holds the item's code.
    const DocumentRow paralelo = DocumentRow::first(db, u"select * from produtos where pro_prodref = :pro"_s,
                                                    {{u"pro"_s, item.value(u"PRO_CODIGO"_s)}});
    // With no replacements copiaLinha copies the item as it stands, under the new document number.
    if (!paralelo.found()) return {};
    const Currency preco = paralelo.money(u"PRECO"_s);
    const Currency quantidade = item.money(u"ITE_QUANTIDADE"_s);
    const Currency altura = item.money(u"ITE_ALTURA"_s);
    const Currency acrescimo = item.money(u"ITE_VACRESCIMO"_s);
    QString descricao = paralelo.trimmed(u"DESCRICAO"_s);
    if (acrescimo > Currency()) descricao += u" AP"_s;
    // With price 10.00, quantity 3, height 2 and surcharge 1.50, the unit price is 2 x 10.00 +
    // 1.50 = 21.50, the cost 2 x 10.00 x 3 = 60.00 and the total 21.50 x 3 = 64.50. Without a
    // height the unit price is 11.50, the cost 30.00 and the total 34.50.
    Currency unitario = preco;
    Currency custo = quantidade * preco;
    if (altura > Currency()) {
        unitario = altura * preco;
        custo = altura * preco * quantidade;
    }
    // The surcharge is added once per unit, after the height is applied, and stays out of the cost
    // worked out above.
    unitario += acrescimo;
    return {{u"PRO_CODIGO"_s, paralelo.value(u"PRO_CODIGO"_s)},
            {u"PRO_DESCRICAO"_s, descricao},
            {u"ITE_TOTCUSTO"_s, currencyValue(custo)},
            {u"ITE_UNITARIO"_s, currencyValue(unitario)},
            {u"ITE_TOTAL"_s, currencyValue(unitario * quantidade)}};
}

}  // namespace

// Refusal comes first, then the stock, the dependent rows and the header last. An exception at one
// of these steps leaves before the commit, so the database steps already taken are undone with it.
bool ExcluiDocumento(Connection& db, int empresa, int orcamento, const ExclusaoDocumento& opcoes) {
    const Params chave = chaveDoDocumento(empresa, orcamento);
    TransactionGuard transacao(db);
    const DocumentRow doc = DocumentRow::first(db, DocumentoSql, chave);
    if (!doc.found()) return false;
    // Before the stock moves: money received refuses the whole deletion,
    // the sale's own payments too, since a deleted sale never comes back.
    refuseReceivedOnDocument(db, empresa, orcamento, ReceivedScope::AnyPayment);
    // The decision rests on doc as read before the header changes: it needs an order number, the
    // consent of DevolveEstoque and a callback to do the work.
    if (doc.integer(u"ORC_PEDIDO"_s) > 0 && DevolveEstoque(doc, opcoes.programaMoveEstoque) && opcoes.estornaEstoque)
        opcoes.estornaEstoque();
    // When the header is kept, its items are kept with it, so the cancelled document can still be
    // read whole.
    if (opcoes.excluirTudo) db.execute(u"delete from itensorca where emp_codigo = :emp and orc_numero = :orc"_s, chave);
    db.execute(u"delete from itenslote where emp_codigo = :emp and orc_numero = :orc"_s, chave);
    deleteDocumentReceivables(db, empresa, orcamento);
    // Nothing was received on it: its payment lines and instalments go too,
    // kept or not, so that no list shows them as owed.
    db.execute(u"delete from orcapg where emp_codigo = :emp and orc_numero = :orc"_s, chave);
    db.execute(u"delete from pagamento where emp_numero = :emp and orc_numero = :orc"_s, chave);
    // The false is what AlternaCancelamento passes when it marks a note cancelled: the counter
    // sales this note invoiced are released.
    NotaNosRecebiveisDasVendas(db, empresa, orcamento, false);
    if (opcoes.excluirTudo) {
        db.execute(u"delete from orcamento where emp_codigo = :emp and orc_numero = :orc"_s, chave);
    } else {
        Params valores = chave;
        // A valid date with an empty QTime gives midnight, so the column holds the day without an
        // hour.
        valores.insert(u"hoje"_s, QDateTime(opcoes.hoje, QTime()));
        // Clearing orc_pedido also guards the stock: a second deletion of the same document finds
        // no order number and gives nothing back again, and PodeDevolverItem no longer allows
        // items to be returned from it.
        db.execute(
            u"update orcamento set orc_datacancel = :hoje, orc_pedido = null "
            "where emp_codigo = :emp and orc_numero = :orc"_s,
            valores);
    }
    transacao.commit();
    return true;
}

namespace {

// A copy of the document's header, with `trocas`, and of its items under the
// next number of ORCAMENTO_ID (also the company's EMP_ORCAMENTO), inside the
// caller's transaction; 0 when the document is not there.
int copiaDocumento(Connection& db, int empresa, int orcamento, Params trocas, bool paralelo) {
    const Params chave = chaveDoDocumento(empresa, orcamento);
    // The header is read as a ResultSet because copiaLinha needs the column names as well as the
    // values.
    const ResultSet cabecalho = db.query(DocumentoSql, chave);
    if (cabecalho.rows.isEmpty()) return 0;
    const ResultSet itens =
        db.query(u"select * from itensorca where emp_codigo = :emp and orc_numero = :orc order by ite_item"_s, chave);
    // The number is drawn only once the document is known to exist. A Firebird generator stands
    // outside the transaction, so a number drawn for a copy that then fails is skipped, not given
    // out again.
    const int novo = int(db.nextGeneratorValue(u"ORCAMENTO_ID"_s));
    db.execute(u"update empresa set emp_orcamento = :novo where emp_empresa = :emp"_s,
               {{u"novo"_s, novo}, {u"emp"_s, empresa}});
    // trocas is a parameter taken by value, so adding the number here does not reach the caller's
    // set.
    trocas.insert(u"ORC_NUMERO"_s, novo);
    copiaLinha(db, u"ORCAMENTO"_s, cabecalho, 0, trocas);
    for (int i = 0; i < itens.rows.size(); ++i) {
        // Only the columns named in the replacements change; ite_item is not among them, so the
        // lines of the copy keep the item numbers of the original.
        Params item = paralelo ? produtoParalelo(db, DocumentRow(itens, i)) : Params{};
        item.insert(u"ORC_NUMERO"_s, novo);
        copiaLinha(db, u"ITENSORCA"_s, itens, i, item);
    }
    // A copy of a note of counter sales holds the same sales: it is numbered
    // only while no other note invoices them.
    Params vendas = chave;
    vendas.insert(u"novo"_s, novo);
    // A document with no rows in notacupom under its number adds none, so the statement needs no
    // test beforehand.
    db.execute(
        u"insert into notacupom (emp_codigo, orc_numero, not_empresa, not_orcamento) select emp_codigo, orc_numero, "
        "not_empresa, :novo from notacupom where not_empresa = :emp and not_orcamento = :orc"_s,
        vendas);
    return novo;
}

// A copy's own dates: it is emitted now, on the state's clock, and is no
// cancelled note and no customer's comanda tab.
Params datasDaCopia(const QDateTime& agora) {
    // A null QVariant below empties the column in the copy. A column absent from this list is
    // carried over from the original, and PassaVendaParaCopia relies on that to keep the order
    // number and the stock mark.
    const QDateTime dia(agora.date(), QTime());
    return {{u"ONF_NOTA"_s, QVariant()},
            {u"ONF_SERIE"_s, QVariant()},
            {u"ORC_COMANDA"_s, QVariant()},
            {u"ORC_DATACANCEL"_s, QVariant()},
            {u"ORC_REEMISSAO"_s, QVariant()},
            {u"ONF_DTENTRSAI"_s, QVariant()},
            {u"ORC_DATA"_s, dia},
            {u"ONF_SAIDA"_s, dia},
            {u"ONF_HORASAIDA"_s, agora.time()}};
}

}  // namespace

int DuplicaDocumento(Connection& db, int empresa, int orcamento, const QDateTime& agora, bool paralelo) {
    TransactionGuard transacao(db);
    Params trocas = datasDaCopia(agora);
    // A new sale: no order, service order or stock moved yet.
    trocas.insert({{u"ORC_PEDIDO"_s, QVariant()},
                   {u"ORD_NUMERO"_s, QVariant()},
                   {u"ORC_ESTOQUE"_s, QVariant()},
                   {u"ORC_DTPEDIDO"_s, QVariant()}});
    // The dates alone would leave the copy tied to the original's order. With the four extra
    // columns emptied, a later ExcluiDocumento of the copy finds no order number and returns no
    // stock that the copy never took.
    const int novo = copiaDocumento(db, empresa, orcamento, trocas, paralelo);
    if (novo == 0) return 0;
    // Parallel products sell at their own prices: the totals come from the new items.
    if (paralelo) AtualizaTotaisNota(db, empresa, novo, false, false);
    transacao.commit();
    return novo;
}

// The copy and the moves that follow must share one transaction of the caller: stopped halfway,
// the sale would lie partly under each number.
int PassaVendaParaCopia(Connection& db, int empresa, int orcamento, const QDateTime& agora) {
    const Params chave = chaveDoDocumento(empresa, orcamento);
    // No test for a missing row is needed here, since copiaDocumento looks for the same document
    // and answers 0 before doc is used.
    const DocumentRow doc = DocumentRow::first(db, DocumentoSql, chave);
    const int novo = copiaDocumento(db, empresa, orcamento, datasDaCopia(agora), false);
    if (novo == 0) return 0;
    // The lines are stamped while they still stand under the old number; after the move below this
    // call would look for them where they no longer are.
    CarimbaLinhasNoTurno(db, empresa, orcamento,
                         {doc.value(u"ORC_CAIXA"_s), doc.value(u"CAX_TURNO"_s), doc.value(u"ORC_DATA"_s)});
    Params mover = chave;
    mover.insert(u"novo"_s, novo);
    // The rows are moved, not copied, so the original keeps no payment or receivable and the same
    // money is not counted under two documents.
    for (const QString& tabela : {u"orcapg"_s, u"receber"_s, u"recebido"_s, u"itenslote"_s})
        db.execute(u"update %1 set orc_numero = :novo where emp_codigo = :emp and orc_numero = :orc"_s.arg(tabela),
                   mover);
    // Apart from the loop because this table names its company column emp_numero.
    db.execute(u"update pagamento set orc_numero = :novo where emp_numero = :emp and orc_numero = :orc"_s, mover);
    return novo;
}

int DocumentoDaReemissao(Connection& db, int empresa, int orcamento) {
    // An empty column converts to 0, which callers read as no document.
    return db
        .value(u"select orc_reemissao from orcamento where emp_codigo = :emp and orc_numero = :orc"_s,
               chaveDoDocumento(empresa, orcamento))
        .toInt();
}

QString MensagemDaReemissao(Connection& db, int empresa, int venda) {
    // The row is found only when the note has status 'E', holds a protocol and is not cancelled.
    // The status alone would not do: a normal send is stored as 'E' even when no protocol came
    // back.
    const DocumentRow nota = DocumentRow::first(
        db,
        u"select o.onf_nota from orcamento o join nfe n on n.emp_codigo = o.emp_codigo and "
        "n.orc_numero = o.orc_numero where o.emp_codigo = :emp and o.orc_numero = :orc and n.nfe_status = 'E' "
        "and n.nfe_protocolo is not null and o.orc_datacancel is null"_s,
        chaveDoDocumento(empresa, venda));
    if (nota.found())
        return u"A venda desta nota passou para o documento %1 ao cancelá-la, e a nota %2 desse documento já foi "
               "autorizada: não há nota a emitir de novo."_s.arg(venda).arg(nota.integer(u"ONF_NOTA"_s));
    return u"A venda desta nota passou para o documento %1 ao cancelá-la: traga-o com \"Procurar\" na tela de "
           "Notas Fiscais para emitir a nota de novo."_s.arg(venda);
}

bool AlternaCancelamento(Connection& db, int empresa, int orcamento, QDate hoje) {
    const Params chave = chaveDoDocumento(empresa, orcamento);
    TransactionGuard transacao(db);
    const DocumentRow doc = DocumentRow::first(db, DocumentoSql, chave);
    if (!doc.found()) return false;
    const QDate cancelada = doc.date(u"ORC_DATACANCEL"_s);
    // An empty date or one such as 30/12/1899 counts as not cancelled, so the mark goes on;
    // 10/05/2023 counts as cancelled, so the date is cleared.
    const bool marcar = !cancelada.isValid() || cancelada < QDate(2000, 1, 1);
    Params valores = chave;
    valores.insert(u"data"_s, marcar ? QVariant(QDateTime(hoje, QTime())) : QVariant());
    db.execute(u"update orcamento set orc_datacancel = :data where emp_codigo = :emp and orc_numero = :orc"_s, valores);
    // Marked cancelled, a note frees the counter sales it invoiced; unmarked, it holds them again.
    NotaNosRecebiveisDasVendas(db, empresa, orcamento, !marcar);
    transacao.commit();
    return true;
}

// The count of updated rows tells whether the document exists. The number is stored as given;
// whether another document already holds it is answered by DocumentoComANota.
bool GravaNumeroNota(Connection& db, int empresa, int orcamento, int nota) {
    Params valores = chaveDoDocumento(empresa, orcamento);
    valores.insert(u"nota"_s, nota);
    return db.execute(u"update orcamento set onf_nota = :nota where emp_codigo = :emp and orc_numero = :orc"_s,
                      valores) > 0;
}

int DocumentoComANota(Connection& db, int empresa, int orcamento, int nota) {
    // Zero stands for no number, so documents not yet numbered do not clash with each other.
    if (nota <= 0) return 0;
    Params valores = chaveDoDocumento(empresa, orcamento);
    valores.insert(u"nota"_s, nota);
    // Row d is the document asked about and supplies the series; row o is the other holder. Series
    // are compared trimmed, with null as empty, so null matches blanks and '1 ' matches '1'.
    return db.value(u"select first 1 o.orc_numero from orcamento o join orcamento d on d.emp_codigo = o.emp_codigo "
                    "and d.orc_numero = :orc and coalesce(trim(d.onf_serie), '') = coalesce(trim(o.onf_serie), '') "
                    "where o.emp_codigo = :emp and o.onf_nota = :nota and o.orc_numero <> :orc"_s,
                    valores)
        .toInt();
}

DevolucaoItem PodeDevolverItem(Connection& db, int empresa, int orcamento) {
    const DocumentRow doc = DocumentRow::first(db, DocumentoSql, chaveDoDocumento(empresa, orcamento));
    if (!doc.found()) return DevolucaoItem::NaoPermitida;
    const bool fiscal = doc.integer(u"ONF_NOTA"_s) != 0 || doc.integer(u"ONF_CUPOM"_s) != 0;
    // A document with an invoice or coupon number answers DocumentoFiscal even if it is cancelled
    // as well, since that reason is looked at before the general refusal.
    if (doc.trimmed(u"ORC_TIPO"_s) != u"A"_s && doc.integer(u"ORC_PEDIDO"_s) > 0 && !fiscal &&
        doc.value(u"ORC_DATACANCEL"_s).isNull())
        return DevolucaoItem::Permitida;
    return fiscal ? DevolucaoItem::DocumentoFiscal : DevolucaoItem::NaoPermitida;
}

// Whether the sale allows a return is not asked here; PodeDevolverItem is the caller's question to
// put first.
Currency DevolveItem(Connection& db, int empresa, int orcamento, int produto, int item, bool programaMoveEstoque) {
    Params chave = chaveDoDocumento(empresa, orcamento);
    TransactionGuard transacao(db);
    const DocumentRow doc = DocumentRow::first(db, DocumentoSql, chave);
    chave.insert(u"pro"_s, produto);
    chave.insert(u"item"_s, item);
    // One condition serves the read and the delete, so the row removed is the row whose quantity
    // and total were read.
    const QString condicao =
        u"where emp_codigo = :emp and orc_numero = :orc and pro_codigo = :pro and ite_item = :item"_s;
    const DocumentRow linha = DocumentRow::first(db, u"select * from itensorca "_s + condicao, chave);
    // A missing document or line answers zero, the same amount as a return that the receivables
    // took whole.
    if (!doc.found() || !linha.found()) return {};
    // The quantity is added inside the update, to what the row holds at that moment, and an empty
    // stock counts as 0.
    if (DevolveEstoque(doc, programaMoveEstoque))
        db.execute(u"update produtos set qtdatual = coalesce(qtdatual, 0) + :qtd where pro_codigo = :pro"_s,
                   {{u"qtd"_s, currencyValue(linha.money(u"ITE_QUANTIDADE"_s))}, {u"pro"_s, produto}});
    db.execute(u"delete from itensorca "_s + condicao, chave);
    // The item must be gone by now: RateiaDevolucao sums the items left to find the new total.
    const Currency restante = RateiaDevolucao(db, empresa, orcamento, linha.money(u"ITE_TOTAL"_s));
    transacao.commit();
    return restante;
}

Abatimento AbateDosAbertos(Currency valor, const QList<Currency>& saldos) {
    Abatimento a;
    // Taking 100.00 from 20.00, 50.00 and 50.00 splits into 33.33, 33.33 and 33.34. The first
    // takes 20.00 and passes on 13.33, the second takes 46.66 and the third 33.34, so nothing is
    // left over.
    const std::vector<Currency> partes = splitInstalments(valor.rounded(2), int(saldos.size()));
    Currency sobra;
    for (int i = 0; i < saldos.size(); ++i) {
        const Currency quer = partes[size_t(i)] + sobra;
        // The floor at zero keeps an entry with a negative balance from being raised; its whole
        // share passes to the next one.
        const Currency cabe = std::max(Currency(), std::min(quer, saldos[i]));
        a.cotas << cabe;
        sobra = quer - cabe;
    }
    // What a full entry could not take goes to those with room left.
    for (int i = 0; i < saldos.size() && sobra > Currency(); ++i) {
        // Needed when a late entry is the short one. For 100.00 from 50.00, 50.00 and 20.00 the
        // first pass gives 33.33, 33.33 and 20.00 with 13.34 over; the first entry has 16.67 of
        // room and ends at 46.67.
        const Currency cabe = std::min(sobra, saldos[i] - a.cotas[i]);
        if (cabe <= Currency()) continue;
        a.cotas[i] += cabe;
        sobra -= cabe;
    }
    // With no entries neither loop runs and sobra is still zero, so the whole value has to be
    // answered explicitly.
    a.restante = saldos.isEmpty() ? valor.rounded(2) : sobra;
    return a;
}

namespace {

// Takes `valor` from the rows of `sql` that `aberta` accepts (their amount
// in `coluna`); each row is written back by `baixa` with its `chaves`
// columns as parameters of the same name. Answers what no row could take.
Currency abate(Connection& db, const QString& sql, const Params& chave, const QString& coluna, const QString& baixa,
               const QStringList& chaves, Currency valor, const std::function<bool(const DocumentRow&)>& aberta = {}) {
    // Both lists are filled together and share their index. All balances are read before a row is
    // written, since the split depends on how many entries there are.
    QList<DocumentRow> linhas;
    QList<Currency> saldos;
    for (const DocumentRow& r : DocumentRow::all(db, sql, chave)) {
        if (aberta && !aberta(r)) continue;
        linhas << r;
        saldos << r.money(coluna);
    }
    const Abatimento a = AbateDosAbertos(valor, saldos);
    for (int i = 0; i < linhas.size(); ++i) {
        Params valores{{u"valor"_s, currencyValue(saldos[i] - a.cotas[i])}};
        // The column CTR_LCTO, for example, becomes the parameter :ctr_lcto, so the text of baixa
        // must use the small-letter names.
        for (const QString& c : chaves) valores.insert(c.toLower(), linhas[i].value(c));
        db.execute(baixa, valores);
    }
    return a.restante;
}

}  // namespace

Currency RateiaDevolucao(Connection& db, int empresa, int orcamento, Currency valor) {
    const Params chave = chaveDoDocumento(empresa, orcamento);
    const DocumentRow doc = DocumentRow::first(db, DocumentoSql, chave);
    const Currency itens =
        DocumentRow::first(
            db, u"select sum(ite_total) as total from itensorca where emp_codigo = :emp and orc_numero = :orc"_s, chave)
            .money(u"TOTAL"_s);
    Params total = chave;
    // The discount of the header stays whole: items left of 180.00 with a discount of 10.00 give a
    // total of 170.00.
    total.insert(u"total"_s, currencyValue(itens - doc.money(u"ORC_DESCONTO"_s)));
    db.execute(u"update orcamento set onf_total = :total where emp_codigo = :emp and orc_numero = :orc"_s, total);

    Params dosClientes = chave;
    dosClientes.insert(u"cli"_s, doc.value(u"CLI_CODIGO"_s));
    // The order by shapes the result: the odd cents of the split fall on the entry due last, and a
    // remainder is offered again from the one due first.
    const Currency restante = abate(
        db,
        // Read again under lock: an entry another terminal pays meanwhile is
        // seen as paid here, and left alone.
        u"select * from receber where emp_codigo = :emp and cli_codigo = :cli and orc_numero = :orc "
        "order by cli_codigo, ctr_vencto, coalesce(ctr_cheque, 0), ctr_lcto with lock"_s,
        dosClientes, u"CTR_DEBITO"_s,
        u"update receber set ctr_debito = :valor where emp_codigo = :emp_codigo and ctr_lcto = :ctr_lcto"_s,
        {u"EMP_CODIGO"_s, u"CTR_LCTO"_s}, valor, [](const DocumentRow& r) {
            // An entry with a credit on it, even a partial one, is not open and keeps its amount.
            return r.money(u"CTR_DEBITO"_s) > Currency() && r.money(u"CTR_CREDITO"_s).isZero();
        });
    // The payments by form and the instalments each drop by the whole value, as far as they hold it.
    abate(db, u"select * from orcapg where emp_codigo = :emp and orc_numero = :orc order by opg_ordem, fpg_codigo"_s,
          chave, u"OPG_REAL"_s,
          u"update orcapg set opg_real = :valor where emp_codigo = :emp_codigo and orc_numero = :orc_numero and "
          "fpg_codigo = :fpg_codigo and opg_ordem = :opg_ordem"_s,
          {u"EMP_CODIGO"_s, u"ORC_NUMERO"_s, u"FPG_CODIGO"_s, u"OPG_ORDEM"_s}, valor);
    // Like the call before it, this one passes no filter, so every line takes part, and its
    // remainder is dropped: the answer concerns the open receivables only.
    abate(db, u"select * from pagamento where emp_numero = :emp and orc_numero = :orc order by pag_ordem"_s, chave,
          u"PAG_VALOR"_s,
          u"update pagamento set pag_valor = :valor where emp_numero = :emp_numero and orc_numero = :orc_numero "
          "and pag_ordem = :pag_ordem"_s,
          {u"EMP_NUMERO"_s, u"ORC_NUMERO"_s, u"PAG_ORDEM"_s}, valor);
    return restante;
}
