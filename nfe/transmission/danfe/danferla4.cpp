// The DANFE blocks both A4 templates fill alike: marks, status, header,
// emitter, parties and ISSQN.

#include "nfe/transmission/danfe/danferla4.h"

#include "nfe/model/dfeutil.h"
#include "nfe/model/nfe.h"
#include "nfe/transmission/danfe/blocosrl.h"
#include "nfe/transmission/danfe/dfereportfortes.h"
#include "nfe/transmission/danfe/formatos.h"
#include "nfe/transmission/danfe/nfedanferl.h"
#include "nfe/transmission/danfe/unidades.h"
#include "nfe/transmission/zedunfe.h"

#include "platform/clock/shopclock.h"
#include "platform/text/datetimeformat.h"

#include <QDateTime>
#include <QFileInfo>

using namespace Qt::StringLiterals;

// Builds the shared bands of an A4 note report and fills the upper blocks of a page with the
// note's data. The drawing methods lay out named elements and hang callbacks on the report; the
// filling methods then find those elements by name and overwrite their text, visibility and
// position from NFe and ComponenteDANFE, so both pointers must be set first. Status and header
// work on the same protocol fields, one deciding whether they show and the other what they say.
// Methods that hide elements must follow those that show them, or the later call wins.
const QString EnderecoPortalNFe = u"www.nfe.fazenda.gov.br/portal"_s;

namespace {

ReportElement& el(ReportBand& banda, const QString& nome) { return ElementoRL(banda, nome); }

// A contingency form: the DANFE is printed outside the normal authorisation.
bool contingenciaFS(TdfTipoEmissao e) { return e == TdfTipoEmissao::teContingencia || e == TdfTipoEmissao::teFSDA; }

// A number of "0" stands for no number and is left out. With street "Rua A", number "10",
// complement "Sala 2" and separator " - " the result is "Rua A, 10 - Sala 2"; with number "0" it
// is "Rua A - Sala 2". The separator appears only when there is a complement.
QString enderecoComComplemento(const TEndereco& e, const QString& antesDoComplemento) {
    QString texto = e.xLgr.trimmed();
    if (e.nro != u"0"_s) texto += u", "_s + e.nro;
    if (!e.xCpl.trimmed().isEmpty()) texto += antesDoComplemento + e.xCpl.trimmed();
    return texto;
}

// Looked up with element(), which gives null for a label the template lacks, so a design may leave
// some of them out.
const QStringList Consultas{u"rllConsulta1"_s, u"rllConsulta2"_s, u"rllConsulta3"_s};

}  // namespace

TfrlDANFeRLA4::TfrlDANFeRLA4(const Variante& variante) : variante_(variante) {}

// The page bands start with height 0 because their content is put together while printing. The
// callbacks capture this, so the template object has to stay at its address for as long as the
// report may run.
void TfrlDANFeRLA4::MontarBandasDePagina() {
    RLNFe.pageHeader = ReportBand(BandType::PageHeader, u"rlbCabecalhoPagina"_s, 0);
    RLNFe.pageHeader->beforePrint = [this](ReportBand& banda) {
        // Counted before montarPagina runs, so the first page is composed with pagina_ at 1 when
        // the count starts from 0.
        ++pagina_;
        montarPagina(banda);
        return true;
    };
    RLNFe.titleBand = ReportBand(BandType::Title, u"rlbTitulos"_s, 0);
    RLNFe.columnHeader = ReportBand(BandType::ColumnHeader, u"rlbCabecalhoColunas"_s, 0);
    RLNFe.columnHeader->beforePrint = [this](ReportBand& banda) {
        // The list order is the order in which the bands are handed over: banner, contingency
        // notice, then the item captions. The result tells the report whether anything with a
        // height came out of it.
        ComporBanda(banda, {&rlbCanceladaDenegada, &rlbAvisoContingencia, &rlbCabecalhoItens});
        return banda.height > 0;
    };
    RLNFe.pageFooter = ReportBand(BandType::PageFooter, u"rlbRodapePagina"_s, 0);
}

