// Portrait DANFE: fonts, row layout, stub, header block, status marks,
// parties and the bands of each page.

#include "nfe/model/dfeutil.h"
#include "nfe/model/nfe.h"
#include "nfe/transmission/danfe/blocosrl.h"
#include "nfe/transmission/danfe/danferlretrato.h"
#include "nfe/transmission/danfe/formatos.h"
#include "nfe/transmission/danfe/nfedanferl.h"
#include "nfe/transmission/danfe/unidades.h"
#include "nfe/transmission/zedunfe.h"

#include "platform/text/datetimeformat.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

ReportElement& el(ReportBand& banda, const QString& nome) { return ElementoRL(banda, nome); }

QString numeroNF(int nNF) { return u"Nº "_s + QString::number(nNF).rightJustified(9, u'0'); }
QString serieNF(int serie) { return u"SÉRIE "_s + QString::number(serie).rightJustified(3, u'0'); }

// The font rule a control follows, as its tag in the designed form.
int tagDe(const ReportBand& banda, const ReportElement& e) {
    const QString& n = e.name;
    if (n.endsWith(u"_Legenda"_s) || n.endsWith(u"_Descricao"_s)) return 10;
    if (n.endsWith(u"_Titulo"_s) || n == u"rlsTituloItens"_s || n == u"rllContinuacao"_s) return 30;
    if (QSet<QString>{u"rlmDadosAdicionais"_s, u"rlmContinuacaoDadosAdicionais"_s, u"rlmRecebemosDe"_s, u"rlmResumo"_s}
            .contains(n))
        return 20;
    if (n == u"rlmEmitente"_s) return 4;
    if (n == u"rllRecebemosDe"_s) return 1;
    if (n.startsWith(u"rllConsulta"_s)) return 704;
    for (const ReportElement& outro : banda.elements)
        if (outro.name == n + u"_Legenda"_s || outro.name == n + u"_Descricao"_s) return 703;
    return 0;
}

// A contingency form: the DANFE is printed outside the normal authorisation.
bool contingenciaFS(TdfTipoEmissao e) { return e == TdfTipoEmissao::teContingencia || e == TdfTipoEmissao::teFSDA; }

QString endereco(const TEndereco& e, const QString& antesDoComplemento) {
    QString texto = e.xLgr.trimmed();
    if (e.nro != u"0"_s) texto += u", "_s + e.nro;
    if (!e.xCpl.trimmed().isEmpty()) texto += antesDoComplemento + e.xCpl.trimmed();
    return texto;
}

}  // namespace

void TfrlDANFeRLRetrato::ApplyFontSettings() {
    const TFonte& fonte = ComponenteDANFE->Fonte();
    el(rlbEmitente, u"rlmEmitente"_s).font.setPointSizeF(fonte.TamanhoFonteRazaoSocial);
    for (ReportBand* banda :
         {&rlbReciboHeader, &rlbReciboHeaderBarra, &rlbDivisaoRecibo, &rlbEmitente, &rlbDestinatario, &rlbRetirada,
          &rlbEntrega, &rlbFaturaReal, &rlbFatura, &rlbImposto, &rlbTransp, &rlbCanceladaDenegada,
          &rlbAvisoContingencia, &rlbCabecalhoItens, &rlbISSQN, &rlbDadosAdicionais, &*RLNFe.summary}) {
        for (ReportElement& e : banda->elements) {
            const int tag = tagDe(*banda, e);
            QFont& f = e.font;
            if (tag == 703) {
                f.setBold(fonte.Negrito);
                f.setPointSizeF(fonte.TamanhoFonteDemaisCampos);
            }
            switch (fonte.Nome) {
            case TNomeFonte::nfCourierNew:
                f.setFamily(u"Courier New"_s);
                if (tag == 0 || tag == 703 || tag == 704) f.setPointSizeF(std::max(1.0, f.pointSizeF() - 1));
                break;
            case TNomeFonte::nfArial:
            case TNomeFonte::nfTimesNewRoman:
                if (tag != 20) f.setFamily(fonte.Nome == TNomeFonte::nfArial ? u"Arial"_s : u"Times New Roman"_s);
                break;
            }
            // Values keep their place; in a PDF a left-aligned value is narrowed.
            if (tag == 703 && (e.alignment & Qt::AlignLeft) && AjusteLarguraPDF > 0)
                e.rect.setWidth(std::max(0.0, e.rect.width() - mm(AjusteLarguraPDF)));
        }
    }
    if (fonte.Nome == TNomeFonte::nfCourierNew) {
        ReportElement& numero = el(rlbEmitente, u"rllNumNF1"_s);
        numero.font.setPointSizeF(numero.font.pointSizeF() - 3);
        numero.rect.translate(0, mm(1));
        ReportElement& chave = el(rlbEmitente, u"rllChave"_s);
        chave.font.setPointSizeF(chave.font.pointSizeF() - 1);
    }
    el(rlbEmitente, u"rlmEndereco"_s)
        .font.setPointSizeF(fonte.TamanhoFonteEndereco < 1 ? 7 : fonte.TamanhoFonteEndereco);
}

