/*
 * Draws one NF-e event on a portrait page, with the correction text in a second report. The
 * constructor builds every band and control with fixed names; Preparar later finds them by those
 * names, shows or hides bands by event type, fills in the texts and closes up the conditions
 * block. RelatoriosImpressos then decides from the correction band's visibility whether the second
 * report prints. A control renamed in the constructor must therefore be renamed wherever it is
 * looked up.
 */
#include "nfe/transmission/danfe/danfeeventorlretrato.h"

#include "nfe/model/eventonfe.h"
#include "nfe/model/nfe.h"
#include "nfe/transmission/danfe/dfereportfortes.h"
#include "nfe/transmission/danfe/fontesrl.h"
#include "nfe/transmission/danfe/formatos.h"
#include "nfe/transmission/danfe/nfedanferl.h"
#include "nfe/transmission/danfe/unidades.h"

#include "nfe/model/dfeutil.h"
#include "platform/clock/shopclock.h"
#include "platform/report/textmeasure.h"
#include "platform/text/numberformat.h"

#include <QDateTime>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// Text width inside the 746-unit frame with 8 units free on each side: 8 + 730 + 8 = 746.
constexpr double Largura = 730;
const QString Arial = u"Arial"_s;

// The height comes in units and is stored in millimetres. The title label is added only when a
// title is given.
ReportBand banda(BandType tipo, const QString& nome, double altura, const QString& titulo = {}) {
    ReportBand b(tipo, nome, mm(altura));
    if (!titulo.isEmpty()) b.add(RotuloRL(nome + u"_Titulo"_s, 8, 2, Largura, 16, titulo, FonteRL(Arial, 8, true)));
    return b;
}

// The explicit empty test matters: all_of is true for an empty range, and an empty key would count
// as digits.
bool soDigitos(const QString& texto) {
    return !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), [](QChar c) { return c.isDigit(); });
}

}  // namespace

