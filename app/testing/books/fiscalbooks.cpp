// Notes: how many invoice a sale, and their numbers.

#include "app/testing/books/booksqueries.h"

using namespace Qt::StringLiterals;

// Builds the checks that hold note numbers against sales, other documents and voided ranges. Each
// query yields four columns in the order of %1 to %4 of its message, with null where the message
// has no fourth. The condition on a real number is written once with %1 for the table alias, so it
// serves both `n` and `o`.
QList<RowCheck> fiscalChecks() {
    // 99999999 marks a coupon for a companion note: no number.
    const QString numbered = u"%1.onf_nota between 1 and 99999998"_s;
    // The union gives a sale its own document and those notacupom ties it to; only uncancelled
    // ones with a protocol count. Sale 100 with its own number 2 and tied to note 200 has two, so
    // it is reported. A missing model groups as 0 among duplicates but is matched as 55 against
    // voided ranges, whose ends are included.
    return {
        // A sale is invoiced by its own number, or by the notes of Shift+F9
        // that brought it in.
        {Invariant::NotesPerSale,
         u"select s.emp_codigo, s.orc_numero, list(n.orc_numero || ' (number ' || n.onf_nota || ')'), null from ("
         "select v.emp_codigo, v.orc_numero, v.not_empresa, v.not_orcamento from notacupom v union "
         "select o.emp_codigo, o.orc_numero, o.emp_codigo, o.orc_numero from orcamento o) s (emp_codigo, "
         "orc_numero, not_empresa, not_orcamento) "
         "join orcamento n on n.emp_codigo = s.not_empresa and n.orc_numero = s.not_orcamento "
         "join nfe f on f.emp_codigo = n.emp_codigo and f.orc_numero = n.orc_numero where "_s +
             numbered.arg(u"n"_s) +
             u" and n.orc_datacancel is null and coalesce(trim(f.nfe_protocolo), '') <> '' "
             "group by s.emp_codigo, s.orc_numero having count(*) > 1"_s,
         u"sale %1/%2 is invoiced by the authorised notes of documents %3"_s,
         {u"NOTACUPOM.NOT_ORCAMENTO"_s}},
        {Invariant::NoteNumbers,
         u"select o.emp_codigo, coalesce(o.onf_modelo, 0), trim(o.onf_serie) || ' number ' || o.onf_nota, "
         "list(o.orc_numero) from orcamento o where "_s +
             numbered.arg(u"o"_s) +
             u" group by o.emp_codigo, coalesce(o.onf_modelo, 0), trim(o.onf_serie), o.onf_nota "
             "having count(*) > 1"_s,
         u"company %1, model %2, series %3 numbers documents %4"_s},
        {Invariant::NoteNumbers,
         u"select o.emp_codigo, o.orc_numero, o.onf_nota, u.inu_inicial || '-' || u.inu_final from orcamento o "
         "join inutilizacao u on u.emp_codigo = o.emp_codigo and trim(u.inu_serie) = trim(o.onf_serie) "
         "and u.inu_modelo = coalesce(o.onf_modelo, 55) and o.onf_nota between u.inu_inicial and u.inu_final "
         "where "_s +
             numbered.arg(u"o"_s),
         u"document %1/%2 holds number %3, voided in %4"_s,
         {u"INUTILIZACAO.INU_INICIAL"_s}},
    };
}
