/*
 * Checks a document before its invoice is emitted and saves it as an order, with a note number
 * when it is to be emitted. The Problemas functions and ParcelasForaDoTotal only report, in text
 * for the user, while GravaPedido does the writing in one transaction: order number, payment
 * lines, header, stock, note number, observations and receivables. That order matters, since later
 * steps read what earlier ones stored. Note numbers come from ProximaNota, skip the voided ranges
 * and are held through the notanumero table until the document itself carries them.
 */
#include "nfe/screens/salvanota.h"

#include "nfe/model/textfilters.h"
#include "nfe/screens/documentrow.h"
#include "nfe/screens/parcelas.h"
#include "nfe/screens/reabrepedido.h"
#include "nfe/screens/vendafaturada.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "sales/counter/recalledorder.h"

#include <limits>

using namespace Qt::StringLiterals;

// ONF_NOTA can hold this value without being a real note number, so numbering looks below it and
// the highest number a note can have is 99999998.
const int MarcaCupom = 99999999;

// Zero, a negative value and the marker all read as "no number yet": 1500 gives 1500, 99999999
// gives 0.
int NumeroDaNota(qint64 onfNota) { return onfNota > 0 && onfNota != MarcaCupom ? int(onfNota) : 0; }

namespace {

// A document number another save holds when the key collides: Firebird
// reports the uncommitted one as a lock conflict, a committed one as -803.
const long ChaveDuplicada = -803;
// Bounds the search for a free number, so that a conflict which persists ends in an error instead
// of an endless loop.
const int TentativasDeNumero = 1000;

// The item number is padded to five digits: item 7 reads "Item: 00007".
QString item(const DocumentRow& i, const QString& texto) {
    return u"Item: %1%2"_s.arg(i.integer(u"ITE_ITEM"_s), 5, 10, QLatin1Char('0')).arg(texto);
}


// An empty text gives no lines rather than one empty line, and just one final line break is
// removed. Texts written by textoDasLinhas therefore come back with the same lines, blank ones in
// the middle included.
QStringList linhas(const QString& texto) {
    if (texto.isEmpty()) return {};
    QString normal = texto;
    normal.replace(u"\r\n"_s, u"\n"_s);
    if (normal.endsWith(u'\n')) normal.chop(1);
    return normal.split(u'\n');
}

// Lines of a text buffer stored back as one text, each line ended.
QString textoDasLinhas(const QStringList& linhas) {
    QString t;
    for (const QString& l : linhas) t += l + u"\r\n"_s;
    return t;
}

}  // namespace

// The left join leaves cfo_cadastrado null when an item's CFOP is not in the cfo table;
// ProblemasDosItens depends on that column to detect it, so its rows must come from this query.
const QString ItensConferidos =
    u"select i.*, c.cfo_codigo as cfo_cadastrado from itensorca i left join cfo c on c.cfo_codigo = i.cfo_codigo "
    "where i.emp_codigo = :emp and i.orc_numero = :orc order by i.ite_item"_s;

// Accepts a difference of one cent either way, inclusive, because unit prices are often rounded. 3
// × 3.33 = 9.99 matches a total of 10.00, while 3 × 3.32 = 9.96 does not.
bool TotalDoItemBate(Currency quantidade, Currency unitario, Currency total) {
    const Currency diferenca = (quantidade * unitario).rounded(4) - total;
    const Currency tolerancia = Currency::fromScaled(1, 2);
    return diferenca <= tolerancia && diferenca >= -tolerancia;
}

// One item can add several messages, so the user sees the whole list at once; an empty list means
// nothing was found.
QStringList ProblemasDosItens(const QList<DocumentRow>& itens, bool simples, bool complementar) {
    QStringList problemas;
    for (const DocumentRow& i : itens) {
        // The authority takes only a CFOP of its table, which ours follows.
        if (i.trimmed(u"CFO_CODIGO"_s).size() < 4 || i.trimmed(u"CFO_CADASTRADO"_s).isEmpty())
            problemas << item(i, u" CFOP inválido"_s);
        if (i.trimmed(u"ITE_UNIDADE"_s).size() < 2) problemas << item(i, u" Unidade deve ter 2 letras"_s);
        if (i.trimmed(u"ITE_NCM"_s).size() != 8) problemas << item(i, u" Falta NCM ou não está com 8 dígitos"_s);
        // A company under Simples is checked on the CSOSN, any other on the S.T. code, so one item
        // is never asked for both.
        if (!simples && i.trimmed(u"ITE_STRIB"_s).size() != 3)
            problemas << item(i, u" Falta S.T. ou não está com 3 dígitos"_s);
        if (simples && i.trimmed(u"ITE_CSOSN"_s).size() != 3)
            problemas << item(i, u" Falta CSOSN ou não está com 3 dígitos"_s);
        // A complementary note can carry an amount with no matching quantity, so the
        // multiplication is not checked there.
        if (!complementar &&
            !TotalDoItemBate(i.money(u"ITE_QUANTIDADE"_s), i.money(u"ITE_UNITARIO"_s), i.money(u"ITE_TOTAL"_s)))
            problemas << item(i, u" Quantidade X Unitário não bate com o Total"_s);
    }
    return problemas;
}

