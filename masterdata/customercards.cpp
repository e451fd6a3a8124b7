/*
 * Turns customer and supplier records into the value maps a CardSelection holds, and prints postal
 * labels from the customer ones. The map keys are the contract between the two steps:
 * queuePostalLabels reads the names that customerCardRow writes. cityNameOf and postalSender look
 * things up in the data module's shared tables and leave them on another row, so callers must not
 * count on the position of those tables afterwards.
 */
#include "masterdata/customercards.h"

#include "app/datamodule.h"
#include "labels/component/zeduetq.h"
#include "masterdata/cardselection.h"
#include "platform/db/dataset.h"

using namespace Qt::StringLiterals;

namespace {

QString text(const Dataset& d, const QString& column) { return d.fieldByName(column).asString(); }

}  // namespace

QVariantMap customerCardRow(const Dataset& c, const QString& city) {
    const QString email = text(c, u"CLI_EMAIL"_s);
    // A null date comes out invalid here and ends as an empty text in the row.
    const QDate updated = c.fieldByName(u"CLI_DTATUALIZA"_s).asDateTime().date();
    // The street is cut before the number is joined, so a long street cannot push the number out
    // entirely: 36 characters and the space leave 3 of the 40 for it. An e-mail of blanks counts
    // as none.
    return {
        {u"Cli_codigo"_s, c.fieldByName(u"CLI_CODIGO"_s).asInteger()},
        {u"Cid_codigo"_s, c.fieldByName(u"CID_CODIGO"_s).asInteger()},
        {u"Cli_nome"_s, fitted(text(c, u"CLI_NOME"_s), 60)},
        {u"Cli_endereco"_s,
         fitted(text(c, u"CLI_ENDERECO"_s).left(36).trimmed() + u' ' + text(c, u"CLI_ENDNUMERO"_s).trimmed(), 40)},
        {u"Cli_bairro"_s, fitted(text(c, u"CLI_BAIRRO"_s), 30)},
        {u"Cli_estado"_s, fitted(text(c, u"CLI_ESTADO"_s), 2)},
        {u"Cli_cpf"_s, fitted(text(c, u"CLI_CPF"_s), 14)},
        {u"Cli_cgc"_s, fitted(text(c, u"CLI_CGC"_s), 18)},
        {u"Cli_inscrest"_s, text(c, u"CLI_INSCREST"_s)},
        {u"Cli_telefone"_s, fitted(text(c, u"CLI_TELEFONE"_s), 15)},
        {u"Cli_fax"_s, fitted(text(c, u"CLI_FAX"_s), 15)},
        {u"Cli_e-mail"_s, fitted(email.trimmed().isEmpty() ? u"."_s : email, 50)},
        {u"Cli_cep"_s, fitted(text(c, u"CLI_CEP"_s), 9)},
        {u"Cli_obsv"_s, fitted(text(c, u"CLI_OBSV"_s), 200)},
        {u"cidade"_s, fitted(city, 30)},
        {u"Cli_dtatualiza"_s, updated.isValid() ? updated.toString(u"dd/MM/yyyy"_s) : QString()},
    };
}

// Unlike the customer's row, the values keep their database types and full length, and the keys
// are the upper-case column names. QVariantMap keys are case-sensitive, so field lists for
// suppliers must be spelled this way.
QVariantMap supplierCardRow(const Dataset& s, const QString& city) {
    QVariantMap row{{u"CIDADE"_s, city}};
    for (const char* column : {"FOR_CODIGO", "CID_CODIGO", "FOR_NOME", "FOR_ENDERECO", "FOR_BAIRRO", "FOR_ESTADO",
                               "FOR_CPF", "FOR_CGC", "FOR_INSCREST", "FOR_TELEFONE", "FOR_FAX", "FOR_CEP", "FOR_OBSV"})
        row.insert(QLatin1String(column), s.fieldByName(QLatin1String(column)).value());
    return row;
}

// A null code or a closed city table gives an empty name without a search.
QString cityNameOf(const QVariant& city) {
    Dataset& cities = *dmvend->tblcidade;
    if (city.isNull() || !cities.isActive()) return {};
    return cities.locate(u"CID_CODIGO"_s, city) ? text(cities, u"CID_NOME"_s) : QString();
}

// Uses both tables as they stand, without opening them. When the company's city is not found, city
// and state stay empty and the rest is still filled.
SenderAddress postalSender() {
    Dataset& company = *dmvend->tblempresa;
    company.first();
    SenderAddress sender{text(company, u"EMP_DESCRICAO"_s),
                         text(company, u"EMP_ENDERECO"_s),
                         text(company, u"EMP_NUMERO"_s),
                         text(company, u"EMP_CEP"_s),
                         text(company, u"EMP_BAIRRO"_s),
                         {},
                         {}};
    Dataset& cities = *dmvend->tblcidade;
    if (cities.locate(u"CID_CODIGO"_s, company.fieldByName(u"CID_CODIGO"_s).value())) {
        sender.city = text(cities, u"CID_NOME"_s);
        sender.state = text(cities, u"CID_ESTADO"_s);
    }
    return sender;
}

// Each pass queues the lines of one label and then prints it, so an empty selection prints
// nothing. The rows must come from customerCardRow: a key missing from the map prints as blank
// text.
void queuePostalLabels(TZEDuETQ& etq, const CardSelection& selection, const SenderAddress& sender) {
    // Takes the vertical position before the multipliers, while ImprimirTexto wants it after them;
    // mind the order when adding a line.
    const auto line = [&](int font, int vertical, int horizontalMultiplier, int verticalMultiplier,
                          const QString& value) {
        etq.ImprimirTexto(TZEDuETQOrientacao::orNormal, font, horizontalMultiplier, verticalMultiplier, vertical, 40,
                          value, 0, false);
    };
    for (int i = 0; i < selection.size(); ++i) {
        const QVariantMap& c = selection.row(i);
        const auto value = [&](const char* field) { return c.value(QLatin1String(field)).toString(); };
        // The code is padded to six digits, 42 becoming "000042"; a longer code is printed whole.
        line(2, 650, 2, 1,
             u"DESTINATARIO          "_s + QString::number(c.value(u"Cli_codigo"_s).toInt()).rightJustified(6, u'0'));
        line(1, 580, 2, 2, value("Cli_nome"));
        line(1, 540, 2, 2, value("Cli_endereco"));
        line(1, 500, 2, 2, value("Cli_bairro"));
        line(1, 460, 2, 2, value("cidade") + u"   "_s + value("Cli_estado"));
        line(1, 420, 2, 2, u"CEP: "_s + value("Cli_cep"));
        line(2, 220, 2, 1, u"REMETENTE"_s);
        line(1, 170, 2, 2, sender.name);
        line(1, 130, 2, 2, sender.street.trimmed() + u", "_s + sender.number);
        line(1, 90, 2, 2, u"CEP "_s + sender.zip + u" - "_s + sender.district);
        line(1, 60, 2, 2, sender.city + u"  "_s + sender.state);
        // Closes the label, so it has to follow all of its lines.
        etq.Imprimir(1, etq.Avanco());
    }
}