// Bands are built as local values and copied into the reports, so a control has to be added before
// its band is assigned. The visibility calls come last because they look the bands up by name.
TfrlDANFeEventoRLRetrato::TfrlDANFeEventoRLRetrato() {
    for (Report* r : {&RLEvento, &RLEventoCorrecao}) {
        r->marginLeft = r->marginRight = r->marginTop = r->marginBottom = 7;
    }
    // Four units taller than its frame, which leaves a gap before the first band.
    ReportBand cabecalho = banda(BandType::PageHeader, u"rlbCabecalho"_s, 92);
    cabecalho.add(CaixaRL(0, 0, 746, 88))
        .add(ReportElement::image(u"rliLogo"_s, retangulo(8, 8, 72, 72), {}))
        .add(RotuloRL(u"rllTitulo"_s, 88, 8, 650, 30, u"NOME DO EVENTO"_s, FonteRL(Arial, 14, true), Qt::AlignCenter))
        .add(RotuloRL(u"rllLinha1"_s, 88, 44, 650, 16,
                      u"Não possui valor fiscal. Simples representação do evento indicado abaixo."_s, FonteRL(Arial, 8),
                      Qt::AlignCenter))
        .add(RotuloRL(u"rllLinha2"_s, 88, 62, 650, 16, u"CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA."_s,
                      FonteRL(Arial, 8, true), Qt::AlignCenter));
    ReportElement marca = ReportElement::image(u"rliMarcaDagua1"_s, retangulo(0, 0, 400, 400), {});
    marca.visible = false;
    // Put ahead of the frame, logo and titles in the list. It stays hidden until prepararDados has
    // loaded a picture.
    cabecalho.elements.insert(cabecalho.elements.begin(), marca);
    RLEvento.pageHeader = cabecalho;

    ReportBand nota = banda(BandType::Title, u"rlbNFe"_s, 100, u"NOTA FISCAL ELETRÔNICA"_s);
    // What CampoRL returns is collected in valores_, the list of names prepararLayout walks to set
    // the weight of the values. A field added without it would miss the bold setting.
    valores_ << CampoRL(nota, u"rllModeloNF"_s, 8, 20, 70, u"MODELO"_s)
             << CampoRL(nota, u"rllSerieNF"_s, 88, 20, 70, u"SÉRIE"_s)
             << CampoRL(nota, u"rllNumNF"_s, 168, 20, 110, u"NÚMERO"_s)
             << CampoRL(nota, u"rllMesAnoEmissaoNF"_s, 288, 20, 110, u"MÊS / ANO DA EMISSÃO"_s)
             << CampoRL(nota, u"rllChaveNFe"_s, 8, 54, 390, u"CHAVE DE ACESSO"_s);
    nota.add(ReportElement::barcodeOf(BarcodeType::Code128C, u"rlbCodigoBarras"_s, retangulo(410, 22, 326, 56), {}));

    ReportBand evento = banda(BandType::Title, u"rlbEvento"_s, 130);
    // Has no text of its own: prepararDados copies the page title here once the event type has set
    // it.
    evento.add(RotuloRL(u"rllNomeEvento"_s, 8, 2, Largura, 18, {}, FonteRL(Arial, 10, true)));
    valores_ << CampoRL(evento, u"rllOrgao"_s, 8, 24, 100, u"ÓRGÃO"_s)
             << CampoRL(evento, u"rllAmbiente"_s, 118, 24, 300, u"AMBIENTE"_s)
             << CampoRL(evento, u"rllDataHoraEvento"_s, 428, 24, 300, u"DATA E HORA DO EVENTO"_s)
             << CampoRL(evento, u"rllEvento"_s, 8, 58, 100, u"EVENTO"_s)
             << CampoRL(evento, u"rllDescrEvento"_s, 118, 58, 300, u"DESCRIÇÃO DO EVENTO"_s)
             << CampoRL(evento, u"rllSeqEvento"_s, 428, 58, 140, u"SEQUÊNCIA DO EVENTO"_s)
             << CampoRL(evento, u"rllVersaoEvento"_s, 578, 58, 150, u"VERSÃO DO EVENTO"_s)
             << CampoRL(evento, u"rllStatusEvento"_s, 8, 92, 410, u"STATUS"_s)
             << CampoRL(evento, u"rllProtocoloEvento"_s, 428, 92, 140, u"PROTOCOLO"_s)
             << CampoRL(evento, u"rllDataHoraRegistro"_s, 578, 92, 150, u"DATA E HORA DO REGISTRO"_s);

    ReportBand justificativa = banda(BandType::Title, u"rlbJustificativa"_s, 42, u"JUSTIFICATIVA"_s);
    justificativa.add(MemoRL(u"rllJustificativa"_s, 8, 20, Largura, 18, {}, FonteRL(Arial, 9, true)));
    // Added by hand, since a memo does not go through CampoRL.
    valores_ << u"rllJustificativa"_s;

    std::vector<ReportBand> partes;
    // Emitter and recipient share one layout; the prefix gives names such as rllEmitNome and
    // rllDestNome. preencherParte puts the same names together again, so suffixes must change in
    // both places.
    for (const auto& [prefixo, nome, titulo] :
         {std::tuple{u"Emit"_s, u"rlbEmitente"_s, u"EMITENTE"_s},
          std::tuple{u"Dest"_s, u"rlbDestinatario"_s, u"DESTINATÁRIO / REMETENTE"_s}}) {
        ReportBand parte = banda(BandType::Title, nome, 122, titulo);
        const QString r = u"rll"_s + prefixo;
        valores_ << CampoRL(parte, r + u"Nome"_s, 8, 20, 480, u"NOME / RAZÃO SOCIAL"_s)
                 << CampoRL(parte, r + u"CNPJ"_s, 498, 20, 230, u"CNPJ / CPF"_s)
                 << CampoRL(parte, r + u"Endereco"_s, 8, 54, 480, u"ENDEREÇO"_s)
                 << CampoRL(parte, r + u"Bairro"_s, 498, 54, 150, u"BAIRRO / DISTRITO"_s)
                 << CampoRL(parte, r + u"CEP"_s, 658, 54, 70, u"CEP"_s)
                 << CampoRL(parte, r + u"Municipio"_s, 8, 88, 300, u"MUNICÍPIO"_s)
                 << CampoRL(parte, r + u"Fone"_s, 318, 88, 170, u"FONE / FAX"_s)
                 << CampoRL(parte, r + u"UF"_s, 498, 88, 40, u"UF"_s)
                 << CampoRL(parte, r + u"IE"_s, 548, 88, 180, u"INSCRIÇÃO ESTADUAL"_s);
        partes.push_back(parte);
    }

    // Built without banda() because its title needs the name RLLabel21, by which prepararDados
    // changes it for EPEC. The memo rlmCondUso is left out of valores_, so the bold loop does not
    // touch it.
    ReportBand condicoes(BandType::Title, u"rlbCondUso"_s, mm(62));
    condicoes.add(RotuloRL(u"RLLabel21"_s, 8, 2, Largura, 16, u"CONDIÇÕES DE USO"_s, FonteRL(Arial, 8, true)))
        .add(MemoRL(u"rlmCondUso"_s, 8, 20, Largura, 18, {}, FonteRL(Arial, 8)))
        .add(RotuloRL(u"RLLabel6"_s, 8, 42, Largura, 16, u"CORREÇÃO"_s, FonteRL(Arial, 8, true)));

    ReportSection& fluxo = RLEvento.detail;
    // True for record 1 alone, so the section has a single record. Its own band has no height; the
    // content is in the bands added under it.
    fluxo.onDataRecord = [](int registro) { return registro == 1; };
    fluxo.detail = ReportBand(BandType::Detail, u"rlbRegistro"_s, 0);
    // The order here is the order down the page. The pointers into `partes` are taken after its
    // last push_back, as a later one could move the bands and leave them dangling.
    for (ReportBand* b : {&nota, &evento, &justificativa, &partes[0], &partes[1], &condicoes})
        fluxo.subDetails.push_back(BandaUnica(*b));

    ReportBand usuario(BandType::PageFooter, u"rlbUsuario"_s, mm(20));
    usuario.add(RotuloRL(u"rllUsuario"_s, 8, 2, 440, 14, {}, FonteRL(Arial, 7)))
        .add(RotuloRL(u"rllSistema"_s, 450, 2, 288, 14, {}, FonteRL(Arial, 7), Qt::AlignRight | Qt::AlignVCenter));
    RLEvento.pageFooter = usuario;

    ReportBand correcao(BandType::Summary, u"rlbCorrecao"_s, mm(24));
    correcao.add(MemoRL(u"rlmCorrecao"_s, 8, 4, Largura, 18, {}, FonteRL(Arial, 9, true)));
    RLEventoCorrecao.summary = correcao;
    valores_ << u"rlmCorrecao"_s;
    // As designed: the justification shows; the conditions and the correction only for their events.
    Exibir(Banda(u"rlbCondUso"_s), false);
    Exibir(Banda(u"rlbCorrecao"_s), false);
}

