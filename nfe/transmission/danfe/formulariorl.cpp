/*
 * Carries report forms from their design to paper, preview or PDF. Printing and PDF writing both
 * pass through prepararEMontar, which fills the forms and lays them out as pages; each sets
 * AjusteLarguraPDF before that call, so the value is in place while the form is prepared. Banda,
 * Elemento and ParaCadaElemento all walk the bands collected by bandas. Lookups return the first
 * match, so a repeated name hides the later control or band. The remaining helpers build the
 * controls and bands that a form is designed with.
 */
#include "nfe/transmission/danfe/formulariorl.h"

#include "nfe/model/nfe.h"
#include "nfe/transmission/danfe/dfereportfortes.h"
#include "nfe/transmission/danfe/formatos.h"
#include "nfe/transmission/danfe/nfedanferl.h"
#include "nfe/transmission/danfe/unidades.h"

#include "platform/report/reportlayout.h"
#include "platform/report/reportpreview.h"
#include "platform/report/reportprinter.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

const QString CriadorPDF = u"Projeto ZEDu (Componente NF-e)"_s;

PdfInfo InfoPDFDaNota(const QString& titulo, const TNFe* nfe, bool comValorTotal) {
    PdfInfo pdf;
    pdf.creator = CriadorPDF;
    if (!nfe) return pdf;
    const QString numero = FormatarNumeroNF(nfe->ide.nNF);
    pdf.title = titulo + numero;
    pdf.keywords = u"Número:"_s + numero + u"; Data de emissão: "_s + FormatarData(nfe->ide.dEmi) +
                   u"; Destinatário: "_s + nfe->dest.xNome + u"; CNPJ: "_s + nfe->dest.CNPJCPF;
    if (comValorTotal) pdf.keywords += u"; Valor total: "_s + FormatarDinheiro(nfe->total.ICMSTot.vNF);
    return pdf;
}

namespace {

ReportBand* bandaDaSecao(ReportSection& secao, const QString& nome) {
    for (std::optional<ReportBand>* b : {&secao.header, &secao.footer})
        if (*b && (*b)->name == nome) return &**b;
    if (secao.detail.name == nome) return &secao.detail;
    for (ReportSection& sub : secao.subDetails)
        if (ReportBand* achada = bandaDaSecao(sub, nome)) return achada;
    return nullptr;
}

// Header and footer come before the detail, so this is a search order and not the printing order.
// The pointers refer to bands inside the report itself and must not outlive it.
void bandasDaSecao(ReportSection& secao, std::vector<ReportBand*>& bandas) {
    for (std::optional<ReportBand>* b : {&secao.header, &secao.footer})
        if (*b) bandas.push_back(&**b);
    bandas.push_back(&secao.detail);
    for (ReportSection& sub : secao.subDetails) bandasDaSecao(sub, bandas);
}

// Optional bands that the report does not have are skipped, so callers need no null checks.
std::vector<ReportBand*> bandas(Report& relatorio) {
    std::vector<ReportBand*> todas;
    for (std::optional<ReportBand>* b : {&relatorio.titleBand, &relatorio.pageHeader, &relatorio.columnHeader,
                                         &relatorio.summary, &relatorio.pageFooter})
        if (*b) todas.push_back(&**b);
    bandasDaSecao(relatorio.detail, todas);
    return todas;
}

PageModel prepararEMontar(const std::vector<TFormularioRL*>& formularios) {
    std::vector<Report*> relatorios;
    for (TFormularioRL* f : formularios) {
        // Preparar has to run before RelatoriosImpressos, whose answer holds only for a prepared
        // form. The reports of all forms are collected first and go to the layout in a single
        // call, in the order of the forms.
        f->Preparar();
        for (Report* r : f->RelatoriosImpressos()) relatorios.push_back(r);
    }
    return layoutReports(relatorios);
}

}  // namespace

// Searches the designed reports, including those that may not print. The result is a reference
// into the form, so changes to it alter the form directly. An unknown name raises
// std::logic_error, never a null result.
ReportBand& TFormularioRL::Banda(const QString& nome) {
    for (Report* r : Relatorios())
        for (ReportBand* b : bandas(*r))
            if (b->name == nome) return *b;
    throw std::logic_error(("Banda inexistente: " + nome).toStdString());
}

ReportElement& TFormularioRL::Elemento(const QString& nome) {
    for (Report* r : Relatorios())
        for (ReportBand* b : bandas(*r))
            if (ReportElement* e = b->element(nome)) return *e;
    throw std::logic_error(("Controle inexistente: " + nome).toStdString());
}

// Also reaches controls in bands that are hidden or in reports that end up not printing.
void TFormularioRL::ParaCadaElemento(const std::function<void(ReportElement&)>& acao) {
    for (Report* r : Relatorios())
        for (ReportBand* b : bandas(*r))
            for (ReportElement& e : b->elements) acao(e);
}

