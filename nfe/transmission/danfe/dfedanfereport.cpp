/*
 * Holds what the invoice reports share: the two-way link with the invoice component, the folder
 * for PDF files, and helpers that turn note fields into printable text according to option flags.
 * The text helpers leave the note untouched and return strings, some carrying their own separators
 * so that callers can join them directly. The print operations here end in an exception naming the
 * operation and the class. The cancelled print is a wrapper that sets NFeCancelada around
 * ImprimirDANFE.
 */
#include "nfe/transmission/danfe/dfedanfereport.h"

#include "nfe/model/generalcodes.h"
#include "nfe/model/nfe.h"
#include "nfe/transmission/arquivosconf.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/danfe/formatos.h"
#include "nfe/transmission/danfe/nfeexception.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/zedunfe.h"
#include "platform/clock/shopclock.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace {

// "campo: texto" of every entry joined by ";", with "; " at the end.
template <typename Colecao>
QString camposJuntos(const Colecao& lista) {
    // Entries A: 1 and B: 2 give "A: 1;B: 2; ". An empty list gives an empty string, so no stray
    // separator reaches the text that follows.
    QStringList partes;
    for (qsizetype i = 0; i < lista.Count(); ++i) partes << lista.Items(i).xCampo + u": "_s + lista.Items(i).xTexto;
    return partes.isEmpty() ? QString() : partes.join(u';') + u"; "_s;
}

}  // namespace

TZEDuDFeDANFeReport::TZEDuDFeDANFeReport() = default;

// Unlinks first, so the component is not left pointing at a destroyed report. Passing null skips
// the type check, so that check cannot throw here.
TZEDuDFeDANFeReport::~TZEDuDFeDANFeReport() { SetZEDuNFe(nullptr); }

// Keeps both sides of the link in step. A component of the wrong type throws before anything
// changes, so the existing link survives the failure.
void TZEDuDFeDANFeReport::SetZEDuNFe(TZEDuDFe* componente) {
    TZEDuNFe* nfe = nullptr;
    if (componente) {
        nfe = dynamic_cast<TZEDuNFe*>(componente);
        if (!nfe) throw EZEDuNFeException(u"ZEDuDANFE.NFE deve ser do tipo TZEDuNFe"_s);
    }
    // Also ends the recursion should SetDANFE call back here: zeduNFe_ is already updated before
    // either component is notified.
    if (nfe == zeduNFe_) return;
    TZEDuNFe* anterior = zeduNFe_;
    zeduNFe_ = nfe;
    // The old component is cleared only if it still points here; it may have been given another
    // report meanwhile.
    if (anterior && anterior->DANFE() == this) anterior->SetDANFE(nullptr);
    if (nfe) nfe->SetDANFE(this);
}

QString TZEDuDFeDANFeReport::MontarPathPDF(const QString& pasta) {
    // Without a component or a loaded note there is no emitter or date to build from, so the
    // folder comes back unchanged. Otherwise the first note alone decides the path, whatever the
    // number of notes loaded.
    if (!zeduNFe_ || zeduNFe_->NotasFiscais().Count() == 0) return pasta;
    const TNFe& nfe = zeduNFe_->NotasFiscais()[0].NFe();
    TArquivosConfNFe& arquivos = zeduNFe_->Configuracoes().Arquivos();
    const QDateTime data = arquivos.EmissaoPathNFe ? nfe.ide.dEmi : shopNow();
    QString literal;
    // A model other than 55, 65 or 0 leaves the literal empty, as does switching the option off.
    if (arquivos.AdicionarLiteral) {
        if (nfe.ide.mod == 55) literal = u"NFe"_s;
        else if (nfe.ide.mod == 65) literal = u"NFCe"_s;
        else if (nfe.ide.mod == 0) literal = zeduNFe_->GetNomeModeloDFe();
    }
    return arquivos.MontarPath(pasta, literal, nfe.Emit.CNPJCPF, data);
}