void TfrlDANFeRLA4::DesenharAvisos(double largura) {
    constexpr Qt::Alignment centro = Qt::AlignCenter;
    const QString arial = u"Arial"_s;
    // Height 34 is a gap of 2, the box of 30 and another 2 below it. The label has no text yet;
    // ApplyDocumentStatus writes it and decides whether the band shows.
    rlbCanceladaDenegada = ReportBand(BandType::ColumnHeader, u"rlbCanceladaDenegada"_s, mm(34));
    rlbCanceladaDenegada.add(CaixaRL(0, 2, largura, 30))
        .add(RotuloRL(u"RLLCanceladaDenegada"_s, 0, 2, largura, 30, {}, FonteRL(arial, 16, true), centro));
    rlbAvisoContingencia = ReportBand(BandType::ColumnHeader, u"rlbAvisoContingencia"_s, mm(46));
    rlbAvisoContingencia.add(CaixaRL(0, 2, largura, 42))
        .add(RotuloRL(u"rllAvisoContingencia"_s, 0, 3, largura, 24,
                      u"DANFE em Contingência - Impresso em decorrência de problemas técnicos"_s,
                      FonteRL(arial, 12, true), centro))
        .add(RotuloRL(u"rllContingencia"_s, 0, 28, largura, 14, {}, FonteRL(arial, 7), centro));
}

// Takes the item band by value, because it is completed here and then moved into the report. From
// then on it must be reached through BandaItem, as the caller's variable no longer is the printed
// row.
void TfrlDANFeRLA4::DesenharSecaoDeItens(ReportBand item, double largura) {
    // The lines are drawn at the designed height; prepararItem later stretches the two vertical
    // ones, which it knows by their width of 0, and moves rliItemFim by its name.
    const double altura = unidades(item.height);
    item.add(LinhaRL(0, 0, 0, altura))
        .add(LinhaRL(largura, 0, 0, altura))
        .add(LinhaRL(0, altura, largura, 0, u"rliItemFim"_s));

    // The side and bottom lines carry names here because prepararItem fits them to the measured
    // text of each item.
    ReportBand infAd(BandType::Detail, u"RLBandInfAd"_s, mm(12));
    infAd.add(MemoRL(u"rlmInfAd"_s, 2, 0, largura - 4, 12, {}, FonteRL(u"Arial"_s, 6)))
        .add(LinhaRL(0, 0, 0, 12, u"rliInfAdEsquerda"_s))
        .add(LinhaRL(largura, 0, 0, 12, u"rliInfAdDireita"_s))
        .add(LinhaRL(0, 12, largura, 0, u"rliInfAdFim"_s));

    ReportSection itens;
    itens.name = u"subItens"_s;
    itens.detail = std::move(item);
    // Drives the item loop: the report passes a record number from 1, the collection counts from
    // 0, so record 1 prepares item 0. With 3 items record 4 gives index 3 and returns false, which
    // ends the section; a missing note ends it at once. item_ must be set before prepararItem,
    // which reads it.
    itens.onDataRecord = [this](int registro) {
        item_ = registro - 1;
        if (!NFe || item_ >= NFe->det.Count()) return false;
        prepararItem();
        return true;
    };
    // The extra-information band has to be the first sub-detail of the item section, since
    // BandaInfAd takes index 0 of this list.
    itens.subDetails.push_back(BandaUnica(std::move(infAd)));
    RLNFe.detail.subDetails.push_back(std::move(itens));
}