// Meaningful only after Preparar: until then the correction band is hidden, as the constructor
// left it, and only RLEvento is returned.
std::vector<Report*> TfrlDANFeEventoRLRetrato::RelatoriosImpressos() {
    if (Visivel(Banda(u"rlbCorrecao"_s))) return {&RLEvento, &RLEventoCorrecao};
    return {&RLEvento};
}

// The order matters. The layout step sets the fonts and the data step the texts, and
// ajustarCondicoes measures with both. The header and footer are copied last, so that the
// correction page gets the logo, watermark, title and user line already filled in.
void TfrlDANFeEventoRLRetrato::Preparar() {
    prepararLayout();
    prepararDados();
    ajustarCondicoes();
    // The correction page repeats the header and footer.
    RLEventoCorrecao.pageHeader = RLEvento.pageHeader;
    RLEventoCorrecao.pageFooter = RLEvento.pageFooter;
    for (Report* r : {&RLEvento, &RLEventoCorrecao}) TDFeReportFortes::AplicarMargens(*r, *ComponenteDANFE);
}

void TfrlDANFeEventoRLRetrato::prepararLayout() {
    AplicarFonte(*this, ComponenteDANFE->Fonte());
    // Works in both directions: with Negrito off, values designed in bold, such as the
    // justification, lose it.
    for (const QString& nome : valores_) Elemento(nome).font.setBold(ComponenteDANFE->Fonte().Negrito);
    // Without a note there is nothing to fill these bands with, and prepararDados skips them on
    // the same condition.
    Exibir(Banda(u"rlbEmitente"_s), NFe != nullptr);
    Exibir(Banda(u"rlbDestinatario"_s), NFe != nullptr);

    const QString tipo = Evento->InfEvento.GetTipoEvento();
    ReportElement& marca = Elemento(u"rliMarcaDagua1"_s);
    // Sums the stored heights of the header and the named bands, in millimetres. Text that grows a
    // memo is not counted.
    auto alturaAte = [this](std::initializer_list<const char*> bandas) {
        double altura = Banda(u"rlbCabecalho"_s).height;
        for (const char* b : bandas) altura += Banda(QString::fromLatin1(b)).height;
        return altura;
    };
    // Both types use the conditions block: 110110 for the conditions of use with the correction
    // after them, 110140 for a description with no "CORREÇÃO" caption and no second report. Types
    // in neither branch, such as 110112, keep the constructor's visibility, with the justification
    // shown.
    if (tipo == u"110110"_s || tipo == u"110140"_s) {
        const bool cce = tipo == u"110110"_s;
        Exibir(Banda(u"rlbJustificativa"_s), false);
        Exibir(Banda(u"rlbCondUso"_s), true);
        Elemento(u"RLLabel6"_s).visible = cce;
        Exibir(Banda(u"rlbCorrecao"_s), cce);
        marca.rect.moveTop(alturaAte({"rlbNFe", "rlbEvento", "rlbCondUso"}) / 2 - marca.rect.height() / 2);
    } else if (QStringList{u"110111"_s, u"210200"_s, u"210210"_s, u"210220"_s, u"210240"_s}.contains(tipo)) {
        Exibir(Banda(u"rlbJustificativa"_s), true);
        Exibir(Banda(u"rlbCondUso"_s), false);
        Exibir(Banda(u"rlbCorrecao"_s), false);
        // Centres the picture on the height of the content. As designed the bands add up to 92 +
        // 100 + 130 + 42 + 122 + 122 = 608 units, so a picture 400 high starts at 304 - 200 = 104.
        marca.rect.moveTop(alturaAte({"rlbNFe", "rlbEvento", "rlbJustificativa", "rlbEmitente", "rlbDestinatario"}) /
                               2 -
                           marca.rect.height() / 2);
    }
    marca.rect.moveLeft(mm(746) / 2 - marca.rect.width() / 2);
}

