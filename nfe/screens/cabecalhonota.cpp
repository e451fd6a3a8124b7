/*
 * Creates the header row of a new document, removes it again if the document was never saved, and
 * supplies the recipient data that fills it. CriaCabecalho stores the row at once with zero order
 * and note numbers, and DescartaDocumentoNaoSalvo later relies on those zeros to recognise an
 * abandoned document. LeDestinatario reads a customer or a supplier into one set of header fields,
 * using DocumentoDestinatario for the tax numbers. The remaining functions are small rules that
 * work on their arguments alone.
 */
#include "nfe/screens/cabecalhonota.h"

#include "app/documentcreation.h"
#include "nfe/screens/documentrow.h"
#include "nfe/screens/sonumeros.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"

#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;

int CriaCabecalho(Connection& db, const DocumentRow& empresa, QDate hoje, QDate saida) {
    // The number comes from a database generator, so two terminals get different numbers without
    // locking a row. A number whose insert fails is not handed out again.
    const int numero = int(db.nextGeneratorValue(u"orcamento_id"_s));
    const int codigo = int(empresa.integer(u"EMP_EMPRESA"_s));
    // Each statement commits on its own: another terminal creating a header
    // at the same moment never waits on this one's company row.
    db.execute(
        u"insert into orcamento (emp_codigo, orc_numero, orc_desconto, orc_pedido, onf_nota, onf_fretepor, "
        "orc_tiponota, orc_data, orc_hora, onf_saida, orc_tipo, onf_modelo, onf_serie) values (:emp, :orc, 0, 0, 0, "
        "'2', 1, :hoje, :hora, :saida, 'O', :modelo, :serie)"_s,
        {{u"emp"_s, codigo},
         {u"orc"_s, numero},
         {u"hoje"_s, hoje},
         {u"hora"_s, creationTime()},
         {u"saida"_s, saida},
         {u"modelo"_s, empresa.value(u"EMP_MODELONOTA"_s)},
         {u"serie"_s, empresa.trimmed(u"EMP_SERIENF"_s)}});
    // The counter only moves forward; a terminal writing it at this very
    // moment holds the row for a few milliseconds.
    for (int tentativa = 1;; ++tentativa) {
        // Only a lock conflict is retried, up to 20 attempts with 10 ms between them, about 190 ms
        // of waiting in all. Any other error, or the twentieth conflict, goes to the caller.
        try {
            // If another terminal has already stored a higher number, no row matches and that
            // still counts as success: with 106 stored, a terminal holding 105 leaves it alone.
            db.execute(
                u"update empresa set emp_orcamento = :orc where emp_empresa = :emp and "
                "coalesce(emp_orcamento, 0) < :orc"_s,
                {{u"emp"_s, codigo}, {u"orc"_s, numero}});
            return numero;
        } catch (const DatabaseError& erro) {
            if (erro.reason() != DatabaseError::Reason::LockConflict || tentativa == 20) throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
}

void DescartaDocumentoNaoSalvo(Connection& db, int empresa, int orcamento) {
    const Params chave{{u"emp"_s, empresa}, {u"orc"_s, orcamento}};
    // The check and the deletes share one transaction, so the document's rows go together or not
    // at all.
    TransactionGuard transacao(db);
    // Unsaved means no order number, no note number and no receivable; nulls count as zero. A
    // document that does not exist counts 0 as well, and the function returns without deleting.
    const bool naoSalvo =
        db.value(
              u"select count(*) from orcamento o where o.emp_codigo = :emp and o.orc_numero = :orc and "
              "coalesce(o.orc_pedido, 0) = 0 and coalesce(o.onf_nota, 0) = 0 and not exists (select 1 from "
              "receber r where r.emp_codigo = o.emp_codigo and r.orc_numero = o.orc_numero)"_s,
              chave)
            .toInt() > 0;
    if (!naoSalvo) return;
    // The dependent rows go first and the header last. The key columns have other names in
    // pagamento and notacupom, but the same two parameters serve each statement.
    for (const QString& sql : {u"delete from itensorca where emp_codigo = :emp and orc_numero = :orc"_s,
                               u"delete from pagamento where emp_numero = :emp and orc_numero = :orc"_s,
                               u"delete from orcapg where emp_codigo = :emp and orc_numero = :orc"_s,
                               u"delete from nfref where emp_codigo = :emp and orc_numero = :orc"_s,
                               u"delete from notacupom where not_empresa = :emp and not_orcamento = :orc"_s,
                               u"delete from orcamento where emp_codigo = :emp and orc_numero = :orc"_s})
        db.execute(sql, chave);
    transacao.commit();
}

// The comparison is exact: a lower-case or padded code gives false.
bool DestinatarioCliente(const QString& cfoTipo) { return cfoTipo == u"S" || cfoTipo == u"R"; }

// A limit of zero or less means no limit is checked. Reaching the limit already counts: with a
// limit of 500.00, a balance of 500.00 gives true and 499.99 gives false.
bool SaldoInsuficiente(Currency limite, Currency saldo) { return limite > Currency() && saldo >= limite; }

QVariantMap DocumentoDestinatario(const QString& cgc, const QString& cpf, const QString& inscricao) {
    // With fewer than 12 characters left by SoNumeros, `cgc` is not taken as a company number and
    // `cpf` goes into ONF_CLICNPJ instead; a blank `cgc` takes this path. The chosen text is
    // stored as it was passed, not reduced.
    const bool pessoaFisica = SoNumeros(cgc).trimmed().size() < 12;
    return {{u"ONF_CLICNPJ"_s, pessoaFisica ? cpf : cgc}, {u"ONF_CLIINSCR"_s, inscricao}};
}

Destinatario LeDestinatario(Connection& db, int codigo, bool cliente) {
    Destinatario d;
    // Both tables name these columns alike after the prefix, so one mapping serves both. The left
    // join keeps a recipient whose city is missing.
    const QString prefixo = cliente ? u"CLI_"_s : u"FOR_"_s;
    const DocumentRow r =
        cliente ? DocumentRow::first(db,
                                     u"select c.*, d.cid_ibge, d.cid_estado from cliente c left join cidade d on "
                                     "d.cid_codigo = c.cid_codigo where c.cli_codigo = :cod"_s,
                                     {{u"cod"_s, codigo}})
                : DocumentRow::first(db,
                                     u"select f.*, d.cid_ibge, d.cid_estado from fornecedor f left join cidade d on "
                                     "d.cid_codigo = f.cid_codigo where f.for_codigo = :cod"_s,
                                     {{u"cod"_s, codigo}});
    if (!r.found()) return d;
    d.encontrado = true;
    // CLI_CODIGO receives the supplier's code when `cliente` is false, so the code alone does not
    // tell which table it belongs to.
    d.cabecalho = {{u"CLI_CODIGO"_s, codigo},
                   {u"ORC_CONSUFINAL"_s, r.value(prefixo + u"CONSUFINAL"_s)},
                   {u"ORC_ENDERECO"_s, r.value(prefixo + u"ENDERECO"_s)},
                   {u"ORC_ENDNUMERO"_s, r.value(prefixo + u"ENDNUMERO"_s)},
                   {u"ORC_NOME"_s, r.value(prefixo + u"NOME"_s)},
                   {u"ONF_CEP"_s, r.value(prefixo + u"CEP"_s)},
                   {u"ORC_BAIRRO"_s, r.value(prefixo + u"BAIRRO"_s)},
                   {u"CID_CODIGO"_s, r.value(u"CID_CODIGO"_s)},
                   {u"ORC_UF"_s, r.value(prefixo + u"ESTADO"_s)},
                   {u"ORC_TELEFONE"_s, r.value(prefixo + u"TELEFONE"_s)}};
    d.cabecalho.insert(
        DocumentoDestinatario(r.text(prefixo + u"CGC"_s), r.text(prefixo + u"CPF"_s), r.text(prefixo + u"INSCREST"_s)));
    // These two come from the joined city row, while ORC_UF above comes from the recipient's own
    // record; the two states can differ.
    d.ibge = r.trimmed(u"CID_IBGE"_s);
    d.estadoCidade = r.trimmed(u"CID_ESTADO"_s);
    // For a supplier the credit limit, payment form, seller, due date and balance keep their
    // defaults.
    if (!cliente) return d;
    d.limite = r.money(u"CLI_LIMITE"_s);
    d.formaPagamento = int(r.integer(u"FPG_FORMAPG"_s));
    d.vendedor = int(r.integer(u"FUN_CODIGO"_s));
    d.vencimento = r.date(u"CLI_VENCIMENTO"_s);
    // Codes below 2 get no balance lookup, and `saldoAberto` is not set for them.
    if (codigo >= 2) {
        d.saldoAberto = true;
        const DocumentRow saldo =
            DocumentRow::first(db, u"select saldo from saldocli where cli_codigo = :cli"_s, {{u"cli"_s, codigo}});
        d.saldo = saldo.money(u"SALDO"_s);
    }
    return d;
}

// The counterpart code is used only for an interstate operation and when it is filled in: 5102
// with counterpart 6102 gives 6102 interstate and 5102 otherwise. A blank counterpart keeps
// `cfop`.
QString CfopDoDestinatario(const QString& cfop, const QString& contraUf, bool interestadual) {
    return interestadual && !contraUf.trimmed().isEmpty() ? contraUf.trimmed() : cfop;
}
