// Prints of the keyboard quote and order screen: the A4 order form in a
// preview that can e-mail the quote, or the text layouts on the receipt
// printer, by the company's choice for quotes and for orders.

#include "app/datamodule.h"
#include "app/frmsendmail.h"
#include "app/globals.h"
#include "app/settings.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/valueconversion.h"
#include "platform/report/pdfexport.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screens.h"
#include "sales/orders/balcao1prints.h"
#include "sales/orders/frmbalcao1.h"
#include "sales/orders/orderprints.h"

#include <QDateTime>
#include <QDir>

using namespace Qt::StringLiterals;
using namespace valueconversion;

// Takes the print type from the current row of tblempresa, so that dataset must be open and on the
// company wanted. ImprimePedido below differs just in the column it reads.
void Tfrmbalcao1::ImprimeOrcamento() { printAs(dmvend->tblempresa->fieldByName(u"EMP_TIPOORCA"_s).asInteger()); }

void Tfrmbalcao1::ImprimePedido() { printAs(dmvend->tblempresa->fieldByName(u"EMP_TIPOPEDIDO"_s).asInteger()); }

// Turns the stored type and gBobinaM into one of four outcomes. The two text prints are built and
// written inside the switch and return there; Report alone breaks out and reaches the code after
// it.
void Tfrmbalcao1::printAs(int tipo) {
    switch (balcao1PrintFor(tipo, gBobinaM)) {
    case Balcao1Print::None:
        return;
    case Balcao1Print::Text80:
        writeTextPrint(gBobina, ImprimeTexto80(printData()));
        return;
    case Balcao1Print::Roll40: {
        // The lines are kept because a second copy may follow: both copies then carry the same
        // text and the database is read once.
        const QStringList lines = ImprimeBobina40(printData());
        writeTextPrint(gBobina, lines);
        // With gViasBobina at 1 nothing is asked; at 2 or more the question comes once, after the
        // first copy is written.
        if (gViasBobina > 1 &&
            dialogs().ask(u"Deseja emitir a segunda via?"_s, u"Impressão"_s, DialogButtons::YesNo) == Answer::Yes)
            writeTextPrint(gBobina, lines);
        return;
    }
    case Balcao1Print::Report:
        break;
    }
    // Comes before the form opens and uses the same company and number as the key in printData, so
    // report and text prints concern the same document.
    openDocumentForPrintForms(EmpresaOrcamento, NumeroImpressao);
    openScreen(u"Tfrmpedido1"_s, this, [this](Form& form) {
        // The form is created by name and its class is not known here, so the send callback goes
        // in as a property. The callback holds a pointer to this screen and must not run after the
        // screen is gone.
        form.setProperty(
            "enviar",
            QVariant::fromValue(OrderPrintForm::Send([this](const PageModel& pages) { RLPreviewSetup1Send(pages); })));
    });
}

// The presets are an argument of the call, so the PDF is written and ArquivoAnexo is set before
// EnviaRelatorio starts.
void Tfrmbalcao1::RLPreviewSetup1Send(const PageModel& pages) {
    Tfrmsendmail::EnviaRelatorio(pages, prepareQuoteMail(pages));
}

ReportMailPresets Tfrmbalcao1::prepareQuoteMail(const PageModel& pages) {
    Dataset& empresa = *dmvend->tblempresa;
    QDir(gPastaSistema).mkpath(u"temp"_s);
    // The number is padded to six digits: quote 123 gives temp/orcamento000123.pdf, and a number
    // of seven digits is kept whole.
    ArquivoAnexo =
        QDir(gPastaSistema)
            .filePath(u"temp/orcamento"_s + QString::number(NumeroImpressao).rightJustified(6, u'0') + u".pdf"_s);
    writePdf(pages, ArquivoAnexo);
    return {.text = u"Prezado Cliente, em anexo orçamento conforme solicitação!"_s,
            .message = empresa.fieldByName(u"EMP_FANTASIA"_s).asString(),
            .greeting = empresa.fieldByName(u"EMP_TELEFONE"_s).asString()};
}

