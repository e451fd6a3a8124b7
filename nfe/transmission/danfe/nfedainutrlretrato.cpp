/*
 * Lays out the voiding answer as framed bands with named, empty fields, then fills them by name.
 * The constructor builds the layout; Preparar needs the printer and the request set beforehand and
 * writes the texts of the current answer. The element names are the only link between the two
 * steps, so a rename has to be made in both. The emitter band depends on an optional note and
 * stays hidden without one.
 */
#include "nfe/transmission/danfe/nfedainutrlretrato.h"

#include "nfe/model/inutnfe.h"
#include "nfe/model/nfe.h"
#include "nfe/transmission/danfe/dfereportfortes.h"
#include "nfe/transmission/danfe/fontesrl.h"
#include "nfe/transmission/danfe/formatos.h"
#include "nfe/transmission/danfe/nfedanferl.h"
#include "nfe/transmission/danfe/unidades.h"
#include "platform/clock/shopclock.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

// The extern declaration in the header gives this const external linkage; a namespace-scope const
// without it would be private to this source.
const QString EnderecoWebProjeto;

namespace {

// Width of a full text row: starting at 8 it ends at 738, which leaves 8 units on the right inside
// the 746-wide frames.
constexpr double Largura = 730;
const QString Arial = u"Arial"_s;

}  // namespace

TfrmNFeDAInutRLRetrato::TfrmNFeDAInutRLRetrato() {
    RLNFeInut.title = u"Inutilização"_s;
    RLNFeInut.marginLeft = RLNFeInut.marginRight = RLNFeInut.marginTop = RLNFeInut.marginBottom = 7;

    // Each framed band is 4 units taller than its rectangle (84 over 80, 124 over 120, 164 over
    // 160), so stacked frames don't touch.
    ReportBand titulo(BandType::Title, u"rlb_01_Titulo"_s, mm(84));
    titulo.add(ReportElement::rectangle(retangulo(0, 0, 746, 80), mm(2)))
        .add(RotuloRL(u"rllTitulo"_s, 8, 8, Largura, 28, u"INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E"_s,
                      FonteRL(Arial, 14, true), Qt::AlignCenter))
        .add(RotuloRL(u"rllLinha1"_s, 8, 40, Largura, 16,
                      u"Não possui valor fiscal, simples representação do fato indicado abaixo."_s, FonteRL(Arial, 8),
                      Qt::AlignCenter))
        .add(RotuloRL(u"rllLinha2"_s, 8, 58, Largura, 16, u"CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA."_s,
                      FonteRL(Arial, 8, true), Qt::AlignCenter));

    ReportBand emitente(BandType::Title, u"rlb_02_Emitente"_s, mm(124));
    emitente.add(ReportElement::rectangle(retangulo(0, 0, 746, 120), mm(2)))
        .add(RotuloRL(u"rllEmitenteTitulo"_s, 8, 2, Largura, 16, u"EMITENTE"_s, FonteRL(Arial, 8, true)));
    // Field rows step by 34 units (20, 54, 88), and neighbours in a row stand 10 apart: 8 + 480
    // ends at 488 and the next field starts at 498. Keep both when a field is resized.
    CampoRL(emitente, u"rllEmitNome"_s, 8, 20, 480, u"NOME / RAZÃO SOCIAL"_s);
    CampoRL(emitente, u"rllEmitCNPJ"_s, 498, 20, 230, u"CNPJ / CPF"_s);
    CampoRL(emitente, u"rllEmitEndereco"_s, 8, 54, 480, u"ENDEREÇO"_s);
    CampoRL(emitente, u"rllEmitBairro"_s, 498, 54, 150, u"BAIRRO / DISTRITO"_s);
    CampoRL(emitente, u"rllEmitCEP"_s, 658, 54, 70, u"CEP"_s);
    CampoRL(emitente, u"rllEmitMunicipio"_s, 8, 88, 300, u"MUNICÍPIO"_s);
    CampoRL(emitente, u"rllEmitFone"_s, 318, 88, 170, u"FONE / FAX"_s);
    CampoRL(emitente, u"rllEmitIE"_s, 498, 88, 230, u"INSCRIÇÃO ESTADUAL"_s);

    ReportBand inutilizacao(BandType::Title, u"rlb_03_Inutilizacao"_s, mm(164));
    inutilizacao.add(ReportElement::rectangle(retangulo(0, 0, 746, 160), mm(2)))
        .add(RotuloRL(u"rllInutilizacaoTitulo"_s, 8, 2, Largura, 16, u"INUTILIZAÇÃO DE NUMERAÇÃO"_s,
                      FonteRL(Arial, 8, true)));
    CampoRL(inutilizacao, u"rllOrgao"_s, 8, 20, 100, u"ÓRGÃO"_s);
    CampoRL(inutilizacao, u"rllTipoAmbiente"_s, 118, 20, 300, u"AMBIENTE"_s);
    CampoRL(inutilizacao, u"rllAno"_s, 428, 20, 90, u"ANO"_s);
    CampoRL(inutilizacao, u"rllModelo"_s, 528, 20, 90, u"MODELO"_s);
    CampoRL(inutilizacao, u"rllSerie"_s, 628, 20, 100, u"SÉRIE"_s);
    CampoRL(inutilizacao, u"rllNumeracao"_s, 8, 54, 300, u"NUMERAÇÃO INUTILIZADA"_s);
    CampoRL(inutilizacao, u"rllStatus"_s, 318, 54, 410, u"STATUS"_s);
    CampoRL(inutilizacao, u"rllProtocolo"_s, 8, 88, 720, u"Nº PROTOCOLO"_s);
    // The caption starts at 122, one step below the row at 88; the memo runs from 134 to 152,
    // inside the frame that ends at 160.
    inutilizacao
        .add(RotuloRL(u"rllJustificativa_Legenda"_s, 8, 122, Largura, 12, u"JUSTIFICATIVA"_s, FonteRL(Arial, 6)))
        .add(MemoRL(u"rllJustificativa"_s, 8, 134, Largura, 18, {}, FonteRL(Arial, 9, true)));

    ReportSection& fluxo = RLNFeInut.detail;
    // Records count from 1, so accepting just the first makes the section run once.
    fluxo.onDataRecord = [](int registro) { return registro == 1; };
    fluxo.detail = ReportBand(BandType::Detail, u"rlbRegistro"_s, 0);
    // The order of this list is the order down the page. The local bands end with the constructor;
    // later code reaches the bands by name through the report.
    for (ReportBand* b : {&titulo, &emitente, &inutilizacao}) fluxo.subDetails.push_back(BandaUnica(*b));
    Exibir(Banda(u"rlb_02_Emitente"_s), false);

    ReportBand rodape(BandType::PageFooter, u"rlb_07_Rodape"_s, mm(20));
    rodape.add(RotuloRL(u"rllDataHoraImpressao"_s, 8, 2, 360, 14, {}, FonteRL(Arial, 7)))
        .add(RotuloRL(u"rllblSistema"_s, 378, 2, 360, 14, {}, FonteRL(Arial, 7), Qt::AlignRight | Qt::AlignVCenter));
    RLNFeInut.pageFooter = rodape;
}

