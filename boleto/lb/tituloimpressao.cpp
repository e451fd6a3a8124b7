// Printing of a title: the boleto layout filled, previewed, chained, printed.
#include "boleto/lb/titulo.h"

#include "boleto/lb/aplicarmascara.h"
#include "boleto/lb/layoutboleto.h"
#include "boleto/lb/lberror.h"
#include "platform/clock/shopclock.h"
#include "platform/report/reportlayout.h"
#include "platform/report/reportpreview.h"
#include "platform/report/reportprinter.h"
#include "platform/text/cep.h"
#include "platform/ui/dialogs.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace {

// A null date gives an empty string, so a title without that date prints a blank field instead of
// failing.
QString data(const QDate& d) { return d.toString(u"dd/MM/yyyy"); }
QString reais(Currency valor) { return u"R$ "_s + valor.format(2); }

// The lines printed under "Instruções": what the amounts and dates ask for,
// then the title's own lines.
QStringList linhasInstrucao(const TLBTitulo& t) {
    // The order here is the printed order: protest, rebate, discount, interest, then the title's
    // own lines. A zero amount or a null protest date adds no line.
    QStringList linhas;
    if (t.DataProtesto.isValid()) linhas << u"Protestar em "_s + data(t.DataProtesto);
    // The rebate line always names a limit, falling back to the due date. The discount and
    // interest lines below simply leave the date clause out when they have none.
    if (!t.ValorAbatimento.isZero())
        linhas << u"Conceder abatimento de "_s + reais(t.ValorAbatimento) + u" para pagamento até "_s +
                      data(t.DataAbatimento.isValid() ? t.DataAbatimento : t.DataVencimento);
    if (!t.ValorDesconto.isZero()) {
        QString linha = u"Conceder desconto de "_s + reais(t.ValorDesconto) + u" por dia de antecipação"_s;
        if (t.DataDesconto.isValid()) linha += u" para pagamento até "_s + data(t.DataDesconto);
        linhas << linha;
    }
    if (!t.ValorMoraJuros.isZero()) {
        QString linha = u"Cobrar juros de "_s + reais(t.ValorMoraJuros) + u" por dia de atraso"_s;
        if (t.DataMoraJuros.isValid()) linha += u" para pagamento a partir de "_s + data(t.DataMoraJuros);
        linhas << linha;
    }
    return linhas + t.Instrucoes;
}

QString documentoSacado(const TRLPessoa& sacado) {
    switch (sacado.TipoInscricao) {
    case tiPessoaFisica:
        return u"CPF: "_s + AplicarMascara(u"!000\\.000\\.000\\-00;0; "_s, sacado.NumeroCPFCGC);
    case tiPessoaJuridica:
        return u"CNPJ: "_s + AplicarMascara(u"!00\\.000\\.000\\/0000\\-00;0; "_s, sacado.NumeroCPFCGC);
    // Other kinds of registration have no mask, so the number is printed as stored, without a
    // label.
    case tiOutro:
        break;
    }
    return sacado.NumeroCPFCGC;
}

QString impressoraInstalada(const QString& nome) {
    // An empty name stands for the default printer, so a configured printer that was since removed
    // does not stop the preview or the printing.
    return printerInstalled(nome) ? nome : QString();
}

// A preview of several boletos is titled after all of them, each named once.
void mostrar(const std::vector<TLayoutBoleto*>& layouts, const TLBTitulo& titulo) {
    std::vector<Report*> reports;
    QStringList titles;
    for (TLayoutBoleto* layout : layouts) {
        // The reports are borrowed from the layouts, so callers keep the layouts alive until this
        // function returns.
        reports.push_back(&layout->LayoutBoleto);
        if (!titles.contains(layout->LayoutBoleto.title)) titles << layout->LayoutBoleto.title;
    }
    PageModel pages = layoutReports(reports);
    pages.title = titles.join(u"; "_s);
    ReportPreview preview(std::move(pages));
    // The pages were moved into the preview above, so the title has to be read back from its model
    // and not from the local variable.
    preview.setPdfInfo({preview.model().title, {}, {}});
    preview.setPrintSettings({.printerName = impressoraInstalada(titulo.Impressora), .showSetup = true});
    if (titulo.EnviarVisualizacao) preview.setSendHandler(titulo.EnviarVisualizacao);
    preview.showModal();
}

}  // namespace