QStringList ProblemasDoEndereco(const QString& rua, const QString& numero, const QString& bairro) {
    QStringList problemas;
    if (rua.trimmed().isEmpty()) problemas << u"Falta o nome da Rua do destinatário"_s;
    if (numero.isEmpty()) problemas << u"Endereço do destinatário está sem o número do imóvel"_s;
    if (bairro.trimmed().isEmpty()) problemas << u"Falta o Bairro do destinatário"_s;
    return problemas;
}

// An empty answer means agreement, and also stands for a document without instalments, which has
// nothing to compare. The total is rounded to cents first: 100.004 agrees with instalments of
// 100.00.
QString ParcelasForaDoTotal(Connection& db, int empresa, int orcamento, Currency total) {
    const Params chave{{u"emp"_s, empresa}, {u"orc"_s, orcamento}};
    if (db.value(u"select count(*) from pagamento where emp_numero = :emp and orc_numero = :orc"_s, chave).toInt() == 0)
        return {};
    const Currency parcelas = SomaParcelas(db, empresa, orcamento);
    if (parcelas == total.rounded(2)) return {};
    return u"As parcelas de pagamento somam R$ %1 e o total da nota é R$ %2"_s.arg(parcelas.format(2),
                                                                                   total.rounded(2).format(2));
}

QStringList LinhasDeVencimento(const QList<DocumentRow>& parcelas, int modeloNota, QDate hoje) {
    // A single instalment due today is a payment at once and needs no due-date text.
    if (parcelas.size() == 1 && parcelas.first().date(u"PAG_VENCIMENTO"_s) == hoje) return {};
    // Four or more instalments, or a note model other than 1, give no lines at all rather than a
    // partial list.
    if (parcelas.size() >= 4 || modeloNota != 1) return {};
    QStringList vencimentos;
    for (const DocumentRow& p : parcelas) {
        const Currency valor = p.money(u"PAG_VALOR"_s);
        // Skipped instalments use up no number, because the number comes from the lines already
        // made: values of 50, 0 and 30 are listed as 01 and 02.
        if (valor <= Currency()) continue;
        vencimentos << u"Vencimento %1 - %2 - %3"_s.arg(vencimentos.size() + 1, 2, 10, QLatin1Char('0'))
                           .arg(p.date(u"PAG_VENCIMENTO"_s).toString(u"dd/MM/yyyy"_s), valor.toPlain(2));
    }
    return vencimentos;
}

namespace {

// The last number of the voided range holding `numero`; none when it is free.
std::optional<int> fimDaInutilizacao(Connection& db, int empresa, const QString& serie, int numero) {
    // max() takes the furthest end when ranges overlap, and gives null, not an absent row, when no
    // range holds the number.
    const QVariant fim = db.value(
        u"select max(inu_final) from inutilizacao where emp_codigo = :emp and inu_modelo = 55 and "
        "inu_serie = :serie and :nota between inu_inicial and inu_final"_s,
        {{u"emp"_s, empresa}, {u"serie"_s, serie}, {u"nota"_s, numero}});
    return fim.isNull() ? std::nullopt : std::optional<int>(fim.toInt());
}

// `numero`, or the first number after the voided ranges that hold it.
int foraDasInutilizadas(Connection& db, int empresa, const QString& serie, int numero) {
    while (const auto fim = fimDaInutilizacao(db, empresa, serie, numero)) numero = *fim + 1;
    return numero;
}

}  // namespace

const QString NumeroInutilizado = u"O número %1 foi inutilizado no SEFAZ e não pode ser usado em nota fiscal."_s;

bool NotaInutilizada(Connection& db, int empresa, const QString& serie, int numero) {
    return fimDaInutilizacao(db, empresa, serie, numero).has_value();
}