void TZEDuDFeDANFeReport::NaoImplementado(const QString& operacao) const {
    throw EZEDuNFeException(operacao + u" não implementado em: "_s + ClassName());
}

void TZEDuDFeDANFeReport::SetTipoDANFE(TdfTipoImpressao tipo) { tipoDANFE_ = tipo; }

void TZEDuDFeDANFeReport::ImprimirDANFE(const TNFe*) { NaoImplementado(u"ImprimirDANFE"_s); }

void TZEDuDFeDANFeReport::ImprimirDANFECancelado(const TNFe* nfe) {
    NFeCancelada = true;
    // The destructor clears the flag even when ImprimirDANFE throws, so the next print is not
    // marked as cancelled. It sets false rather than restoring an earlier value.
    struct Limpar {
        bool& marca;
        ~Limpar() { marca = false; }
    } limpar{NFeCancelada};
    ImprimirDANFE(nfe);
}

void TZEDuDFeDANFeReport::ImprimirDANFEResumido(const TNFe*) { NaoImplementado(u"ImprimirDANFEResumido"_s); }
void TZEDuDFeDANFeReport::ImprimirDANFEPDF(const TNFe*) { NaoImplementado(u"ImprimirDANFEPDF"_s); }
void TZEDuDFeDANFeReport::ImprimirDANFEResumidoPDF(const TNFe*) { NaoImplementado(u"ImprimirDANFEResumidoPDF"_s); }
void TZEDuDFeDANFeReport::ImprimirEVENTO(const TNFe*) { NaoImplementado(u"ImprimirEVENTO"_s); }
void TZEDuDFeDANFeReport::ImprimirEVENTOPDF(const TNFe*) { NaoImplementado(u"ImprimirEVENTOPDF"_s); }
void TZEDuDFeDANFeReport::ImprimirINUTILIZACAO(const TNFe*) { NaoImplementado(u"ImprimirINUTILIZACAO"_s); }
void TZEDuDFeDANFeReport::ImprimirINUTILIZACAOPDF(const TNFe*) { NaoImplementado(u"ImprimirINUTILIZACAOPDF"_s); }

QString TZEDuDFeDANFeReport::SeparadorDetalhamentos() const { return QuebraLinhaEmDetalhamentos ? u"\n"_s : u" - "_s; }

QString TZEDuDFeDANFeReport::CodigoProdutoImpresso(const QString& cEAN, const QString& cProd) const {
    const QString ean = cEAN.trimmed();
    // The bar code is used when the option is on and it holds a real code; "SEM GTIN" is the
    // standard text for a product without one. Otherwise the product's own code is printed.
    if (ImprimeCodigoEan && !ean.isEmpty() && ean != u"SEM GTIN"_s) return ean;
    return cProd.trimmed();
}

QString TZEDuDFeDANFeReport::NomeEmitenteImpresso(const QString& xNome, const QString& xFant) const {
    return ImprimeNomeFantasia && !xFant.isEmpty() ? xFant : xNome;
}

// Commercial value first, taxable value on a second line. The quantity and unit price below follow
// the same pattern, so the three cells line up when all taxable values are present; a blank unit
// or a zero adds no line.
QString TZEDuDFeDANFeReport::UnidadeImpressa(const QString& uCom, const QString& uTrib) const {
    QString texto = uCom.trimmed();
    if (!uTrib.trimmed().isEmpty()) texto += u'\n' + uTrib.trimmed();
    return texto;
}

QString TZEDuDFeDANFeReport::QuantidadeImpressa(double qCom, double qTrib) const {
    QString texto = FormatarQuantidade(qCom, true);
    if (qTrib > 0) texto += u'\n' + FormatarQuantidade(qTrib, true);
    return texto;
}

QString TZEDuDFeDANFeReport::ValorUnitarioImpresso(double vUnCom, double vUnTrib) const {
    QString texto = FormatarValorUnitario(vUnCom);
    if (vUnTrib > 0) texto += u'\n' + FormatarValorUnitario(vUnTrib);
    return texto;
}