// The frame runs from 13 to 28 and the memo from 14 to 26. These are the least sizes:
// SplitAdditionalData starts from them and moves the bottom line down when the text needs more
// room. It dereferences RLNFe.summary, so this method has to run before it.
void TfrlDANFeRLA4::DesenharContinuacao(double largura, double tamanhoFonte) {
    const QString courier = u"Courier New"_s;
    ReportBand continuacao(BandType::Summary, u"rlbContinuacaoInformacoesComplementares"_s, mm(30));
    continuacao
        .add(RotuloRL(u"rllContinuacao"_s, 0, 0, largura, 12, u"CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES"_s,
                      FonteRL(u"Arial"_s, 6, true)))
        .add(LinhaRL(0, 13, largura, 0, u"rliContinuacaoTopo"_s))
        .add(MemoRL(u"rlmContinuacaoDadosAdicionais"_s, 2, 14, largura - 4, 12, {}, FonteRL(courier, tamanhoFonte)))
        .add(LinhaRL(0, 28, largura, 0, u"rliContinuacaoFim"_s))
        .add(LinhaRL(0, 13, 0, 15, u"rliContinuacaoEsquerda"_s))
        .add(LinhaRL(largura, 13, 0, 15, u"rliContinuacaoDireita"_s));
    RLNFe.summary = std::move(continuacao);
}

// Valid only after DesenharSecaoDeItens, and only while the item section is the first sub-detail
// of the report. A section added before it would shift index 0 to the wrong band.
ReportBand& TfrlDANFeRLA4::BandaItem() { return RLNFe.detail.subDetails[0].detail; }
ReportBand& TfrlDANFeRLA4::BandaInfAd() { return RLNFe.detail.subDetails[0].subDetails[0].detail; }

bool TfrlDANFeRLA4::LoadLogoAndMarks() {
    const TZEDuNFeDANFeRL& danfe = *ComponenteDANFE;
    ReportElement& logo = el(rlbEmitente, u"rliLogo"_s);
    const bool comLogo = TDFeReportFortes::CarregarLogo(logo.picture, danfe.Logo);
    logo.visible = comLogo;
    // Starts from a hidden banner; ApplyDocumentStatus has to come later to bring it back for a
    // cancelled or denied note.
    Exibir(rlbCanceladaDenegada, false);
    ReportElement& marca = el(rlbEmitente, u"rliMarcaDagua1"_s);
    // The order of the tests matters: the picture is loaded only when a path is set and names an
    // existing file. The mark shows only if the load succeeds too.
    marca.visible =
        !danfe.MarcadAgua.isEmpty() && QFileInfo(danfe.MarcadAgua).isFile() && marca.picture.load(danfe.MarcadAgua);

    ReportElement& sistema = el(rlbDadosAdicionais, u"rllSistema"_s);
    sistema.visible = !danfe.Sistema.isEmpty();
    sistema.text = danfe.Sistema;
    ReportElement& usuario = el(rlbDadosAdicionais, u"rllUsuario"_s);
    usuario.visible = !danfe.Usuario.isEmpty();
    // The print time shares this label with the user, so it is seen only when Usuario is set,
    // although the text is built either way.
    usuario.text =
        u"DATA / HORA DA IMPRESSÃO: "_s + FormatarDataHora(shopNow()) + u" - "_s + danfe.Usuario;
    el(rlbDadosAdicionais, u"rllHomologacao"_s).visible = NFe->ide.tpAmb == TdfTipoAmbiente::taHomologacao;
    return comLogo;
}

void TfrlDANFeRLA4::FillStubSummary() {
    const TZEDuNFeDANFeRL& danfe = *ComponenteDANFE;
    const TNFe& nfe = *NFe;
    ReportElement& resumo = el(Canhoto(), u"rllResumo"_s);
    resumo.visible = danfe.ExibeResumoCanhoto;
    // A text from the settings replaces the whole sentence. Otherwise the summary is composed of
    // issue date, recipient and total.
    resumo.text = !danfe.TextoResumoCanhoto.isEmpty()
                      ? danfe.TextoResumoCanhoto
                      : u"EMISSÃO: "_s + FormatarData(nfe.ide.dEmi) + u"  -  "_s + u"DEST. / REM.: "_s +
                            nfe.dest.xNome + u"  -  "_s + u"VALOR TOTAL: R$ "_s +
                            FormatarDinheiro(nfe.total.ICMSTot.vNF);
}

