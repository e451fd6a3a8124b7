/*
 * Judges CPF and CNPJ texts by their check digits and, before a save, lets the operator overrule
 * each one that fails.
 */
#include "masterdata/documentcheck.h"

#include "masterdata/registerrules.h"
#include "platform/db/dataset.h"
#include "platform/text/cpfcnpj.h"
#include "platform/ui/dialogs.h"

using namespace Qt::StringLiterals;

bool documentIsWrong(DocumentKind kind, const QString& typed) {
    // Underscores from an unfilled edit mask go before digits are looked for, while the check
    // itself gets the text as typed.
    if (!hasDocumentDigits(typed.trimmed().remove(u'_'))) return false;
    return kind == DocumentKind::Cpf ? !ValidaCPF(typed) : !ValidaCNPJ(typed);
}

bool acceptWrongDocuments(const Dataset& row, std::initializer_list<DocumentColumn> columns) {
    for (const DocumentColumn& document : columns) {
        const QString typed = row.fieldByName(QLatin1String(document.column)).asString();
        if (!documentIsWrong(document.kind, typed)) continue;
        const QString name = document.kind == DocumentKind::Cpf ? u"CPF"_s : u"CNPJ"_s;
        // No is the default, and an answer other than Yes ends the loop at once, so later columns
        // go unasked.
        if (dialogs().ask(u"O %1 %2 não é válido (dígitos verificadores não conferem). Deseja gravar mesmo assim?"_s
                              .arg(name, typed.trimmed()),
                          u"Atenção"_s, DialogButtons::YesNo, DialogIcon::Warning, Answer::No) != Answer::Yes)
            return false;
    }
    return true;
}