void ImprimirFormularios(const std::vector<std::unique_ptr<TFormularioRL>>& formularios, TZEDuDFeReport& impressora,
                         const QString& titulo, const PdfInfo& pdf) {
    // Without forms, neither a preview nor a printer dialog opens.
    if (formularios.empty()) return;
    std::vector<TFormularioRL*> lista;
    for (const auto& f : formularios) {
        // Undoes the 10 that SalvarFormularioPDF leaves on a form, in case the same form is
        // printed after being saved.
        f->AjusteLarguraPDF = 0;
        lista.push_back(f.get());
    }
    // The preview title set on the printer takes precedence over the one passed in. The pages are
    // laid out before the choice between preview and printer, so both get the same ones.
    ExibirOuImprimir(
        prepararEMontar(lista), impressora.MostraPreview, TDFeReportFortes::ConfigurarImpressao(impressora),
        impressora.TituloPreview.isEmpty() ? titulo : impressora.TituloPreview, pdf, impressora.EnviarPreview);
}

void ExibirOuImprimir(PageModel paginas, bool previa, const PrintOptions& opcoes, const QString& titulo,
                      const PdfInfo& pdf, const std::function<void(const PageModel&)>& enviar) {
    // The preview takes over the pages and blocks until it is closed; the print options are not
    // used on this path.
    if (previa) {
        ReportPreview preview(std::move(paginas));
        preview.setWindowTitle(titulo);
        if (enviar) preview.setSendHandler(enviar);
        preview.setPdfInfo(pdf);
        preview.showModal();
        return;
    }
    printReport(paginas, opcoes);
}

PageModel PrepararEMontar(TFormularioRL& formulario) { return prepararEMontar({&formulario}); }

void SalvarFormularioPDF(TFormularioRL& formulario, const QString& arquivo, const PdfInfo& pdf) {
    // Resolved first, so an empty name or a folder that cannot be created raises before the form
    // is prepared.
    const QString nome = TDFeReportFortes::ConfigurarPDF(arquivo);
    formulario.AjusteLarguraPDF = 10;
    PageModel paginas = prepararEMontar({&formulario});
    // Changes the pages already laid out, not the design, so a later print of the form keeps its
    // own pens. The default of 0 leaves the rectangles as they were drawn.
    if (const double pena = formulario.EspessuraRetangulosPDF(); pena > 0)
        for (Page& pagina : paginas.pages)
            for (PageItem& item : pagina.items)
                if (item.kind == PageItem::Kind::Rectangle) item.penWidth = pena;
    TDFeReportFortes::GravarPDF(paginas, nome, pdf);
}

QFont FonteRL(const QString& familia, double pontos, bool negrito) {
    QFont fonte(familia);
    fonte.setPointSizeF(pontos);
    fonte.setBold(negrito);
    return fonte;
}

ReportElement RotuloRL(const QString& nome, double esquerda, double topo, double largura, double altura,
                       const QString& texto, const QFont& fonte, Qt::Alignment alinhamento) {
    ReportElement e = ReportElement::label(nome, retangulo(esquerda, topo, largura, altura), texto);
    e.font = fonte;
    e.alignment = alinhamento;
    return e;
}

ReportElement MemoRL(const QString& nome, double esquerda, double topo, double largura, double altura,
                     const QString& texto, const QFont& fonte) {
    ReportElement e = ReportElement::memo(nome, retangulo(esquerda, topo, largura, altura), texto);
    e.font = fonte;
    e.alignment = Qt::AlignLeft | Qt::AlignTop;
    return e;
}

ReportElement CaixaRL(double esquerda, double topo, double largura, double altura, const QString& nome) {
    ReportElement e = ReportElement::rectangle(retangulo(esquerda, topo, largura, altura), mm(1));
    e.name = nome;
    return e;
}

ReportElement LinhaRL(double esquerda, double topo, double largura, double altura, const QString& nome) {
    ReportElement e = ReportElement::line(retangulo(esquerda, topo, largura, altura), mm(1));
    e.name = nome;
    return e;
}

ReportSection BandaUnica(ReportBand banda) {
    ReportSection secao;
    // The name must be copied before the move below, which may leave the band's own name empty.
    secao.name = banda.name;
    secao.detail = std::move(banda);
    // Record 1 is accepted and record 2 refused, which ends the section after one band.
    secao.onDataRecord = [](int registro) { return registro == 1; };
    return secao;
}

void Exibir(ReportBand& banda, bool visivel) {
    // Replaces whatever before-print handler the band had, so a handler that also does other work
    // is lost.
    banda.beforePrint = [visivel](ReportBand&) { return visivel; };
}

// A band without a handler counts as visible. Otherwise the handler really runs, so any side
// effect it has happens here as well as during the report.
bool Visivel(ReportBand& banda) { return !banda.beforePrint || banda.beforePrint(banda); }

QString CampoRL(ReportBand& banda, const QString& nomeValor, double esquerda, double topo, double largura,
                const QString& legenda, const QString& fonte) {
    // The field is 28 units high: with topo 40 the caption takes 40 to 52 and the value 52 to 68.
    // The caption can be found by the value's name plus "_Legenda"; the value starts empty, to be
    // filled through its own name.
    banda.add(RotuloRL(nomeValor + u"_Legenda"_s, esquerda, topo, largura, 12, legenda, FonteRL(fonte, 6)));
    banda.add(RotuloRL(nomeValor, esquerda, topo + 12, largura, 16, {}, FonteRL(fonte, 9, true)));
    return nomeValor;
}