// For paper that already carries the frame: only the variable data stays. Number and series remain
// on the stub, while captions, logo and emitter texts go. Run it after LoadLogoAndMarks, which
// sets the logo's visibility again.
void TfrlDANFeRLA4::HidePrintedFrame(const std::vector<ReportBand*>& canhoto) {
    for (ReportBand* b : canhoto)
        for (ReportElement& e : b->elements)
            if (e.name != u"rllNumNF0"_s && e.name != u"rllSERIE0"_s) e.visible = false;
    for (const QString& nome :
         {u"rllDANFE"_s, u"rllDocumentoAuxiliar"_s, u"rllNotaFiscalEletronica"_s, u"rllEntrada"_s, u"rllSaida"_s,
          u"rllIdentificacaoEmitente"_s, u"rliLogo"_s, u"rlmEmitente"_s, u"rlmEndereco"_s, u"rllChaveAcessoLegenda"_s})
        el(rlbEmitente, nome).visible = false;
    // Only rectangles and lines that start above the bottom of the emitter box are hidden. The
    // tolerance of 1e-6 keeps a line lying exactly on that bottom edge, which belongs to the rows
    // below, in spite of rounding in the coordinates.
    const double fundoDasCaixas = el(rlbEmitente, u"rliCaixaEmitente"_s).rect.bottom();
    for (ReportElement& e : rlbEmitente.elements)
        if ((e.kind == ReportElement::Kind::Rectangle || e.kind == ReportElement::Kind::Line) &&
            e.rect.top() < fundoDasCaixas - 1e-6)
            e.visible = false;
}

// Sorts the note into one state and then applies it in a single place: whether the status text
// shows and what it says, the text of the banner, and whether the protocol fields show. An empty
// banner text means no banner. For example, code 110 gives text and banner, code 100 neither, and
// both show the protocol fields.
void TfrlDANFeRLA4::ApplyDocumentStatus() {
    const TNFe& nfe = *NFe;
    const int cStat = nfe.procNFe.cStat;
    struct {
        bool motivo;
        QString texto, faixa;
        bool protocolo;
    } s;
    // The component's own cancelled flag is tested first and so overrides the code stored in the
    // note, even an authorised 100.
    if (ComponenteDANFE->NFeCancelada) s = {true, u"NF-e CANCELADA"_s, u"NF-e CANCELADA"_s, true};
    else if (cStat < 1) {
        // Without a status code, only the normal and SCAN forms count as not sent. The other forms
        // keep the protocol fields visible, as FillHeaderBlock may put contingency data there.
        // Naming the struct through decltype gives both arms of the conditional a type, which bare
        // braces would not have.
        const bool naoEnviada = nfe.ide.tpEmis == TdfTipoEmissao::teNormal || nfe.ide.tpEmis == TdfTipoEmissao::teSCAN;
        s = naoEnviada ? decltype(s){true, u"NF-E NÃO ENVIADA PARA SEFAZ"_s, {}, false}
                       : decltype(s){true, {}, {}, true};
    } else if (cStat == 100) s = {false, {}, {}, true};
    else if (QList<int>{101, 135, 151, 155}.contains(cStat)) s = {true, u"NF-e CANCELADA"_s, {}, true};
    else if (QList<int>{110, 205, 301, 302}.contains(cStat)) s = {true, u"NF-e DENEGADA"_s, u"NF-e DENEGADA"_s, true};
    else s = {true, nfe.procNFe.xMotivo, {}, false};

    ReportElement& motivo = el(rlbEmitente, u"rllXmotivo"_s);
    motivo.visible = s.motivo;
    motivo.text = s.texto;
    Exibir(rlbCanceladaDenegada, !s.faixa.isEmpty());
    el(rlbCanceladaDenegada, u"RLLCanceladaDenegada"_s).text = s.faixa;
    el(rlbEmitente, u"rllDadosVariaveis3_Descricao"_s).visible = s.protocolo;
    el(rlbEmitente, u"rllDadosVariaveis3"_s).visible = s.protocolo;
}