// Fills one layout from the title and is shared by preview, chain and printing. It throws when the
// bank has no rules, the payer has no usable CEP or the barcode cannot be drawn; the layout is
// then only partly filled and must be discarded.
void TLBTitulo::PreencherLayout(TLayoutBoleto& layout) {
    const TLBTextosBoleto textos = FormatarBoleto();
    const QStringList instrucoes = linhasInstrucao(*this);
    layout.PrintDialog = PrintDialog;

    TLBanco& banco = Cedente.ContaBancaria.Banco;
    layout.LayoutBoleto.title = u"Cobrança - "_s + banco.Nome() + u" - Sacado: "_s + Sacado.Nome;
    // Bank 033 is printed by its code alone; the others get code, hyphen and digit.
    const QString numeroBanco = banco.Codigo() == u"033" ? banco.Codigo() : banco.Codigo() + u'-' + banco.Digito();

    const TRLEndereco& e = Sacado.Endereco;
    const QString cep = printedCep(e.CEP);
    if (cep.isEmpty()) throw LBError(missingCepMessage({Sacado.Nome}));
    // Separators only between parts there are: a street without a number
    // (a billing street) ends in no comma.
    QString rua = e.Rua.trimmed();
    if (!e.Numero.trimmed().isEmpty()) rua += u", "_s + e.Numero.trimmed();
    if (!e.Complemento.trimmed().isEmpty()) rua += u"   "_s + e.Complemento.trimmed();
    rua = rua.toUpper();
    const QString cidade = (cep + u"    "_s + e.Bairro + u"    "_s + e.Cidade + u"    "_s + e.Estado).toUpper();
    // A zero or negative amount leaves the printed field blank, but the barcode below is still
    // built from ValorDocumento; zero goes into it as ten zeros.
    const QString valor = ValorDocumento > Currency() ? ValorDocumento.format(2) : QString();

    // The layout repeats its fields in three parts, told apart by a suffix: "txtNomeSacado"
    // becomes txtNomeSacado1, txtNomeSacado2 and txtNomeSacado3.
    for (int n = 1; n <= 3; ++n) {
        const auto set = [&layout, n](const char* field, const QString& text) {
            layout.setText(QString::fromLatin1(field) + QString::number(n), text);
        };
        set("txtNumeroBanco", numeroBanco);
        set("txtLocalPagamento", LocalPagamento.toUpper());
        set("txtDataVencimento", data(DataVencimento));
        set("txtNomeCedente", Cedente.Nome.toUpper());
        set("txtCodigoCedente", textos.TextoAgenciaCodigo);
        set("txtNumeroDocumento", NumeroDocumento);
        set("txtDataProcessamento", data(shopToday()));
        set("txtNossoNumero", textos.TextoNossoNumero);
        set("txtEspecie", u"R$"_s);
        set("txtValorDocumento", valor);
        set("txtNomeSacado", Sacado.Nome.toUpper());
        layout.setPicture(u"imgBanco%1"_s.arg(n), TLayoutBoleto::logo(banco.ImagemBanco()));
        // Part 1 takes only the fields set so far. A field needed there must be set above this
        // line; those below exist for parts 2 and 3.
        if (n == 1) continue;
        set("txtReferencia", Referencia);
        set("txtDataDocumento", data(DataDocumento));
        set("txtEspecieDoc", textos.TextoEspecieDoc);
        set("txtAceite", AceiteDocumento == adSim ? u"S"_s : u"N"_s);
        set("txtUsoBanco", n == 2 ? Versao() : QString());
        // Set to empty on purpose, so these boxes print blank whatever text the layout held.
        for (const char* vazio : {"txtQuantidade", "txtValorMoeda", "txtDesconto", "txtMoraMulta", "txtValorCobrado"})
            set(vazio, QString());
        set("txtCarteira", textos.TextoCarteira);
        set("txtCodigoBaixa", textos.TextoNossoNumero);
        set("txtCpfCnpjSacado", documentoSacado(Sacado));
        set("txtEnderecoSacado", rua);
        set("txtCidadeSacado", cidade);
        set("txtSacadorAvalista", Sacado.SacadorAvalista.toUpper());
        layout.setLines(u"txtInstrucoes%1"_s.arg(n), instrucoes);
    }
    layout.setText(u"txtLinhaDigitavel"_s, CodigoBarra().LinhaDigitavel());
    const TRLCobCodBar barras = CodigoBarra();
    // A width of zero means there are no bars to draw, so the title is refused with the offending
    // code in the message instead of being shown without a barcode.
    if (barras.Largura() == 0) throw LBError(u"Código de barras inválido: %1"_s.arg(barras.Codigo));
    layout.setBarcode(barras);
}

void TLBTitulo::Visualizar() {
    if (Layouts.layouts.empty()) {
        TLayoutBoleto layout;
        PreencherLayout(layout);
        layout.setDeliveryReceiptVisible(Tag == 0);
        mostrar({&layout}, *this);
        return;
    }
    // The chain is freed however the preview ends.
    const TLBLayoutChain chain = std::move(Layouts);
    // The member is reset before the preview opens, so the next Visualizar starts from an empty
    // chain even if this one throws.
    Layouts = TLBLayoutChain();
    std::vector<TLayoutBoleto*> layouts;
    // These raw pointers stay valid because the local chain owns the layouts until the preview has
    // closed.
    for (const auto& layout : chain.layouts) layouts.push_back(layout.get());
    layouts.front()->setDeliveryReceiptVisible(Tag == 0);
    mostrar(layouts, *this);
}

// The layout joins the chain before it is filled, so a failure would leave a half-filled page
// behind. The handler therefore drops the entire chain, including boletos added earlier, and
// passes the error on: after an exception the caller has to add them all again.
void TLBTitulo::AdicionarBoleto() {
    try {
        Layouts.layouts.push_back(std::make_unique<TLayoutBoleto>());
        PreencherLayout(*Layouts.layouts.back());
    } catch (...) {
        Layouts = TLBLayoutChain();
        throw;
    }
}

// Prints the title's own boleto only; those waiting in Layouts are neither printed nor dropped.
void TLBTitulo::Imprimir() {
    TLayoutBoleto layout;
    PreencherLayout(layout);
    PrintOptions options;
    options.printerName = impressoraInstalada(Impressora);
    // Without a dialog function the job goes straight to the printer. With one, a refused choice
    // makes printReport return false, which becomes LBAbort below.
    if (layout.PrintDialog)
        options.dialog = [](QPrinter& printer) { return dialogs().choosePrinter(printer, u"Imprimir"_s); };
    if (!printReport(layoutReport(layout.LayoutBoleto), options)) throw LBAbort();
}