// Only proposes a number; nothing is held, so two terminals can be given the same one. ReservaNota
// is what settles that.
int ProximaNota(Connection& db, int empresa, const QString& serie) {
    const QVariant maior = db.value(
        u"select first 1 onf_nota from orcamento where emp_codigo = :emp and onf_serie = :serie and onf_nota < :marca "
        "order by emp_codigo desc, onf_serie desc, onf_nota desc"_s,
        {{u"emp"_s, empresa}, {u"serie"_s, serie}, {u"marca"_s, MarcaCupom}});
    // A series without notes starts at 1. After note 9, with 10 to 12 and 13 to 15 voided, the
    // answer is 16: each range found moves the number past its end, and the new number is tested
    // again.
    return foraDasInutilizadas(db, empresa, serie, maior.isNull() ? 1 : maior.toInt() + 1);
}

const QString NumeroDeNotaInvalido =
    u"Número da nota inválido: digite somente algarismos, de 1 a 99999998."_s;

std::optional<int> NumeroDeNotaDigitado(const QString& digitado) {
    const QString texto = digitado.trimmed();
    // Eight characters at most keep toInt within range. "00000012" is read as 12, but the same
    // number written with nine characters is refused.
    if (texto.size() > 8 || !EhNumero(texto)) return std::nullopt;
    const int numero = texto.toInt();
    if (numero < 1 || numero >= MarcaCupom) return std::nullopt;
    return numero;
}

// The insert into notanumero claims the number: if another save holds it the key collides and the
// next number outside the voided ranges is tried. With 501 taken, 502 follows. The row belongs to
// the caller's transaction, so a rollback gives the number back.
int ReservaNota(Connection& db, int empresa, const QString& serie) {
    int numero = ProximaNota(db, empresa, serie);
    for (int tentativa = 0;; ++tentativa, numero = foraDasInutilizadas(db, empresa, serie, numero + 1)) {
        try {
            db.execute(u"insert into notanumero (emp_codigo, onf_serie, onf_nota) values (:emp, :serie, :nota)"_s,
                       {{u"emp"_s, empresa}, {u"serie"_s, serie}, {u"nota"_s, numero}});
            return numero;
        } catch (const DatabaseError& e) {
            const bool colisao = e.reason() == DatabaseError::Reason::LockConflict || e.sqlCode() == ChaveDuplicada;
            // Errors other than a collision are passed on at once, since another number would not
            // cure them.
            if (!colisao || tentativa >= TentativasDeNumero) throw;
        }
    }
}

namespace {

// The payment line of `valor` in the document's form; a line named by a
// shift counts in that shift's cash closing, else in its document's.
void insereLinha(Connection& db, const PedidoSalvar& p, int ordem, Currency valor, const ReceivableShift& turno) {
    // The values are selected from the document's own row, so a missing document inserts nothing.
    // A document without a payment form gets form 0, and a form not registered leaves the
    // description null.
    db.execute(
        u"insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_ordem, opg_valor, opg_real, opg_descricao, "
        "opg_caixa, opg_turno, opg_data) "
        "select o.emp_codigo, o.orc_numero, coalesce(o.orc_formapg, 0), :ordem, :valor, :valor, f.fpg_descricao, "
        ":caixa, :turno, :data from orcamento o left join formapg f on f.fpg_codigo = o.orc_formapg "
        "where o.emp_codigo = :emp and o.orc_numero = :orc"_s,
        {{u"emp"_s, p.empresa},
         {u"orc"_s, p.orcamento},
         {u"ordem"_s, ordem},
         {u"valor"_s, currencyValue(valor)},
         {u"caixa"_s, turno.codigo},
         {u"turno"_s, turno.turno},
         {u"data"_s, turno.data}});
}

// A held order's payment lines stay and keep counting in the shift and on
// the day it was closed in, whatever shift saves its note; the rest of a
// greater total is a line of the shift saving.
void gravaLinhasDoRetido(Connection& db, const PedidoSalvar& p, Currency total) {
    // The refusal comes before the first write, so a total below what was kept changes no payment
    // line.
    if (const QString recusa = TotalAbaixoDoRetido(p.retido, total); !recusa.isEmpty())
        throw std::runtime_error(recusa.toStdString());
    const KeptPayments mantidos = p.retido->kept();
    const DocumentSnapshot& fechado = *p.retido->asClosed();
    const Params chave{{u"emp"_s, p.empresa}, {u"orc"_s, p.orcamento}, {u"mantida"_s, mantidos.lastPayment}};
    // Lines after the last kept one are removed first, which frees their order numbers for the
    // remainder inserted below.
    db.execute(u"delete from orcapg where emp_codigo = :emp and orc_numero = :orc and opg_ordem > :mantida"_s, chave);
    CarimbaLinhasNoTurno(
        db, p.empresa, p.orcamento,
        {fechado.headerValue(u"ORC_CAIXA"_s), fechado.headerValue(u"CAX_TURNO"_s), fechado.headerValue(u"ORC_DATA"_s)},
        mantidos.lastPayment);
    // With 80.00 kept and a total of 100.00, a line of 20.00 is added after the last kept one; an
    // equal total adds none.
    const Currency resto = total.rounded(2) - mantidos.amount;
    if (resto > Currency()) insereLinha(db, p, mantidos.lastPayment + 1, resto, p.turno);
}

}  // namespace

