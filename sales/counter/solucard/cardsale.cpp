/*
 * Prepares the figures of a card sale: amounts as floats, the items as receipt lines and the
 * sale's NSU. receiptLines passes both prices of an item through cardAmount.
 */
#include "sales/counter/solucard/cardsale.h"

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/text/currency.h"

using namespace Qt::StringLiterals;

// Rounds while the amount is still a Currency, so the conversion to binary comes last.
float cardAmount(Currency amount) { return float(amount.rounded(2).toDouble()); }

// Walks the dataset itself and leaves it at its end; an inactive one gives no lines.
std::vector<CamposEspelhoCupom> receiptLines(Dataset& items, const Prescription& prescription, const QDateTime& now) {
    // 01/01/2010 itself does not count as a prescription date, nor does an invalid one.
    const bool prescribed = prescription.date.isValid() && prescription.date > QDate(2010, 1, 1);
    // On 5 March at 14:07 the substitute is "03051407".
    const QString number = prescription.number.isEmpty() ? now.toString(u"MMddHHmm"_s) : prescription.number;
    std::vector<CamposEspelhoCupom> lines;
    if (!items.isActive()) return lines;
    for (items.first(); !items.eof(); items.next()) {
        CamposEspelhoCupom line;
        const QString barCode = items.fieldByName(u"PRO_CODBARRAS"_s).asString();
        // A blank bar code is replaced by the product code.
        line.CodigoDeBarras = barCode.trimmed().isEmpty() ? items.fieldByName(u"PRO_CODIGO"_s).asString() : barCode;
        // Whole units only; halves go to the even number, and nothing sells as 0.
        const int quantity = int(items.fieldByName(u"ITE_QUANTIDADE"_s).asCurrency().rounded(0).whole());
        line.Quantidade = quantity == 0 ? 1 : quantity;
        line.ValorVendaSemDesconto = cardAmount(items.fieldByName(u"ITE_UNITARIO"_s).asCurrency());
        line.ValorVendaComDesconto = cardAmount(items.fieldByName(u"ITE_TOTAL"_s).asCurrency());
        line.DescricaoDoProduto = items.fieldByName(u"PRO_DESCRICAO"_s).asString();
        line.TipoDoDocumento = u"ORCAMENTO"_s;
        line.NumeroDoDocumento = items.fieldByName(u"ORC_NUMERO"_s).asString();
        if (prescribed) {
            line.DataDaReceita = prescription.date.toString(u"dd/MM/yyyy"_s);
            line.NumeroDareceita = number;
        }
        lines.push_back(line);
    }
    return lines;
}

// Zero-padded to six digits: a drawn 42 gives "000042", 999999 stays, and 1000000 gives "000001".
QString nextCardNsu(Connection& db) {
    const qint64 drawn = db.nextGeneratorValue(u"GEN_NSU_CARTAO"_s);
    // 1 to 999999, then again from 1.
    return u"%1"_s.arg((drawn - 1) % 999999 + 1, 6, 10, QLatin1Char('0'));
}