// Writes the texts of the protocol fields but leaves their visibility to ApplyDocumentStatus, so
// the two can run in either order. The emission form chooses the texts, the barcode and the
// contingency notice.
void TfrlDANFeRLA4::FillHeaderBlock() {
    const TNFe& nfe = *NFe;
    const TZEDuNFeDANFeRL& danfe = *ComponenteDANFE;
    // The Id of a note starts with letters before its key; only the digits go into the barcode and
    // the printed key. An Id without digits hides the barcode.
    const QString chave = SoDigitos(nfe.infNFe.Id);
    el(rlbEmitente, u"rllEntradaSaida"_s).text = TpNFToStr(nfe.ide.tpNF);
    el(rlbEmitente, u"rllNumNF1"_s).text = variante_.numero(nfe.ide.nNF);
    el(rlbEmitente, u"rllSERIE1"_s).text = variante_.serie(nfe.ide.serie);
    ReportElement& barras = el(rlbEmitente, u"rlbCodigoBarras"_s);
    barras.text = chave;
    barras.visible = !chave.isEmpty();
    // The key text shrinks until it stands 10 units inside the box.
    ReportElement& textoChave = el(rlbEmitente, u"rllChave"_s);
    textoChave.text = FormatarChaveAcesso(chave);
    // The room runs from the left of the text to 10 units before the right edge of the box. The
    // font loses one point per round and stops once the text fits or the size is no longer above
    // 4, so the loop ends even for a text that can't fit.
    const double limite = el(rlbEmitente, u"rliCaixaChave"_s).rect.right() - mm(10) - textoChave.rect.left();
    while (textoChave.font.pointSizeF() > 4 && LarguraTexto(textoChave.text, textoChave.font) > limite)
        textoChave.font.setPointSizeF(textoChave.font.pointSizeF() - 1);
    el(rlbEmitente, u"rllNatOperacao"_s).text = nfe.ide.natOp;

    // Protocol and contingency by the emission form; a template may print
    // its consultation texts on fewer labels.
    std::vector<ReportElement*> consultas;
    // Labels missing from the template are skipped here, so the loops over consultas need no null
    // check.
    for (const QString& c : Consultas)
        if (ReportElement* e = rlbEmitente.element(c)) consultas.push_back(e);
    const TdfTipoEmissao emissao = nfe.ide.tpEmis;
    ReportElement& legenda = el(rlbEmitente, u"rllDadosVariaveis3_Descricao"_s);
    ReportElement& valor = el(rlbEmitente, u"rllDadosVariaveis3"_s);
    ReportElement& fs = el(rlbEmitente, u"rlbCodigoBarrasFS"_s);
    ReportElement& aviso = el(rlbAvisoContingencia, u"rllAvisoContingencia"_s);
    fs.visible = contingenciaFS(emissao);
    // First choice for the notice: any form but the normal one shows it. The DPEC case below
    // decides again, depending on the protocol.
    Exibir(rlbAvisoContingencia, emissao != TdfTipoEmissao::teNormal);
    for (ReportElement* c : consultas) c->visible = false;
    // A protocol given in the settings comes before the one in the note, which prints as its
    // number, a blank and the time of receipt.
    const QString protocolo = !danfe.ProtocoloImpresso.isEmpty()
                                  ? danfe.ProtocoloImpresso
                                  : nfe.procNFe.nProt + u' ' + FormatarDataHora(nfe.procNFe.dhRecbto);
    switch (emissao) {
    case TdfTipoEmissao::teContingencia:
    case TdfTipoEmissao::teFSDA: {
        const QString dados = TZEDuNFe::DadosContingencia(nfe);
        legenda.text = u"DADOS DA NF-E"_s;
        // The same contingency data is printed twice: raw for the bars, and grouped like an access
        // key for reading.
        fs.text = dados;
        valor.text = FormatarChaveAcesso(dados);
        break;
    }
    case TdfTipoEmissao::teDPEC: {
        el(rlbEmitente, u"rllConsulta1"_s).visible = true;
        el(rlbEmitente, u"rllConsulta2"_s).visible = true;
        const bool semProtocolo = nfe.procNFe.nProt.isEmpty();
        // Once the note has its own protocol the notice is dropped, and the protocol is printed in
        // place of the DPEC registration.
        Exibir(rlbAvisoContingencia, semProtocolo);
        aviso.text = u"DANFE impresso em contingência - DPEC regularmente recebida pela Receita Federal do Brasil"_s;
        if (semProtocolo) {
            legenda.text = u"NÚMERO DE REGISTRO DO EPEC"_s;
            if (!danfe.ProtocoloImpresso.isEmpty()) valor.text = danfe.ProtocoloImpresso;
        } else {
            valor.text = nfe.procNFe.nProt + u' ' + FormatarDataHora(nfe.procNFe.dhRecbto);
        }
        break;
    }
    case TdfTipoEmissao::teOffLine:
        break;
    default:
        // The consultation texts need an answer code in the note; with code 0 they stay hidden, as
        // set above.
        if (nfe.procNFe.cStat > 0)
            for (ReportElement* c : consultas) c->visible = true;
        valor.text = protocolo;
    }
    ReportElement& segunda = el(rlbAvisoContingencia, u"rllContingencia"_s);
    // Needs both the time and the reason; with one missing the line is emptied, which also removes
    // the text of an earlier note.
    segunda.text = nfe.ide.dhCont.isValid() && !nfe.ide.xJust.isEmpty()
                       ? u"Data / Hora da entrada em contingência: "_s + FormatarDataHora(nfe.ide.dhCont) +
                             u" Motivo contingência: "_s + nfe.ide.xJust
                       : QString();

    // Dates of the recipient block.
    el(rlbDestinatario, u"rllEmissao"_s).text = FormatarData(nfe.ide.dEmi);
    // rllSaida here is the leaving date in the recipient band; the emitter band has another
    // element of the same name, so the band passed to el matters.
    el(rlbDestinatario, u"rllSaida"_s).text = FormatarData(nfe.ide.dSaiEnt);
    QTime hora;
    // Version 2 has a field of its own for the leaving time, while the others take it from the
    // time part of the date. There midnight counts as "no time given", so 00:00 prints as blank
    // and 14:30 prints as a time.
    if (nfe.infNFe.GetVersao() == 2) {
        if (nfe.ide.hSaiEnt.isValid()) hora = nfe.ide.hSaiEnt.time();
    } else if (nfe.ide.dSaiEnt.isValid() && nfe.ide.dSaiEnt.time() != QTime(0, 0)) {
        hora = nfe.ide.dSaiEnt.time();
    }
    el(rlbDestinatario, u"rllHoraSaida"_s).text = hora.isValid() ? formatLongTime(hora) : QString();
}

