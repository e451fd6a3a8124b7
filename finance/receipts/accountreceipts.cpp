/*
 * Prints the receipt of one account entry, or the account's statement, in the layout chosen by
 * global settings. printPaymentReceipt tests gRecibo first: "1" prints a balance receipt, "A4"
 * goes to a preview, and other values collect the account's lines for a narrow or wide layout. The
 * dataset's current row selects the entry, so the caller must place it beforehand. After a narrow
 * or wide receipt or a statement, the dataset is left on its last row.
 */
#include "finance/receipts/accountreceipts.h"

#include "app/textreportoutput.h"
#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "finance/receipts/frmrecibo.h"
#include "finance/receipts/receiptlayouts.h"
#include "finance/receipts/receiptoutput.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/device/mp2032.h"
#include "platform/device/portmap.h"
#include "platform/settings/inifile.h"
#include "platform/ui/dialogs.h"

using namespace Qt::StringLiterals;

namespace {

ReceiptCompany currentCompany() {
    Dataset& e = *dmvend->tblempresa;
    auto text = [&e](const QString& f) { return e.fieldByName(f).asString(); };
    // The values fill the members by position, so this order must follow the struct's declaration.
    ReceiptCompany company{text(u"EMP_DESCRICAO"_s), text(u"EMP_FANTASIA"_s), text(u"EMP_ENDERECO"_s),
                           text(u"EMP_NUMERO"_s),    text(u"EMP_BAIRRO"_s),   text(u"EMP_TELEFONE"_s),
                           text(u"EMP_CGC"_s),       text(u"EMP_IE"_s),       text(u"EMP_MENSAGEM1"_s)};
    const ResultSet city = dmvend->zcon->query(u"select cid_nome, cid_estado from cidade where cid_codigo = :c"_s,
                                               {{u"c"_s, e.fieldByName(u"CID_CODIGO"_s).value()}});
    if (!city.rows.isEmpty()) {
        company.cidade = city.rows.front()[0].toString();
        company.estado = city.rows.front()[1].toString();
    }
    return company;
}

void printText(const QStringList& lines, bool cut) {
    // A gViasRecibo other than 2 counts as 1, so 0 or 3 asks for one copy. The cut needs both the
    // caller's request and the setting.
    writeReceiptText(programPorts(), gBobina, lines, gViasRecibo == 2 ? 2 : 1, cut && gCortaBobina == u"S"_s);
}

// Every entry of the account, in list order; the dataset comes back to its row.
QList<AccountLine> accountLines(Dataset& r) {
    const int current = r.currentRow();
    QList<AccountLine> lines;
    // Fetching everything first makes recordCount cover the whole account, not just the rows read
    // so far.
    r.fetchAll();
    for (int row = 0; row < r.recordCount(); ++row) {
        r.setCurrentRow(row);
        lines << AccountLine{r.fieldByName(u"CTR_TITULAR"_s).asString(),   r.fieldByName(u"CTR_PGTO"_s).asDate(),
                             r.fieldByName(u"CTR_VENCTO"_s).asDate(),      r.fieldByName(u"CTR_DEBITO"_s).asCurrency(),
                             r.fieldByName(u"CTR_CREDITO"_s).asCurrency(), r.fieldByName(u"CTR_SALDO"_s).asCurrency()};
    }
    if (current >= 0) r.setCurrentRow(current);
    return lines;
}

void previewA4Receipt(Dataset& r, const ReceiptCompany& company, Currency amount, QWidget* parent) {
    A4Receipt receipt{company,
                      dmvend->tblcliente->fieldByName(u"CLI_NOME"_s).asString(),
                      amount,
                      r.fieldByName(u"CTR_TITULAR"_s).asString(),
                      r.fieldByName(u"CTR_CREDITO"_s).asCurrency(),
                      r.fieldByName(u"CTR_PGTO"_s).asDate()};
    // The receipt names the entry's own sales document, when it exists.
    EmpresaOrcamento = 0;
    // Both globals are cleared before the lookup, so an entry without a sales document does not
    // keep the previous receipt's number.
    NumeroOrcamento = 0;
    const QVariant entryCompany = r.fieldByName(u"EMP_CODIGO"_s).value();
    const int document = r.fieldByName(u"ORC_NUMERO"_s).asInteger();
    if (document >= 1 &&
        !dmvend->zcon
             ->value(u"select orc_numero from orcamento where emp_codigo = :emp and orc_numero = :orca"_s,
                     {{u"emp"_s, entryCompany}, {u"orca"_s, document}})
             .isNull()) {
        EmpresaOrcamento = entryCompany.toInt();
        NumeroOrcamento = document;
        receipt.order = document;
    }
    // A missing or unreadable file gives a null image, not an error.
    receipt.logo = QImage(gPastaSistema + u"logo.jpg"_s);
    const Tfrmrecibo form(receipt);
    if (form.hasNegativeAmount()) {
        dialogs().warning(u"O recibo não pode ser emitido para um valor negativo."_s, u"Atenção"_s);
        return;
    }
    form.preview(parent);
}

}  // namespace