void TfrlDANFeRLRetrato::LayoutCommonRows() {
    const double a = ComponenteDANFE->AltLinhaComun;
    // Header block: nature and protocol, then the registrations, under the boxes.
    auto moverLinha = [a](ReportBand& banda, double topoDesenhado, double topo) {
        for (ReportElement& e : banda.elements) {
            const double t = unidades(e.rect.top());
            if (t < topoDesenhado - 0.5 || t >= topoDesenhado + 30 - 0.5) continue;
            if (e.kind == ReportElement::Kind::Line && e.rect.height() > 0) {
                e.rect = retangulo(unidades(e.rect.left()), topo, 0, a);
            } else if (e.name.endsWith(u"_Legenda"_s) || e.name.endsWith(u"_Descricao"_s)) {
                e.rect.moveTop(mm(topo + 1));
            } else if (e.kind == ReportElement::Kind::Label) {
                e.rect = QRectF(e.rect.left(), mm(topo + 10), e.rect.width(), mm(a - 11));
            } else if (e.kind == ReportElement::Kind::Line) {
                e.rect.moveTop(mm(topo));
            }
        }
    };
    // Rows are laid from the bottom up so a row never lands on a designed one.
    auto caixa = [](ReportBand& banda, double topo, double altura) {
        for (ReportElement& e : banda.elements)
            if (e.kind == ReportElement::Kind::Rectangle && std::abs(unidades(e.rect.top()) - topo) < 0.5 &&
                std::abs(unidades(e.rect.width()) - 740) < 0.5)
                e.rect.setHeight(mm(altura));
    };
    moverLinha(rlbEmitente, 180, 150 + a);
    moverLinha(rlbEmitente, 150, 150);
    caixa(rlbEmitente, 150, 2 * a);
    for (ReportElement& e : rlbEmitente.elements)
        if (e.kind == ReportElement::Kind::Line && std::abs(unidades(e.rect.top()) - 180) < 0.5 && e.rect.height() == 0)
            e.rect.moveTop(mm(150 + a));
    rlbEmitente.height = mm(150 + 2 * a + 2);

    for (ReportBand* banda : {&rlbDestinatario, &rlbRetirada, &rlbEntrega}) {
        moverLinha(*banda, 73, 13 + 2 * a);
        moverLinha(*banda, 43, 13 + a);
        moverLinha(*banda, 13, 13);
        caixa(*banda, 13, 3 * a);
        banda->height = mm(13 + 3 * a + 2);
    }
    moverLinha(rlbFaturaReal, 13, 13);
    caixa(rlbFaturaReal, 13, a + 1);
    rlbFaturaReal.height = mm(13 + a + 1 + 2);
    moverLinha(rlbISSQN, 13, 13);
    caixa(rlbISSQN, 13, a);
    rlbISSQN.height = mm(13 + a + 2);
}