void TfrlDANFeRLA4::FillEmitterBlock() {
    const TNFe& nfe = *NFe;
    const TZEDuNFeDANFeRL& danfe = *ComponenteDANFE;
    const TEmit& emitente = nfe.Emit;
    const TenderEmit& e = emitente.enderEmit;
    ReportBand& canhoto = Canhoto();
    // Works on a copy of the designed sentence. Replacing within the label itself would lose the
    // %s, and a second filling could no longer insert another name.
    el(canhoto, u"rllRecebemosDe"_s).text = QString(padraoRecebemos_).replace(u"%s"_s, emitente.xNome);
    el(canhoto, u"rllNumNF0"_s).text = variante_.numero(nfe.ide.nNF);
    el(canhoto, u"rllSERIE0"_s).text = variante_.serie(nfe.ide.serie);

    el(rlbEmitente, u"rlmEmitente"_s).text = danfe.NomeEmitenteImpresso(emitente.xNome, emitente.xFant);
    QString primeira = e.xLgr.trimmed();
    // As in the other addresses, a number of "0" is left out.
    if (e.nro != u"0"_s) primeira += u", "_s + e.nro;
    primeira += u' ' + e.xCpl.trimmed();
    primeira += u" - "_s + e.xBairro.trimmed() + variante_.antesDoCEP + FormatarCEP(e.CEP) + u" - "_s + e.xMun +
                u" - "_s + e.UF;
    QStringList linhas{primeira, u"TEL: "_s + FormatarFone(e.fone) +
                                     (danfe.Fax.isEmpty() ? QString() : u" - FAX: "_s + FormatarFone(danfe.Fax))};
    if (!danfe.Site.isEmpty()) linhas << danfe.Site;
    if (!danfe.Email.isEmpty()) linhas << danfe.Email;
    ReportElement& endereco = el(rlbEmitente, u"rlmEndereco"_s);
    endereco.text = linhas.join(u'\n');
    const ReportElement& nome = el(rlbEmitente, u"rlmEmitente"_s);
    const double fundo = el(rlbEmitente, u"rliCaixaEmitente"_s).rect.bottom();
    // The address starts right under the name and ends 15 units above the bottom of the box. If
    // the name leaves no such room, the height becomes 0 rather than negative.
    endereco.rect.moveTop(nome.rect.bottom());
    endereco.rect.setHeight(std::max(0.0, fundo - nome.rect.bottom() - mm(15)));

    el(rlbEmitente, u"rllInscricaoEstadual"_s).text = emitente.IE;
    el(rlbEmitente, u"rllInscrEstSubst"_s).text = emitente.IEST;
    el(rlbEmitente, u"rllCNPJ"_s).text = FormatarCNPJouCPF(emitente.CNPJCPF);
}