// The latest shift is the one with the highest cax_id on this terminal, not the latest date. A
// terminal without shifts gives no value.
std::optional<TurnoCaixa> UltimoTurno(Connection& db, int terminal) {
    const DocumentRow turno = DocumentRow::first(
        db,
        u"select first 1 cax_codigo, cax_data, cax_terminal, cax_turno from caixa where cax_terminal = :term "
        "order by cax_id desc"_s,
        {{u"term"_s, terminal}});
    if (!turno.found()) return std::nullopt;
    return TurnoCaixa{int(turno.integer(u"CAX_CODIGO"_s)), turno.date(u"CAX_DATA"_s),
                      int(turno.integer(u"CAX_TERMINAL"_s)), int(turno.integer(u"CAX_TURNO"_s))};
}

// GravaPedido uses a narrower test before it writes receivables: there the document type must be
// exactly "O".
bool NotaDeVenda(const QString& tipoDoCfop, const QString& tipoDoDocumento) {
    return tipoDoCfop.trimmed() == u"S" && tipoDoDocumento.trimmed() != u"A";
}

// Touches just the lines that have no date yet, so a line already stamped keeps its shift and a
// second call changes nothing. Without `ateOrdem` the largest int serves as the limit, which lets
// every order number through.
void CarimbaLinhasNoTurno(Connection& db, int empresa, int orcamento, const ReceivableShift& turno,
                          std::optional<int> ateOrdem) {
    db.execute(
        u"update orcapg set opg_caixa = :caixa, opg_turno = :turno, opg_data = :data "
        "where emp_codigo = :emp and orc_numero = :orc and opg_data is null and opg_ordem <= :ate"_s,
        {{u"caixa"_s, turno.codigo},
         {u"turno"_s, turno.turno},
         {u"data"_s, turno.data},
         {u"emp"_s, empresa},
         {u"orc"_s, orcamento},
         {u"ate"_s, ateOrdem.value_or(std::numeric_limits<int>::max())}});
}

// Empty means no objection, which is also the answer when there is no held order.
QString TotalAbaixoDoRetido(const RecalledOrder* retido, Currency total) {
    return retido ? belowKeptRefusal(retido->kept(), total.rounded(2)) : QString();
}

// A document saved before keeps the stock its save took: saved again (an
// emission that failed, tried again) it takes no more. A held order gives its
// stock back before it is saved.
bool EstoqueJaMovido(const DocumentRow& cabecalho, const PedidoSalvar& pedido) {
    // A stock flag other than "N" counts as moved, blank included, once the document has an order
    // number.
    return !pedido.retido && cabecalho.integer(u"ORC_PEDIDO"_s) > 0 && cabecalho.trimmed(u"ORC_ESTOQUE"_s) != u"N";
}

bool MoveEstoque(const DocumentRow& cabecalho, const PedidoSalvar& pedido) {
    // `cabecalho` must be the header as read before the save: GravaPedido then stores the order
    // number and the stock flag, and a row read after that would look as if its stock had already
    // moved.
    return cabecalho.trimmed(u"ORC_TIPO"_s) != u"A" && cabecalho.integer(u"ORD_NUMERO"_s) == 0 &&
           pedido.programaMoveEstoque && pedido.estoqueConfirmado && !EstoqueJaMovido(cabecalho, pedido);
}