void TfrlDANFeRLRetrato::ApplyDocumentStatus() {
    const TNFe& nfe = *NFe;
    const int cStat = nfe.procNFe.cStat;
    struct {
        bool motivo;
        QString texto, faixa;
        bool protocolo;
    } s;
    if (ComponenteDANFE->NFeCancelada) s = {true, u"NF-e CANCELADA"_s, u"NF-e CANCELADA"_s, true};
    else if (cStat < 1) {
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

void TfrlDANFeRLRetrato::FillHeaderBlock() {
    const TNFe& nfe = *NFe;
    const TZEDuNFeDANFeRL& danfe = *ComponenteDANFE;
    const QString chave = SoDigitos(nfe.infNFe.Id);
    el(rlbEmitente, u"rllEntradaSaida"_s).text = TpNFToStr(nfe.ide.tpNF);
    el(rlbEmitente, u"rllNumNF1"_s).text = numeroNF(nfe.ide.nNF);
    el(rlbEmitente, u"rllSERIE1"_s).text = serieNF(nfe.ide.serie);
    ReportElement& barras = el(rlbEmitente, u"rlbCodigoBarras"_s);
    barras.text = chave;
    barras.visible = !chave.isEmpty();
    // The key text shrinks until it stands 10 units inside the box.
    ReportElement& textoChave = el(rlbEmitente, u"rllChave"_s);
    textoChave.text = FormatarChaveAcesso(chave);
    const double limite = mm(740 - 10) - textoChave.rect.left();
    while (textoChave.font.pointSizeF() > 4 && LarguraTexto(textoChave.text, textoChave.font) > limite)
        textoChave.font.setPointSizeF(textoChave.font.pointSizeF() - 1);
    el(rlbEmitente, u"rllNatOperacao"_s).text = nfe.ide.natOp;
    el(rlbEmitente, u"rllConsulta2"_s).text = EnderecoPortalNFe;

    // Protocol and contingency by the emission form.
    const TdfTipoEmissao emissao = nfe.ide.tpEmis;
    ReportElement& legenda = el(rlbEmitente, u"rllDadosVariaveis3_Descricao"_s);
    ReportElement& valor = el(rlbEmitente, u"rllDadosVariaveis3"_s);
    ReportElement& fs = el(rlbEmitente, u"rlbCodigoBarrasFS"_s);
    ReportElement& aviso = el(rlbAvisoContingencia, u"rllAvisoContingencia"_s);
    fs.visible = contingenciaFS(emissao);
    Exibir(rlbAvisoContingencia, emissao != TdfTipoEmissao::teNormal);
    const QString consultas[] = {u"rllConsulta1"_s, u"rllConsulta2"_s, u"rllConsulta3"_s};
    for (const QString& c : consultas) el(rlbEmitente, c).visible = false;
    const QString protocolo = !danfe.ProtocoloImpresso.isEmpty()
                                  ? danfe.ProtocoloImpresso
                                  : nfe.procNFe.nProt + u' ' + FormatarDataHora(nfe.procNFe.dhRecbto);
    switch (emissao) {
    case TdfTipoEmissao::teContingencia:
    case TdfTipoEmissao::teFSDA: {
        const QString dados = TZEDuNFe::DadosContingencia(nfe);
        legenda.text = u"DADOS DA NF-E"_s;
        fs.text = dados;
        valor.text = FormatarChaveAcesso(dados);
        break;
    }
    case TdfTipoEmissao::teDPEC: {
        el(rlbEmitente, u"rllConsulta1"_s).visible = true;
        el(rlbEmitente, u"rllConsulta2"_s).visible = true;
        const bool semProtocolo = nfe.procNFe.nProt.isEmpty();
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
        if (nfe.procNFe.cStat > 0)
            for (const QString& c : consultas) el(rlbEmitente, c).visible = true;
        valor.text = protocolo;
    }
    ReportElement& segunda = el(rlbAvisoContingencia, u"rllContingencia"_s);
    segunda.text = nfe.ide.dhCont.isValid() && !nfe.ide.xJust.isEmpty()
                       ? u"Data / Hora da entrada em contingência: "_s + FormatarDataHora(nfe.ide.dhCont) +
                             u" Motivo contingência: "_s + nfe.ide.xJust
                       : QString();

    // Dates of the recipient block.
    el(rlbDestinatario, u"rllEmissao"_s).text = FormatarData(nfe.ide.dEmi);
    el(rlbDestinatario, u"rllSaida"_s).text = FormatarData(nfe.ide.dSaiEnt);
    QTime hora;
    if (nfe.infNFe.GetVersao() == 2) {
        if (nfe.ide.hSaiEnt.isValid()) hora = nfe.ide.hSaiEnt.time();
    } else if (nfe.ide.dSaiEnt.isValid() && nfe.ide.dSaiEnt.time() != QTime(0, 0)) {
        hora = nfe.ide.dSaiEnt.time();
    }
    el(rlbDestinatario, u"rllHoraSaida"_s).text = hora.isValid() ? formatLongTime(hora) : QString();
}

void TfrlDANFeRLRetrato::FillEmitterBlock() {
    const TNFe& nfe = *NFe;
    const TZEDuNFeDANFeRL& danfe = *ComponenteDANFE;
    const TEmit& emitente = nfe.Emit;
    const TenderEmit& e = emitente.enderEmit;
    ReportElement& frase = el(rlbReciboHeader, u"rllRecebemosDe"_s);
    frase.text = QString(padraoRecebemos_).replace(u"%s"_s, emitente.xNome);
    el(rlbReciboHeader, u"rllNumNF0"_s).text = numeroNF(nfe.ide.nNF);
    el(rlbReciboHeader, u"rllSERIE0"_s).text = serieNF(nfe.ide.serie);

    el(rlbEmitente, u"rlmEmitente"_s).text = danfe.NomeEmitenteImpresso(emitente.xNome, emitente.xFant);
    QString primeira = e.xLgr.trimmed();
    if (e.nro != u"0"_s) primeira += u", "_s + e.nro;
    primeira += u' ' + e.xCpl.trimmed();
    primeira +=
        u" - "_s + e.xBairro.trimmed() + u" - CEP:"_s + FormatarCEP(e.CEP) + u" - "_s + e.xMun + u" - "_s + e.UF;
    QStringList linhas{primeira, u"TEL: "_s + FormatarFone(e.fone) +
                                     (danfe.Fax.isEmpty() ? QString() : u" - FAX: "_s + FormatarFone(danfe.Fax))};
    if (!danfe.Site.isEmpty()) linhas << danfe.Site;
    if (!danfe.Email.isEmpty()) linhas << danfe.Email;
    ReportElement& endereco = el(rlbEmitente, u"rlmEndereco"_s);
    endereco.text = linhas.join(u'\n');
    const ReportElement& nome = el(rlbEmitente, u"rlmEmitente"_s);
    endereco.rect.moveTop(nome.rect.bottom());
    endereco.rect.setHeight(std::max(0.0, mm(150) - nome.rect.bottom() - mm(15)));

    el(rlbEmitente, u"rllInscricaoEstadual"_s).text = emitente.IE;
    el(rlbEmitente, u"rllInscrEstSubst"_s).text = emitente.IEST;
    el(rlbEmitente, u"rllCNPJ"_s).text = FormatarCNPJouCPF(emitente.CNPJCPF);
}

void TfrlDANFeRLRetrato::FillRecipientBlock() {
    const TDest& d = NFe->dest;
    el(rlbDestinatario, u"rllDestNome"_s).text = d.xNome;
    el(rlbDestinatario, u"rllDestCNPJ"_s).text =
        !d.idEstrangeiro.isEmpty() ? d.idEstrangeiro : FormatarCNPJouCPF(d.CNPJCPF);
    el(rlbDestinatario, u"rllDestEndereco"_s).text = endereco(d.enderDest, u" "_s);
    el(rlbDestinatario, u"rllDestBairro"_s).text = d.enderDest.xBairro;
    el(rlbDestinatario, u"rllDestCEP"_s).text = FormatarCEP(d.enderDest.CEP);
    el(rlbDestinatario, u"rllDestCidade"_s).text = d.enderDest.xMun;
    el(rlbDestinatario, u"rllDestFone"_s).text = FormatarFone(d.enderDest.fone);
    el(rlbDestinatario, u"rllDestUF"_s).text = d.enderDest.UF;
    el(rlbDestinatario, u"rllDestIE"_s).text = d.IE;
}

void TfrlDANFeRLRetrato::FillPlaceBlock(const TLocal& local, ReportBand& banda, const QString& p) {
    Exibir(banda, !local.xLgr.isEmpty());
    TEndereco e;
    e.xLgr = local.xLgr;
    e.nro = local.nro;
    e.xCpl = local.xCpl;
    el(banda, p + u"Nome"_s).text = local.xNome;
    el(banda, p + u"CNPJ"_s).text = FormatarCNPJouCPF(local.CNPJCPF);
    el(banda, p + u"IE"_s).text = local.IE;
    el(banda, p + u"Endereco"_s).text = endereco(e, u" - "_s);
    el(banda, p + u"Bairro"_s).text = local.xBairro;
    el(banda, p + u"CEP"_s).text = FormatarCEP(local.CEP);
    el(banda, p + u"Cidade"_s).text = local.xMun;
    el(banda, p + u"UF"_s).text = local.UF;
    el(banda, p + u"Fone"_s).text = FormatarFone(local.fone);
}

void TfrlDANFeRLRetrato::PlaceReceiptStub() {
    const bool barra = ComponenteDANFE->PosCanhotoLayout == TPosReciboLayout::prlBarra;
    Exibir(rlbReciboHeader, !barra);
    Exibir(rlbReciboHeaderBarra, barra);
    if (barra) LayoutBarStub();
}

void TfrlDANFeRLRetrato::LayoutBarStub() {
    ReportBand& b = rlbReciboHeaderBarra;
    const bool resumo = ComponenteDANFE->ExibeResumoCanhoto;
    const double altura = resumo ? 85 : 65;
    b.height = mm(altura);
    el(b, u"rliCanhotoBarra"_s).rect.setHeight(mm(altura));
    ReportElement& frase = el(b, u"rlmRecebemosDe"_s);
    const ReportElement& rotulo = el(rlbReciboHeader, u"rllRecebemosDe"_s);
    frase.text = rotulo.text;
    frase.font = rotulo.font;
    frase.rect.moveTop(mm(1));
    ReportElement& memoResumo = el(b, u"rlmResumo"_s);
    const ReportElement& rotuloResumo = el(rlbReciboHeader, u"rllResumo"_s);
    memoResumo.text = rotuloResumo.text;
    memoResumo.font = rotuloResumo.font;
    memoResumo.visible = resumo;
    double linha = 0;
    double numero = 0;
    if (resumo) {
        memoResumo.rect.moveTop(frase.rect.top() + mm(15));
        linha = unidades(memoResumo.rect.top()) + 20;
        numero = std::nearbyint(linha / 2) - 5;
    } else {
        linha = 20 + 10;
        numero = 1;
    }
    el(b, u"rliCanhotoBarra1"_s).rect = retangulo(0, linha, 740, 0);
    el(b, u"rllDataRecebimentoBarra"_s).rect.moveTop(mm(linha + 1));
    el(b, u"rllIdentificacaoBarra"_s).rect.moveTop(mm(linha + 1));
    el(b, u"rliCanhotoBarra2"_s).rect = retangulo(128, linha, 0, altura - linha);
    el(b, u"rliCanhotoBarra3"_s).rect = retangulo(447, linha, 0, altura - linha);
    ReportElement& barras = el(b, u"rlbCodigoBarrasCanhoto"_s);
    barras.text = el(rlbEmitente, u"rlbCodigoBarras"_s).text;
    barras.visible = !barras.text.isEmpty();
    barras.rect = retangulo(454, linha + 3, 282, unidades(el(rlbEmitente, u"rlbCodigoBarras"_s).rect.height()));
    const QFont fonteNFe = el(b, u"rllNFeBarra"_s).font;
    el(b, u"rllNFeBarra"_s).rect.moveTop(mm(numero));
    for (const auto& [nome, texto] : {std::pair{u"rllNumNFBarra"_s, numeroNF(NFe->ide.nNF)},
                                      std::pair{u"rllSerieBarra"_s, serieNF(NFe->ide.serie)}}) {
        ReportElement& e = el(b, nome);
        e.text = texto;
        e.font = fonteNFe;
        e.rect.moveTop(mm(numero));
    }
    el(b, u"rllNumNFBarra"_s).font.setBold(true);
}

void TfrlDANFeRLRetrato::montarPagina(ReportBand& cabecalho) {
    const TZEDuNFeDANFeRL& danfe = *ComponenteDANFE;
    const bool primeira = pagina_ == 1;
    const bool rodape = danfe.PosCanhoto == TPosRecibo::prRodape;
    const bool barra = danfe.PosCanhotoLayout == TPosReciboLayout::prlBarra;
    // The stub on top or at the bottom: the bar stub and the cut line on page 1 only.
    std::vector<ReportBand*> canhoto;
    if (!barra) canhoto.push_back(&rlbReciboHeader);
    else if (primeira) canhoto.push_back(&rlbReciboHeaderBarra);
    std::vector<ReportBand*> partesCabecalho;
    std::vector<ReportBand*> partesRodape;
    if (primeira) {
        partesRodape = {&rlbISSQN, &rlbDadosAdicionais};
    } else {
        Exibir(rlbISSQN, false);
        Exibir(rlbDadosAdicionais, false);
        const bool comItens = NFe->det.Count() > 0;
        Exibir(rlbCabecalhoItens, comItens);
        el(rlbCabecalhoItens, u"rlsTituloItens"_s).text = u"CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS"_s;
    }
    if (rodape) {
        if (primeira) partesRodape.push_back(&rlbDivisaoRecibo);
        partesRodape.insert(partesRodape.end(), canhoto.begin(), canhoto.end());
    } else {
        partesCabecalho = canhoto;
        if (primeira) partesCabecalho.push_back(&rlbDivisaoRecibo);
    }
    partesCabecalho.push_back(&rlbEmitente);

    // The watermark: between the items header and the additional data on
    // page 1, at 300 from the top on the others.
    ReportElement& marca = el(rlbEmitente, u"rliMarcaDagua1"_s);
    ComporBanda(*RLNFe.pageFooter, partesRodape);
    double antes = 0;
    for (ReportBand* b : partesCabecalho)
        if (b != &rlbEmitente && Visivel(*b)) antes += AlturaMedida(*b);
    if (primeira) {
        const double itens = antes + rlbEmitente.height + RLNFe.titleBand->height;
        const double dados = mm(1123) - mm(2 * 26) - RLNFe.pageFooter->height;
        marca.rect.moveTop((dados - itens) / 2 + itens - marca.rect.height() / 2 - antes);
    } else {
        marca.rect.moveTop(mm(300) - antes);
    }
    ComporBanda(cabecalho, partesCabecalho);
}