void TfrlDANFeRLA4::FillRecipientBlock() {
    const TDest& d = NFe->dest;
    el(rlbDestinatario, u"rllDestNome"_s).text = d.xNome;
    // A foreign identification goes before the CNPJ or CPF and is printed as it stands, without a
    // mask.
    el(rlbDestinatario, u"rllDestCNPJ"_s).text =
        !d.idEstrangeiro.isEmpty() ? d.idEstrangeiro : FormatarCNPJouCPF(d.CNPJCPF);
    el(rlbDestinatario, u"rllDestEndereco"_s).text = enderecoComComplemento(d.enderDest, u" "_s);
    el(rlbDestinatario, u"rllDestBairro"_s).text = d.enderDest.xBairro;
    el(rlbDestinatario, u"rllDestCEP"_s).text = FormatarCEP(d.enderDest.CEP);
    el(rlbDestinatario, u"rllDestCidade"_s).text = d.enderDest.xMun;
    el(rlbDestinatario, u"rllDestFone"_s).text = FormatarFone(d.enderDest.fone);
    el(rlbDestinatario, u"rllDestUF"_s).text = d.enderDest.UF;
    el(rlbDestinatario, u"rllDestIE"_s).text = d.IE;
}

// Serves the pick-up and delivery places alike: p is put before the field names, so a band needs
// the nine elements under its own prefix. The street decides whether the band shows. The fields
// are filled even when it is hidden, so nothing from an earlier note remains.
void TfrlDANFeRLA4::FillPlaceBlock(const TLocal& local, ReportBand& banda, const QString& p) {
    Exibir(banda, !local.xLgr.isEmpty());
    TEndereco e;
    e.xLgr = local.xLgr;
    e.nro = local.nro;
    e.xCpl = local.xCpl;
    el(banda, p + u"Nome"_s).text = local.xNome;
    el(banda, p + u"CNPJ"_s).text = FormatarCNPJouCPF(local.CNPJCPF);
    el(banda, p + u"IE"_s).text = local.IE;
    el(banda, p + u"Endereco"_s).text = enderecoComComplemento(e, u" - "_s);
    el(banda, p + u"Bairro"_s).text = local.xBairro;
    el(banda, p + u"CEP"_s).text = FormatarCEP(local.CEP);
    el(banda, p + u"Cidade"_s).text = local.xMun;
    el(banda, p + u"UF"_s).text = local.UF;
    el(banda, p + u"Fone"_s).text = FormatarFone(local.fone);
}
