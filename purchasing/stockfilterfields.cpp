/*
 * Checks the supplier field of the inventory filters and fills their lists. A picked supplier's
 * code is only written into its field; the name appears once checkSupplierField runs and finds it
 * through supplierName.
 */
#include "purchasing/stockfilterfields.h"

#include "app/globals.h"
#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screens.h"
#include "reportkit/filterboxes.h"

#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;
using namespace valueconversion;

bool checkSupplierField(Connection& db, QLineEdit* code, QLabel* name) {
    // Cleared first, so that an old name does not stay beside a blank or unknown code.
    name->clear();
    if (code->text().trimmed().isEmpty()) return true;
    const std::optional<int> supplier = typedNumber(code);
    if (const std::optional<QString> found = supplier ? supplierName(db, *supplier) : std::nullopt) {
        name->setText(*found);
        return true;
    }
    dialogs().message(u"Fornecedor Inválido!"_s);
    code->setFocus();
    return false;
}

void pickSupplier(Form* caller, QLineEdit* code) {
    // The choice comes back through this global, and the reset keeps an earlier one from being
    // taken when the picker is dismissed. Reading it right after openScreen relies on the picker
    // being closed by then.
    CodigoSelecionado = 0;
    openScreen(u"Tfrmcfor"_s, caller);
    code->setText(QString::number(CodigoSelecionado));
    code->setFocus();
}

std::optional<QString> supplierName(Connection& db, int code) {
    const ResultSet found =
        db.query(u"select for_nome from fornecedor where for_codigo = :forn"_s, {{u"forn"_s, code}});
    if (found.rows.isEmpty()) return std::nullopt;
    return toText(found.rows[0][0]);
}

void fillGroups(LookupBox* list, Connection& db) {
    list->clear();
    for (const QVariantList& row : db.query(u"select nome, codigo from grupo order by nome"_s).rows)
        list->addItem(toText(row[0]), row[1]);
    list->clearChoice();
}

// Duplicates are not removed here, so `sql` has to do it. Texts are tested trimmed but added as
// stored.
void fillTexts(LookupBox* list, Connection& db, const QString& sql) {
    list->clear();
    for (const QVariantList& row : db.query(sql).rows)
        if (const QString text = toText(row[0]); !text.trimmed().isEmpty()) list->addItem(text);
    list->clearChoice();
}
