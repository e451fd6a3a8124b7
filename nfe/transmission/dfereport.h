#pragma once
// What every printed fiscal document shares: printer and copies, preview and
// setup choices, the PDF folder, header and footer texts, margins and the
// decimals of quantities and unit prices.

#include "nfe/transmission/casasdecimais.h"
#include "platform/report/printsettings.h"

#include <QString>
#include <functional>

struct PageModel;

class TZEDuDFeReport {
public:
    TZEDuDFeReport();
    virtual ~TZEDuDFeReport();

    QString Impressora;
    QString NomeDocumento;
    int NumCopias() const { return numCopias_; }
    void SetNumCopias(int valor);  // a negative value is ignored
    bool MostraPreview = true;
    bool MostraSetup = false;
    bool MostraStatus = true;
    // The preview's caption (empty: the document's own) and what its send
    // button does (none: no send button).
    QString TituloPreview;
    std::function<void(const PageModel&)> EnviarPreview;
    // Empty reads as the program folder's "pdf/"; with UsaSeparadorPathPDF
    // the document's own folder under it.
    QString PathPDF();
    void SetPathPDF(const QString& valor);
    const QString& ArquivoPDF() const { return arquivoPDF_; }
    bool UsaSeparadorPathPDF = false;
    QString Logo;
    QString Sistema;
    QString Usuario;
    QString Fax;
    QString Site;
    QString Email;
    double MargemInferior = 0.8;
    double MargemSuperior = 0.8;
    double MargemEsquerda = 0.6;
    double MargemDireita = 0.51;
    bool ExpandeLogoMarca = false;
    TCasasDecimais CasasDecimais;

    // How the fiscal prints go out: the printer named by Impressora when it is
    // installed, else the default one; NumCopias set on it when above 0; the
    // print dialog only with MostraSetup and without the preview; the
    // progress window with MostraStatus; the job named NomeDocumento.
    PrintSettings printSettings() const;

    virtual QString MontarPathPDF(const QString& pasta);
    virtual QString FormatarQuantidade(double valor, bool forcarDecimais = false) const;
    virtual QString FormatarValorUnitario(double valor) const;

protected:
    QString arquivoPDF_;

private:
    int numCopias_ = 1;
    QString pathPDF_;
};
