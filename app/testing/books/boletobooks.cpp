// Boletos and their remittance files.

#include "app/testing/books/booksqueries.h"

using namespace Qt::StringLiterals;

// Builds the boleto queries that addRowFindings runs. Status 'E' is what these queries count as
// live. For example, boletos 10 and 11, both 'E' on receivable 500 of company 1, group into one
// row and read "receivable 1/500 has live boletos 10,11". A query with fewer than four values to
// show fills the rest with null, as the select must keep four columns. The first check names no
// needs, so it is never skipped and the BOLETO table has to exist; a column that only some
// databases have belongs in its check's needs.
QList<RowCheck> boletoChecks() {
    // Stand-alone boletos (CTR_LCTO 0) stand for no receivable.
    return {
        {Invariant::LiveBoletos,
         u"select b.emp_codigo, b.ctr_lcto, list(b.id_boleto), null from boleto b "
         "where b.bol_status = 'E' and coalesce(b.ctr_lcto, 0) <> 0 group by b.emp_codigo, b.ctr_lcto "
         "having count(*) > 1"_s,
         u"receivable %1/%2 has live boletos %3"_s},
        {Invariant::LiveBoletos,
         u"select b.id_boleto, b.emp_codigo, b.ctr_lcto, coalesce(b.bol_arquivo, 'no file') from boleto b "
         "where b.bol_status = 'E' and coalesce(b.ctr_lcto, 0) <> 0 and not exists (select 1 from receber r "
         "where r.ctr_idboleto = b.id_boleto and r.ctr_pgto is null and coalesce(r.ctr_credito, 0) = 0)"_s,
         u"boleto %1 of receivable %2/%3 (%4) is live for no open debt"_s,
         {u"RECEBER.CTR_IDBOLETO"_s}},
        {Invariant::BoletoFiles,
         u"select b.bol_arquivo, list(distinct trim(b.bol_banco)), null, null from boleto b "
         "where b.bol_arquivo is not null group by b.bol_arquivo having count(distinct b.bol_banco) > 1"_s,
         u"remittance file %1 holds boletos of banks %2"_s,
         {u"BOLETO.BOL_ARQUIVO"_s}},
        {Invariant::BoletoFiles,
         u"select b.id_boleto, b.bol_banco, b.bol_baixaarq, null from boleto b where b.bol_baixaarq is not null "
         "and exists (select 1 from boleto o where o.bol_arquivo = b.bol_baixaarq and o.bol_banco <> b.bol_banco)"_s,
         u"boleto %1 of bank %2 is asked off in %3, a file of another bank"_s,
         {u"BOLETO.BOL_BAIXAARQ"_s}},
        // Stand-alone boletos of the old fixed number 1 carry no ID_BOLETO.
        {Invariant::BoletoNumbers,
         u"select b.emp_codigo, trim(b.bol_banco) || ' ' || coalesce(trim(b.bol_carteira), ''), b.bol_boleto, "
         "list(b.id_boleto) "
         "from boleto b where b.id_boleto is not null group by b.emp_codigo, trim(b.bol_banco), "
         "trim(b.bol_carteira), b.bol_boleto having count(*) > 1"_s,
         u"company %1, account %2: nosso número %3 on boletos %4"_s,
         {u"BOLETO.BOL_BOLETO"_s}},
        {Invariant::BoletoWriteOff,
         u"select b.id_boleto, b.bol_status, b.bol_arquivo, null from boleto b where b.bol_status <> 'E' "
         "and b.bol_arquivo is not null and b.bol_envio is not null and b.bol_baixa is null"_s,
         u"boleto %1 (status %2) went to the bank in %3 and is not asked off"_s,
         {u"BOLETO.BOL_BAIXA"_s}},
    };
}