// What the text prints show: the document as stored, its items, payments
// and instalments, and this order's received amount and change.
Balcao1PrintData Tfrmbalcao1::printData() const {
    Connection& db = *dmvend->juxdados;
    // Shared by the header, items, payments and instalments queries; the company query has no
    // :orca and gets its own list.
    const Params key{{u"emp"_s, EmpresaOrcamento}, {u"orca"_s, NumeroImpressao}};
    Balcao1PrintData d;
    const ResultSet company = db.query(
        u"select emp_fantasia, emp_mensagem, emp_descricao, emp_cgc, emp_ie, emp_endereco, emp_bairro, emp_telefone "
        "from empresa where emp_empresa = :emp"_s,
        {{u"emp"_s, EmpresaOrcamento}});
    // Without a row the fields keep the defaults of Balcao1PrintData. The indexes follow the order
    // of the select list, so a column added in the middle shifts those after it.
    if (!company.rows.isEmpty()) {
        const QVariantList& c = company.rows[0];
        d.fantasia = c[0].toString();
        d.mensagem = c[1].toString();
        d.descricao = c[2].toString();
        d.cgc = c[3].toString();
        d.ie = c[4].toString();
        d.endereco = c[5].toString();
        d.bairro = c[6].toString();
        d.telefone = c[7].toString();
    }
    // The left joins keep the document when its seller or payment form is not registered; that
    // column is then null and prints as empty text.
    const ResultSet header = db.query(
        u"select o.orc_data, o.orc_hora, o.cli_codigo, o.orc_nome, o.orc_endereco, o.orc_telefone, v.fun_nome, "
        "f.fpg_descricao, o.orc_desconto, o.orc_pedobs from orcamento o "
        "left join funcionario v on v.fun_codigo = o.fun_codigo and v.emp_codigo = o.emp_codigo "
        "left join formapg f on f.fpg_codigo = o.orc_formapg where o.emp_codigo = :emp and o.orc_numero = :orca"_s,
        key);
    d.pedido = PedidoImpressao;
    d.numero = NumeroImpressao;
    if (!header.rows.isEmpty()) {
        const QVariantList& h = header.rows[0];
        d.data = h[0].toDateTime().date();
        d.hora = h[1].toString();
        d.cliente = h[2].toInt();
        d.nome = h[3].toString();
        d.clienteEndereco = h[4].toString();
        d.clienteTelefone = h[5].toString();
        d.vendedor = h[6].toString();
        d.formaPagamento = h[7].toString();
        d.desconto = toCurrency(h[8]);
        d.observacoes = h[9].toString();
    }
    // Ordered by item so the print follows the document. The description comes from the stored
    // item; the product table adds just the reference, which is empty when the product is gone.
    for (const QVariantList& row :
         db.query(u"select i.pro_codigo, i.pro_descricao, p.referencia, i.ite_quantidade, i.ite_unitario, i.ite_total "
                  "from itensorca i left join produtos p on p.pro_codigo = i.pro_codigo "
                  "where i.emp_codigo = :emp and i.orc_numero = :orca order by i.ite_item"_s,
                  key)
             .rows)
        d.items.push_back({row[0].toInt(), row[1].toString(), row[2].toString(), toCurrency(row[3]), toCurrency(row[4]),
                           toCurrency(row[5])});
    for (const QVariantList& row : db.query(u"select opg_descricao, opg_real from orcapg where emp_codigo = :emp and "
                                            "orc_numero = :orca order by opg_ordem"_s,
                                            key)
                                       .rows)
        d.payments.push_back({row[0].toString(), toCurrency(row[1])});
    // In this table the company column is emp_numero, not emp_codigo. The last value pushed is
    // true when fpg_credito is exactly "N"; a form that is not found gives false.
    for (const QVariantList& row : db.query(u"select p.pag_vencimento, p.pag_valor, f.fpg_credito from pagamento p "
                                            "left join formapg f on f.fpg_codigo = p.fpg_codigo "
                                            "where p.emp_numero = :emp and p.orc_numero = :orca order by p.pag_ordem"_s,
                                            key)
                                       .rows)
        d.instalments.push_back({row[0].toDateTime().date(), toCurrency(row[1]), row[2].toString() == u"N"});
    // Both are members of this screen and come from none of the queries above.
    d.recebido = ValorRecebido;
    d.troco = Troco;
    d.today = shopToday();
    d.avanco = gAvancoVen;
    d.compraRef = gCompraRef;
    return d;
}
