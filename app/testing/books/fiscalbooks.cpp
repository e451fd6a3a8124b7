// Note numbers.

#include "app/testing/books/booksqueries.h"

using namespace Qt::StringLiterals;

QList<RowCheck> fiscalChecks() {
    // 99999999 marks a coupon for a companion note: no number.
    const QString numbered = u"o.onf_nota between 1 and 99999998"_s;
    return {
        {Invariant::NoteNumbers,
         u"select o.emp_codigo, coalesce(o.onf_modelo, 0), trim(o.onf_serie) || ' number ' || o.onf_nota, "
         "list(o.orc_numero) from orcamento o where "_s +
             numbered +
             u" group by o.emp_codigo, coalesce(o.onf_modelo, 0), trim(o.onf_serie), o.onf_nota "
             "having count(*) > 1"_s,
         u"company %1, model %2, series %3 numbers documents %4"_s},
        {Invariant::NoteNumbers,
         u"select o.emp_codigo, o.orc_numero, o.onf_nota, u.inu_inicial || '-' || u.inu_final from orcamento o "
         "join inutilizacao u on u.emp_codigo = o.emp_codigo and trim(u.inu_serie) = trim(o.onf_serie) "
         "and u.inu_modelo = coalesce(o.onf_modelo, 55) and o.onf_nota between u.inu_inicial and u.inu_final "
         "where "_s +
             numbered,
         u"document %1/%2 holds number %3, voided in %4"_s, u"INUTILIZACAO.INU_INICIAL"_s},
    };
}