// A thinner value than the mm(2) with which the constructor draws the frames.
double TfrmNFeDAInutRLRetrato::EspessuraRetangulosPDF() const { return mm(1); }

// Dereferences ComponenteDANFE and Inutilizacao without a check, so both must be set first; NFe
// may be null.
void TfrmNFeDAInutRLRetrato::Preparar() {
    const TZEDuNFeDANFeRL& impressora = *ComponenteDANFE;
    TDFeReportFortes::AplicarMargens(RLNFeInut, impressora);
    AplicarFonte(*this, impressora.Fonte());

    const TRetInutNFe& ret = Inutilizacao->retInutNFe;
    Elemento(u"rllOrgao"_s).text = QString::number(ret.cUF);
    // Any value other than taProducao gets the text without fiscal value.
    Elemento(u"rllTipoAmbiente"_s).text =
        ret.tpAmb == TdfTipoAmbiente::taProducao ? u"PRODUÇÃO"_s : u"HOMOLOGAÇÃO - SEM VALOR FISCAL"_s;
    Elemento(u"rllAno"_s).text = QString::number(ret.ano);
    Elemento(u"rllModelo"_s).text = QString::number(ret.mod);
    Elemento(u"rllSerie"_s).text = QString::number(ret.serie);
    // First number 10 and last number 15 give "10 a 15"; a single voided number gives "10 a 10".
    Elemento(u"rllNumeracao"_s).text = u"%1 a %2"_s.arg(ret.nNFIni).arg(ret.nNFFin);
    Elemento(u"rllStatus"_s).text = QString::number(ret.cStat) + u" - "_s + ret.xMotivo;
    Elemento(u"rllProtocolo"_s).text = ret.nProt + u' ' + FormatarDataHora(ret.dhRecbto);
    Elemento(u"rllJustificativa"_s).text = ret.xJust;
    Elemento(u"rllDataHoraImpressao"_s).text =
        u"DATA E HORA DA IMPRESSÃO: "_s + FormatarDataHora(shopNow());

    // System "Caixa" with user "Ana" gives "Caixa - Ana", a user alone gives "Ana", and the
    // project credit appears when both are empty. The system name is trimmed, the user name is
    // not.
    QString sistema = impressora.Sistema.trimmed();
    if (!impressora.Usuario.isEmpty())
        sistema = sistema.isEmpty() ? impressora.Usuario : sistema + u" - "_s + impressora.Usuario;
    if (sistema.isEmpty()) sistema = u"Desenvolvido por Projeto ZEDu - "_s + EnderecoWebProjeto;
    Elemento(u"rllblSistema"_s).text = sistema;

    // The emitter shows when a note is given.
    Exibir(Banda(u"rlb_02_Emitente"_s), NFe != nullptr);
    // The emitter fields keep their earlier texts here, out of sight because the band has just
    // been hidden.
    if (!NFe) return;
    const TEmit& emitente = NFe->Emit;
    const TenderEmit& e = emitente.enderEmit;
    Elemento(u"rllEmitNome"_s).text = emitente.xNome;
    Elemento(u"rllEmitCNPJ"_s).text = FormatarCNPJouCPF(emitente.CNPJCPF);
    // "Rua A", "10" and "Sala 2" give "Rua A, 10 Sala 2"; the space before the complement is added
    // only when there is one.
    Elemento(u"rllEmitEndereco"_s).text = e.xLgr + u", "_s + e.nro + (e.xCpl.isEmpty() ? QString() : u' ' + e.xCpl);
    Elemento(u"rllEmitBairro"_s).text = e.xBairro;
    Elemento(u"rllEmitCEP"_s).text = FormatarCEP(e.CEP);
    Elemento(u"rllEmitMunicipio"_s).text = e.xMun;
    Elemento(u"rllEmitFone"_s).text = FormatarFone(e.fone);
    Elemento(u"rllEmitIE"_s).text = emitente.IE;
}