// `prefixo` must be one the constructor used, "Emit" or "Dest". The complement follows the number
// after a blank, and no trailing blank is left when it is empty.
void TfrlDANFeEventoRLRetrato::preencherParte(const QString& prefixo, const QString& nome, const QString& documento,
                                              const TEndereco& e, const QString& ie) {
    const QString r = u"rll"_s + prefixo;
    Elemento(r + u"Nome"_s).text = nome;
    Elemento(r + u"CNPJ"_s).text = FormatarCNPJouCPF(documento);
    Elemento(r + u"Endereco"_s).text = e.xLgr + u", "_s + e.nro + (e.xCpl.isEmpty() ? QString() : u' ' + e.xCpl);
    Elemento(r + u"Bairro"_s).text = e.xBairro;
    Elemento(r + u"CEP"_s).text = FormatarCEP(e.CEP);
    Elemento(r + u"Municipio"_s).text = e.xMun;
    Elemento(r + u"Fone"_s).text = FormatarFone(e.fone);
    Elemento(r + u"UF"_s).text = e.UF;
    Elemento(r + u"IE"_s).text = ie;
}

// Runs after prepararLayout and writes every text of the form. The note's model, series, number
// and month come from the access key, so they are filled even when NFe is null.
void TfrlDANFeEventoRLRetrato::prepararDados() {
    const TZEDuNFeDANFeRL& impressora = *ComponenteDANFE;
    const TInfEvento& inf = Evento->InfEvento;
    const TRetInfEvento& ret = Evento->RetInfEvento;

    ReportElement& logo = Elemento(u"rliLogo"_s);
    const bool comLogo = TDFeReportFortes::CarregarLogo(logo.picture, impressora.Logo);
    logo.visible = comLogo;
    for (const QString& nome : {u"rllTitulo"_s, u"rllLinha1"_s, u"rllLinha2"_s}) {
        ReportElement& e = Elemento(nome);
        // With or without a logo the titles end at 738 units: 88 + 650 or 8 + 730. The left edge
        // goes first because QRectF::setLeft keeps the right edge and so changes the width, which
        // the next line then sets.
        e.rect.setLeft(mm(comLogo ? 88 : 8));
        e.rect.setWidth(mm(comLogo ? 650 : 730));
    }
    ReportElement& marca = Elemento(u"rliMarcaDagua1"_s);
    // The watermark shows only if the file exists and also loads as a picture; otherwise it stays
    // hidden as designed.
    if (!impressora.MarcadAgua.isEmpty() && QFileInfo(impressora.MarcadAgua).isFile())
        marca.visible = marca.picture.load(impressora.MarcadAgua);

    const QString chave = inf.chNFe;
    // Positions count from 0 in the key's digits: year at 2, month at 4, model at 20, series at 22
    // and number at 25. Digits 2 to 5 of "2403" print as 03/24, and the number 000001234 as
    // 000.001.234. mid() past the end gives an empty text, so a short key leaves blanks.
    const QString d = SoDigitos(chave);
    Elemento(u"rllModeloNF"_s).text = d.mid(20, 2);
    Elemento(u"rllSerieNF"_s).text = d.mid(22, 3);
    Elemento(u"rllNumNF"_s).text = d.mid(25, 3) + u'.' + d.mid(28, 3) + u'.' + d.mid(31, 3);
    Elemento(u"rllMesAnoEmissaoNF"_s).text = d.mid(4, 2) + u'/' + d.mid(2, 2);
    Elemento(u"rllChaveNFe"_s).text = FormatarChaveAcesso(chave);
    ReportElement& barras = Elemento(u"rlbCodigoBarras"_s);
    barras.text = chave;
    barras.visible = soDigitos(chave);  // a key the code cannot carry is not drawn

    Elemento(u"rllOrgao"_s).text = QString::number(inf.GetcOrgao());
    Elemento(u"rllAmbiente"_s).text =
        inf.tpAmb == TdfTipoAmbiente::taProducao ? u"PRODUÇÃO"_s : u"HOMOLOGAÇÃO - SEM VALOR FISCAL"_s;
    Elemento(u"rllDataHoraEvento"_s).text = FormatarDataHora(inf.dhEvento);
    Elemento(u"rllEvento"_s).text = inf.GetTipoEvento();
    Elemento(u"rllDescrEvento"_s).text = inf.GetDescEvento();
    Elemento(u"rllSeqEvento"_s).text = QString::number(inf.nSeqEvento);
    Elemento(u"rllVersaoEvento"_s).text = inf.verEvento;
    Elemento(u"rllStatusEvento"_s).text = QString::number(ret.cStat) + u" - "_s + ret.xMotivo;
    Elemento(u"rllProtocoloEvento"_s).text = ret.nProt;
    Elemento(u"rllDataHoraRegistro"_s).text = FormatarDataHora(ret.dhRegEvento);

    if (NFe) {
        preencherParte(u"Emit"_s, NFe->Emit.xNome, NFe->Emit.CNPJCPF, NFe->Emit.enderEmit, NFe->Emit.IE);
        preencherParte(u"Dest"_s, NFe->dest.xNome, NFe->dest.CNPJCPF, NFe->dest.enderDest, NFe->dest.IE);
    }

    const TDetEvento& det = inf.detEvento;
    // References into the controls: assigning to `titulo` or `justificativa` below changes the
    // printed label directly.
    QString& titulo = Elemento(u"rllTitulo"_s).text;
    QString& justificativa = Elemento(u"rllJustificativa"_s).text;
    const QString tipo = inf.GetTipoEvento();
    if (tipo == u"110110"_s) {
        titulo = u"CARTA DE CORREÇÃO ELETRÔNICA"_s;
        Elemento(u"RLLabel21"_s).text = u"CONDIÇÕES DE USO"_s;
        QString condicoes = det.xCondUso();
        // Each ";" becomes a line break, and a list opening with ": I" is moved to its own line:
        // "com: I - a; II - b" prints "com:", "I - a" and " II - b" on three lines.
        condicoes.replace(u';', u'\n');
        Elemento(u"rlmCondUso"_s).text = condicoes.replace(u": I"_s, u":\nI"_s);
        // Works on a copy, because replace() changes the string in place and the event is const.
        Elemento(u"rlmCorrecao"_s).text = QString(det.xCorrecao).replace(u';', u'\n');
    } else if (tipo == u"110111"_s) {
        titulo = u"CANCELAMENTO DE NF-E"_s;
        justificativa = det.xJust;
    } else if (tipo == u"210200"_s) {
        // This type and the next two set no justification, so the memo keeps the empty text it was
        // designed with.
        titulo = u"CONFIRMAÇÃO DA OPERAÇÃO"_s;
    } else if (tipo == u"210210"_s) {
        titulo = u"CIÊNCIA DA EMISSÃO/OPERAÇÃO"_s;
    } else if (tipo == u"210220"_s) {
        titulo = u"DESCONHECIMENTO DA OPERAÇÃO"_s;
    } else if (tipo == u"210240"_s) {
        titulo = u"OPERAÇÃO NÃO REALIZADA"_s;
        justificativa = det.xJust;
    } else if (tipo == u"110140"_s) {
        titulo = u"EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA - EPEC"_s;
        // The conditions block serves as the EPEC description: the caption changes and the memo
        // takes four lines on the recipient and the amounts.
        Elemento(u"RLLabel21"_s).text = u"DESCRIÇÃO"_s;
        const QString mascara = u"#,###,###,###,##0.00"_s;
        Elemento(u"rlmCondUso"_s).text = QStringList{u"Destinatário    : "_s + det.dest.CNPJCPF,
                                                     u"Valor da Nota   : "_s + formatFloat(mascara, det.vNF),
                                                     u"Valor do ICMS   : "_s + formatFloat(mascara, det.vICMS),
                                                     u"Valor do ICMS ST: "_s + formatFloat(mascara, det.vST)}
                                             .join(u'\n');
    } else if (tipo == u"110112"_s) {
        titulo = u"CANCELAMENTO DE NF-E POR SUBSTITUIÇÃO"_s;
        // The referenced note's key goes on a line of its own under the justification.
        justificativa = det.xJust + u'\n' + det.chNFeRef;
    }
    // An event type not handled above leaves the designed "NOME DO EVENTO" both here and in the
    // header.
    Elemento(u"rllNomeEvento"_s).text = titulo;

    ReportElement& sistema = Elemento(u"rllSistema"_s);
    sistema.visible = !impressora.Sistema.isEmpty();
    sistema.text = impressora.Sistema;
    ReportElement& usuario = Elemento(u"rllUsuario"_s);
    // Print time and user share one label, so without a user name the time is not shown either.
    usuario.visible = !impressora.Usuario.isEmpty();
    usuario.text = u"DATA / HORA DA IMPRESSÃO: "_s + FormatarDataHora(shopNow()) + u" - "_s +
                   impressora.Usuario;
}

// The "CORREÇÃO" caption follows the conditions text, however long it is.
void TfrlDANFeEventoRLRetrato::ajustarCondicoes() {
    // Needs the final text and font. A text 50 units high in the memo at 20 ends at 70, so the
    // caption goes to 74 and ends at 90, and the band becomes 92 high; with the caption hidden it
    // closes at 72. A short text keeps the designed end at 38 and the caption at 42.
    const ReportElement& memo = Elemento(u"rlmCondUso"_s);
    const double fim =
        memo.rect.top() + std::max(memo.rect.height(), wrappedTextHeight(memo.text, memo.font, memo.rect.width()));
    ReportElement& correcao = Elemento(u"RLLabel6"_s);
    correcao.rect.moveTop(fim + mm(4));
    Banda(u"rlbCondUso"_s).height = correcao.visible ? correcao.rect.bottom() + mm(2) : fim + mm(2);
}