// Saves the document as an order and, when `emitir` is set, numbers it as a note. An exception
// from any step leaves before the commit, so payment lines, stock and receivables are not kept
// without the header they belong to.
PedidoSalvo GravaPedido(Connection& db, const PedidoSalvar& p) {
    const Params chave{{u"emp"_s, p.empresa}, {u"orc"_s, p.orcamento}};
    TransactionGuard transacao(db);
    // This row is a picture from before the updates below. The stock decisions need it that way,
    // while the CFOP has to be read again near the end.
    const DocumentRow doc =
        DocumentRow::first(db, u"select * from orcamento where emp_codigo = :emp and orc_numero = :orc"_s, chave);
    if (!doc.found()) throw DatabaseError(u"Documento %1 não encontrado."_s.arg(p.orcamento));
    const DocumentRow empresa =
        DocumentRow::first(db, u"select * from empresa where emp_empresa = :emp"_s, {{u"emp"_s, p.empresa}});
    // Ordered by due date, so the first row is the earliest instalment, whose PAG_ORDEM the single
    // payment line takes over.
    const QList<DocumentRow> parcelas = DocumentRow::all(
        db,
        u"select * from pagamento where emp_numero = :emp and orc_numero = :orc order by pag_vencimento, pag_ordem"_s,
        chave);

    PedidoSalvo salvo;
    // The generator advances on each save, even when the order keeps its old number, and Firebird
    // does not turn it back on rollback, so gaps in order numbers are normal.
    const int sorteado = int(db.nextGeneratorValue(u"pedido_id"_s));
    salvo.pedido = doc.integer(u"ORC_PEDIDO"_s) > 0 ? int(doc.integer(u"ORC_PEDIDO"_s)) : sorteado;
    db.execute(u"update empresa set emp_pedido = :pedido where emp_empresa = :emp"_s,
               {{u"pedido"_s, salvo.pedido}, {u"emp"_s, p.empresa}});

    if (p.retido) {
        gravaLinhasDoRetido(db, p, doc.money(u"ONF_TOTAL"_s));
    } else {
        // Outside a held order the payment lines are rebuilt as a single line for the whole total,
        // so saving again does not add a second one.
        db.execute(u"delete from orcapg where emp_codigo = :emp and orc_numero = :orc"_s, chave);
        insereLinha(db, p, parcelas.isEmpty() ? 1 : int(parcelas.first().integer(u"PAG_ORDEM"_s)),
                    doc.money(u"ONF_TOTAL"_s), p.turno);
    }

    // The lines are gathered here but stored after the emission block, because emission still
    // appends the texts of the product groups.
    QStringList obs = linhas(doc.text(u"ONF_OBS"_s));
    obs << linhas(empresa.text(u"MSGNOTA"_s));
    obs << LinhasDeVencimento(parcelas, int(empresa.integer(u"EMP_MODELONOTA"_s)), p.hoje);
    const Currency comissoes =
        DocumentRow::first(
            db, u"select sum(ite_comissao) as soma from itensorca where emp_codigo = :emp and orc_numero = :orc"_s,
            chave)
            .money(u"SOMA"_s);
    // Decided before the update below, from the header as it was, and reported to the caller in
    // the result.
    salvo.estoqueMovido = MoveEstoque(doc, p);
    // The discount comes off the commission only when there is one: 50.00 with a discount of 10.00
    // stores 40.00, and no commission stores zero rather than a negative amount. orc_estoque stays
    // "S" on a repeated save whose stock moved earlier.
    db.execute(
        u"update orcamento set orc_dtpedido = :hoje, orc_pedido = :pedido, orc_comissao = :comissao, "
        "onf_modelo = :modelo, onf_serie = :serie, orc_estoque = :estoque where emp_codigo = :emp and orc_numero = :orc"_s,
        {{u"hoje"_s, p.hoje},
         {u"pedido"_s, salvo.pedido},
         {u"comissao"_s, currencyValue(comissoes > Currency() ? comissoes - doc.money(u"ORC_DESCONTO"_s) : Currency())},
         {u"modelo"_s, empresa.value(u"EMP_MODELONOTA"_s)},
         {u"serie"_s, empresa.trimmed(u"EMP_SERIENF"_s)},
         {u"estoque"_s, p.estoqueConfirmado || EstoqueJaMovido(doc, p) ? u"S"_s : u"N"_s},
         {u"emp"_s, p.empresa},
         {u"orc"_s, p.orcamento}});
    // A held order's stock goes back as its closing wrote it off.
    if (p.retido && DevolveEstoque(DocumentRow(p.retido->asClosed()->rows(DocumentSnapshot::Part::Header), 0),
                                   p.programaMoveEstoque))
        p.retido->asClosed()->withItemsAsTaken(db, p.estornaEstoque);
    // New stock is taken after a held order's old stock was given back; the other way round the
    // same goods would count twice for a moment.
    if (salvo.estoqueMovido && p.movimentaEstoque) p.movimentaEstoque();

    if (p.emitir) {
        RecusaVendaFaturada(db, p.empresa, p.orcamento);
        const QString serie = empresa.trimmed(u"EMP_SERIENF"_s);
        // A sale still marked for a note of Shift+F9 has no number yet: it takes one.
        const int numerada = NumeroDaNota(doc.integer(u"ONF_NOTA"_s));
        // Only a number drawn by ReservaNota has a row in notanumero to remove afterwards; a
        // number already on the document or typed by the user has none.
        const bool reservada = numerada == 0 && !p.notaDigitada;
        // The document's existing number comes first, so trying a failed emission again reuses it.
        // A typed number comes next, and a new one is reserved only when both are absent.
        salvo.nota = numerada > 0 ? numerada : p.notaDigitada ? *p.notaDigitada : ReservaNota(db, p.empresa, serie);
        // The subquery gives each group once, so several items of one group add its text a single
        // time.
        const QList<DocumentRow> grupos = DocumentRow::all(
            db,
            u"select g.gru_texto from grupo g where g.gru_fixatexto = 'S' and g.codigo in (select p.gru_codigo from "
            "itensorca i join produtos p on p.pro_codigo = i.pro_codigo where i.emp_codigo = :emp and "
            "i.orc_numero = :orc) order by g.codigo"_s,
            chave);
        for (const DocumentRow& g : grupos) obs << linhas(g.text(u"GRU_TEXTO"_s));
        const QList<DocumentRow> cfops = DocumentRow::all(
            db, u"select cfo_codigo from itensorca where emp_codigo = :emp and orc_numero = :orc group by cfo_codigo"_s,
            chave);
        // The header takes the items' CFOP only when they share one. With mixed CFOPs, or no
        // items, null is passed and coalesce keeps the header's own.
        const QString cfopUnico =
            cfops.size() < 2 && !cfops.isEmpty() ? cfops.first().trimmed(u"CFO_CODIGO"_s) : QString();
        // The note is dated as it is emitted, on the state's clock its dhEmi
        // reads, also when it invoices an older sale.
        db.execute(
            u"update orcamento set onf_nota = :nota, orc_data = :hoje, onf_dtentrsai = :hoje, "
            "cfo_codigo = coalesce(:cfop, cfo_codigo) where emp_codigo = :emp and orc_numero = :orc"_s,
            {{u"nota"_s, salvo.nota},
             {u"hoje"_s, p.hoje},
             {u"cfop"_s, cfopUnico.isEmpty() ? QVariant() : QVariant(cfopUnico)},
             {u"emp"_s, p.empresa},
             {u"orc"_s, p.orcamento}});
        // Once committed the document's number speaks for itself, and a number
        // freed later by a refused emission can be taken again.
        if (reservada)
            db.execute(u"delete from notanumero where emp_codigo = :emp and onf_serie = :serie and onf_nota = :nota"_s,
                       {{u"emp"_s, p.empresa}, {u"serie"_s, serie}, {u"nota"_s, salvo.nota}});
    }
    db.execute(u"update orcamento set onf_obs = :obs where emp_codigo = :emp and orc_numero = :orc"_s,
               {{u"obs"_s, textoDasLinhas(obs)}, {u"emp"_s, p.empresa}, {u"orc"_s, p.orcamento}});

    // Read again because emission may just have changed the header's CFOP, which decides whether
    // receivables are written.
    const DocumentRow tipo = DocumentRow::first(
        db,
        u"select c.cfo_tipo, o.orc_tipo from orcamento o left join cfo c on c.cfo_codigo = o.cfo_codigo "
        "where o.emp_codigo = :emp and o.orc_numero = :orc"_s,
        chave);
    PedidoReceber receber = p.receber;
    // Instalments up to this order keep their receivables, so a held order invoiced later is not
    // charged twice.
    if (p.retido) receber.ultimaParcelaMantida = p.retido->kept().lastInstalment;
    // GeraReceber joins the transaction open here, so an entry it refuses undoes the whole save.
    if (tipo.trimmed(u"CFO_TIPO"_s) == u"S" && tipo.trimmed(u"ORC_TIPO"_s) == u"O") GeraReceber(db, receber);
    transacao.commit();
    return salvo;
}
