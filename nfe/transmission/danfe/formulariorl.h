#pragma once
// A fiscal report form: its reports as designed, a preparation that fills
// them from the data, and the routines that print, preview or write the
// prepared forms. Helpers build and find bands and controls by name.

#include "platform/report/pagemodel.h"
#include "platform/report/pdfexport.h"
#include "platform/report/reportprinter.h"
#include "platform/report/report.h"

#include <functional>
#include <QFont>
#include <memory>
#include <vector>

class TNFe;
class TZEDuDFeReport;
class TZEDuNFeDANFeRL;

class TFormularioRL {
public:
    virtual ~TFormularioRL() = default;

    TZEDuNFeDANFeRL* ComponenteDANFE = nullptr;
    int AjusteLarguraPDF = 0;  // 10 while written as PDF: marked labels narrow by it

    // The form's reports as designed, in page order.
    virtual std::vector<Report*> Relatorios() = 0;
    // The reports that print, once the form is prepared.
    virtual std::vector<Report*> RelatoriosImpressos() { return Relatorios(); }
    // The before-print of the form: fills the reports from the data.
    virtual void Preparar() = 0;
    // The pen of every rectangle in the PDF, when the form asks for one.
    virtual double EspessuraRetangulosPDF() const { return 0; }

    ReportBand& Banda(const QString& nome);
    ReportElement& Elemento(const QString& nome);
    void ParaCadaElemento(const std::function<void(ReportElement&)>& acao);
};

// Prepares the forms, lays them out as one job (each numbering its own
// pages) and previews or prints it; the preview's PDF gets `pdf`.
void ImprimirFormularios(const std::vector<std::unique_ptr<TFormularioRL>>& formularios, TZEDuDFeReport& impressora,
                         const QString& titulo, const PdfInfo& pdf);
// The pages previewed (modal, with a send button when `enviar` is set) or
// sent to the printer.
void ExibirOuImprimir(PageModel paginas, bool previa, const PrintOptions& opcoes, const QString& titulo,
                      const PdfInfo& pdf, const std::function<void(const PageModel&)>& enviar = {});
// Prepares one form and lays it out.
PageModel PrepararEMontar(TFormularioRL& formulario);
// Prepares one form and writes it as PDF.
void SalvarFormularioPDF(TFormularioRL& formulario, const QString& arquivo, const PdfInfo& pdf);
extern const QString CriadorPDF;
// Title and keywords of a note's PDF: the title's start + the number; no
// title nor keywords without a note.
PdfInfo InfoPDFDaNota(const QString& titulo, const TNFe* nfe, bool comValorTotal = true);

// Building the designed forms. Geometry in units of 1/96 inch.
QFont FonteRL(const QString& familia, double pontos, bool negrito = false);
ReportElement RotuloRL(const QString& nome, double esquerda, double topo, double largura, double altura,
                       const QString& texto, const QFont& fonte,
                       Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter);
ReportElement MemoRL(const QString& nome, double esquerda, double topo, double largura, double altura,
                     const QString& texto, const QFont& fonte);
ReportElement CaixaRL(double esquerda, double topo, double largura, double altura, const QString& nome = {});
ReportElement LinhaRL(double esquerda, double topo, double largura, double altura, const QString& nome = {});
// A band printed once, where it stands in the flow, while it is visible.
ReportSection BandaUnica(ReportBand banda);
// Shown or left out when the report runs.
void Exibir(ReportBand& banda, bool visivel);
bool Visivel(ReportBand& banda);
// A caption over its value field; the value's name is returned for the font rules.
QString CampoRL(ReportBand& banda, const QString& nomeValor, double esquerda, double topo, double largura,
                const QString& legenda, const QString& fonte = QStringLiteral("Arial"));