void printPaymentReceipt(Dataset& r, const QString& caption, const PaymentReceipt& receipt, QWidget* parent) {
    const ReceiptCompany company = currentCompany();
    if (gRecibo == u"1"_s) {
        const QStringList lines =
            balanceReceipt(company, caption, receipt.balance, receipt.amount, shopToday());
        // This layout ignores gViasRecibo and asks for no cut; a second copy is offered by
        // question instead.
        writeReceiptText(programPorts(), gBobina, lines, 1, false);
        if (dialogs().confirm(u"Deseja emitir segunda via do recibo?"_s, u"Recibo"_s))
            writeReceiptText(programPorts(), gBobina, lines, 1, false);
        return;
    }
    if (gRecibo == u"A4"_s) {
        previewA4Receipt(r, company, receipt.amount, parent);
        return;
    }
    const QList<AccountLine> lines = accountLines(r);
    if (lines.isEmpty()) return;
    // accountLines put the dataset back on its row, so this index still points at the chosen
    // entry; -1 becomes the first line.
    const int current = qMax(0, r.currentRow());
    const AccountLine& entry = lines[current];
    if (gRecibo == u"5"_s || gBobinaM.toUpper() == u"EPSON"_s) {
        using Source = PaymentReceipt::Source;
        // Only OwnCredit takes the amount from the entry: a credit of 80.00 prints 80.00 whatever
        // receipt.amount holds.
        const Currency amount = receipt.source == Source::OwnCredit ? entry.credit : receipt.amount;
        // A picked date is used as given, a typed amount is dated today, and otherwise the entry's
        // own payment date stands.
        const QDate date = receipt.source == Source::PickedDate    ? receipt.pickedDate
                           : receipt.source == Source::TypedAmount ? shopToday()
                                                                   : entry.payment;
        // The balance is the last line's, so it shows where the whole account stands and not the
        // balance at this entry.
        printText(narrowReceipt(company, caption, amount, date, lines.back().balance, gAvancoRec), true);
    } else {
        const QStringList text =
            wideReceipt(company, caption, lines, current, gBobinaM, gTela != u"PGPX"_s, gAvancoRec);
        if (gBobinaM == u"BEMA"_s) {
            Mp2032 library(programPorts());
            if (!printThroughBematech(library, gBobinaUsb, text))
                dialogs().message(u"Problemas para inicializar a impressora"_s);
        } else {
            printText(text, false);
        }
    }
    r.last();
}

void printAccountStatement(Dataset& r, const QString& caption) {
    const QList<AccountLine> lines = accountLines(r);
    if (lines.isEmpty()) return;
    // The statement gets every line plus the current index, with no current row taken as the
    // first.
    printText(rollStatement(currentCompany(), caption, lines, qMax(0, r.currentRow()), gAvancoRec), true);
    r.last();
}