QString TZEDuDFeDANFeReport::TextoInfAdFisco(const TNFe& nfe) const {
    QString texto = nfe.infAdic.infAdFisco;
    // The separator is added only when complementary text will follow and the text does not
    // already end in a semicolon.
    if (!texto.isEmpty() && !nfe.infAdic.infCpl.isEmpty() && !texto.endsWith(u';')) texto += u"; "_s;
    return texto;
}

QString TZEDuDFeDANFeReport::DocumentoDestinatarioImpresso(const QString& documento) const {
    if (documento.isEmpty()) return {};
    // The label depends on the raw length, so the number must come without punctuation: a
    // punctuated CPF also has 14 characters.
    return (documento.size() == 14 ? u" CNPJ: "_s : u" CPF: "_s) + FormatarCNPJouCPF(documento);
}

QString TZEDuDFeDANFeReport::InfAdicProduto(const TNFe& nfe, int item) const {
    // Empty unless the option places this text in the description, and also for an index outside
    // the list.
    if (ExibeInforAdicProduto != TinfAdcProd::infDescricao || item < 0 || item >= nfe.det.Count()) return {};
    QString texto = nfe.det.Items(item).infAdProd.trimmed();
    texto.replace(u';', SeparadorDetalhamentos());
    // The leading separator lets the result be appended straight to the name. With " - " as
    // separator, "AZUL;M" becomes " - AZUL - M"; blank text gets no separator.
    return texto.isEmpty() ? texto : SeparadorDetalhamentos() + texto;
}

QString TZEDuDFeDANFeReport::TextoInfCpl(const TNFe& nfe) const { return nfe.infAdic.infCpl; }

QString TZEDuDFeDANFeReport::ObservacoesContribuinte(const TNFe& nfe) const {
    return camposJuntos(nfe.infAdic.obsCont);
}

QString TZEDuDFeDANFeReport::ObservacoesFisco(const TNFe& nfe) const { return camposJuntos(nfe.infAdic.obsFisco); }

QString TZEDuDFeDANFeReport::ProcessosReferenciados(const TNFe& nfe) const {
    QStringList partes;
    const TprocRefCollection& processos = nfe.infAdic.procRef;
    for (qsizetype i = 0; i < processos.Count(); ++i)
        partes << u"PROCESSO OU ATO CONCESSÓRIO Nº: "_s + processos.Items(i).nProc + u" - ORIGEM: "_s +
                      IndProcToDescrStr(processos.Items(i).indProc);
    return partes.isEmpty() ? QString() : partes.join(u';') + u"; "_s;
}

QString TZEDuDFeDANFeReport::ValorTotalImpresso(Currency vProd, Currency vDesc) const {
    // With the net option on, 100.00 less a discount of 10.00 prints as 90.00; with it off, the
    // discount is ignored.
    return FormatarDinheiro(ImprimeTotalLiquido ? vProd - vDesc : vProd);
}

QString TZEDuDFeDANFeReport::CSTouCSOSN(TdfCRT regime, TdfCSOSNIcms csosn, TdfCSTIcms cst) const {
    // Only this regime uses the CSOSN code; every other value prints the CST.
    return regime == TdfCRT::crtSimplesNacional ? CSOSNIcmsToStr(csosn) : CSTICMSToStr(cst);
}

QString TZEDuDFeDANFeReport::ValorTributosItemImpresso(Currency valor) const {
    // When switched off, the cell shows a zero amount instead of staying blank.
    return ExibeTotalTributosItem ? FormatarDinheiro(valor) : u"0,00"_s;
}

QString TZEDuDFeDANFeReport::DescricaoProdutoCompleta(const TNFe& nfe, int item) const {
    if (item < 0 || item >= nfe.det.Count()) return {};
    return nfe.det.Items(item).prod.xProd + InfAdicProduto(nfe, item);
}
