/*
 * Writes a batch of NF-e events as XML into one shared generator, recording alerts for content
 * that fails a check and carrying on. GerarXml opens the batch and hands each item to gerarEvento,
 * which builds the event's Id, writes the common fields and calls gerarDetalhe for the part that
 * depends on the event type. The writing methods append to the same Gerador, so the order of calls
 * is the order of the elements. An item's Signature has a generator of its own, whose text is
 * copied in after infEvento.
 */
#include "nfe/model/eventonfe.h"

#include "nfe/model/datetimeutils.h"
#include "nfe/model/fiscalchecks.h"
#include "nfe/model/gerador.h"
#include "nfe/model/namespacenfe.h"
#include "nfe/model/textutils.h"

using namespace Qt::StringLiterals;
using T = TdfTipoCampo;

namespace {

// Length of a full event Id: 2 for the letters ID, 6 for the event code, 44 for the access key and
// 2 for the sequence.
constexpr int TamanhoId = 54;

// A CPF carried in the CNPJ field: series 910 to 969 are those of people.
bool serieDePessoaFisica(const QString& chave) {
    // A key too short to hold the series gives 0, which falls outside the range, so its CNPJ field
    // is left as it is.
    const qint64 serie = ExtrairSerieChaveAcesso(chave);
    return serie >= 910 && serie <= 969;
}

}  // namespace

// Clearing the text first keeps the previous message out of the new one. A false result still
// leaves the XML in Gerador, so the caller has to look at the result before using the text.
bool TEventoNFe::GerarXml() {
    Gerador.ArquivoFormatoXML.clear();
    Gerador.EscreverGrupo(u"envEvento "_s + NamespaceNFe.toString() + u" versao=\""_s + Versao + u'"');
    Gerador.EscreverCampo(T::tcInteiro, u"HP03"_s, u"idLote"_s, 1, 15, 1, std::int64_t(idLote), u"Numero do Lote"_s);
    for (qsizetype i = 0; i < Evento.Count(); ++i) gerarEvento(Evento.GetItem(i));
    Gerador.EscreverGrupo(u"/envEvento"_s);
    return Gerador.ListaDeAlertas.isEmpty();
}

// Empty for a date never set, so the required field reports it.
QString TEventoNFe::dataHoraComFuso(const QDateTime& dataHora, int cUF) const {
    if (!dataHora.isValid()) return {};
    // The pattern carries no zone, so the suffix is asked of GetUTC with the state's abbreviation:
    // code 35 passes SP and code 91 passes DF.
    return dataHora.toString(u"yyyy-MM-ddThh:mm:ss"_s) + GetUTC(CUFtoUF(cUF), dataHora);
}

// The digit count alone picks the element. The field is written before its check digits are
// tested, so a wrong number still appears in the XML beside its alert. Callers strip punctuation
// first, since a formatted CPF has 14 characters and would be taken for a CNPJ.
void TEventoNFe::gerarCPFouCNPJ(const QString& digitos, const QString& idCNPJ, const QString& idCPF) {
    if (digitos.size() == 11) {
        Gerador.EscreverCampo(T::tcTexto, idCPF, u"CPF"_s, 11, 11, 1, digitos, u"CPF"_s);
        if (!ValidarCPF(digitos)) Gerador.RegistrarAlerta(idCPF, u"CPF"_s, u"CPF"_s, ConteudoInvalido);
    } else if (digitos.size() == 14) {
        Gerador.EscreverCampo(T::tcTexto, idCNPJ, u"CNPJ"_s, 14, 14, 1, digitos, u"CNPJ(MF)"_s);
        if (!ValidarCNPJ(digitos)) Gerador.RegistrarAlerta(idCNPJ, u"CNPJ"_s, u"CNPJ(MF)"_s, ConteudoInvalido);
    }
}

void TEventoNFe::gerarEvento(TInfEventoCollectionItem& item) {
    TInfEvento& evento = item.InfEvento;
    const QString chave = digitsOnly(evento.chNFe);
    // For teCCe with sequence 1 the parts are ID, 110110, the 44 key digits and 01. The Id must be
    // set before infEvento opens, as that tag carries it.
    evento.Id = u"ID"_s + evento.GetTipoEvento() + chave + QString::number(evento.nSeqEvento).rightJustified(2, u'0');

    Gerador.EscreverGrupo(u"evento "_s + NamespaceNFe.toString() + u" versao=\""_s + Versao + u'"');
    Gerador.EscreverGrupo(u"infEvento Id=\""_s + evento.Id + u'"');
    // A key of 43 digits gives 53 characters and is reported here, besides the alert on the key
    // itself further down.
    if (evento.Id.size() < TamanhoId) Gerador.RegistrarAlerta(u"HP07"_s, u"ID"_s, {}, u"ID de Evento inválido"_s);
    Gerador.EscreverCampo(T::tcInteiro, u"HP08"_s, u"cOrgao"_s, 1, 2, 1, std::int64_t(evento.GetcOrgao()));
    Gerador.EscreverCampo(T::tcTexto, u"HP09"_s, u"tpAmb"_s, 1, 1, 1, TpAmbToStr(evento.tpAmb),
                          u"Identificação do Ambiente"_s);

    QString autor = digitsOnly(evento.CNPJ);
    // The CPF fills the last 11 of the 14 positions, so the first three are dropped:
    // 00012345678909 becomes 12345678909, and its length then makes gerarCPFouCNPJ write CPF
    // instead of CNPJ.
    if (autor.size() == 14 && serieDePessoaFisica(chave)) autor = autor.mid(3, 11);
    gerarCPFouCNPJ(autor, u"HP10"_s, u"HP11"_s);

    Gerador.EscreverCampo(T::tcTexto, u"HP12"_s, u"chNFe"_s, 44, 44, 1, chave, u"Chave do DFe"_s);
    if (!ValidarChave(chave))
        Gerador.RegistrarAlerta(u"HP12"_s, u"chNFe"_s, u"Chave do DFe"_s, u"Chave de NFe inválida"_s);
    Gerador.EscreverCampo(T::tcTexto, u"HP13"_s, u"dhEvento"_s, 1, 50, 1,
                          dataHoraComFuso(evento.dhEvento, evento.GetcOrgao()));
    Gerador.EscreverCampo(T::tcInteiro, u"HP14"_s, u"tpEvento"_s, 6, 6, 1, evento.GetTipoEvento());
    Gerador.EscreverCampo(T::tcInteiro, u"HP15"_s, u"nSeqEvento"_s, 1, 2, 1, std::int64_t(evento.nSeqEvento));
    Gerador.EscreverCampo(T::tcTexto, u"HP16"_s, u"verEvento"_s, 1, 4, 1, Versao);

    Gerador.EscreverGrupo(u"detEvento versao=\""_s + Versao + u'"');
    Gerador.EscreverCampo(T::tcTexto, u"HP19"_s, u"descEvento"_s, 4, 60, 1, evento.GetDescEvento());
    gerarDetalhe(evento);
    Gerador.EscreverGrupo(u"/detEvento"_s);
    Gerador.EscreverGrupo(u"/infEvento"_s);

    // An empty URI means no Signature element for this event. The signature's generator takes over
    // the indentation choice so that the copied text matches the text around it.
    if (!item.Signature.URI.isEmpty()) {
        item.Signature.Gerador.Opcoes.IdentarXML = Gerador.Opcoes.IdentarXML;
        item.Signature.GerarXML();
        Gerador.EscreverTexto(item.Signature.Gerador.ArquivoFormatoXML);
    }
    Gerador.EscreverGrupo(u"/evento"_s);
}

void TEventoNFe::gerarDetalhe(const TInfEvento& evento) {
    const TDetEvento& det = evento.detEvento;
    using E = TdfTpEvento;
    switch (evento.tpEvento) {
    case E::teCCe:
        Gerador.EscreverCampo(T::tcTexto, u"HP20"_s, u"xCorrecao"_s, 15, 1000, 1, det.xCorrecao);
        Gerador.EscreverCampo(T::tcTexto, u"HP20a"_s, u"xCondUso"_s, 1, 5000, 1, det.xCondUso());
        break;
    case E::teCancelamento:
        Gerador.EscreverCampo(T::tcTexto, u"HP20"_s, u"nProt"_s, 15, 15, 1, det.nProt);
        Gerador.EscreverCampo(T::tcTexto, u"HP21"_s, u"xJust"_s, 15, 255, 1, det.xJust);
        break;
    case E::teManifDestOperNaoRealizada:
        Gerador.EscreverCampo(T::tcTexto, u"HP21"_s, u"xJust"_s, 15, 255, 1, det.xJust);
        break;
    case E::teEPECNFe:
        gerarEPEC(evento);
        break;
    case E::tePedProrrog1:
    case E::tePedProrrog2:
        gerarPedidoProrrogacao(det);
        break;
    // The 54 characters asked of idPedidoCancelado are the length of the Ids that gerarEvento
    // builds.
    case E::teCanPedProrrog1:
    case E::teCanPedProrrog2:
        Gerador.EscreverCampo(T::tcTexto, u"P19"_s, u"idPedidoCancelado"_s, 54, 54, 1, det.idPedidoCancelado);
        Gerador.EscreverCampo(T::tcTexto, u"P20"_s, u"nProt"_s, 15, 15, 1, det.nProt);
        break;
    case E::teCancelamentoPorSubstituicao:
        gerarCancelamentoPorSubstituicao(det);
        break;
    // Types without a case, such as teManifDestConfirmacao, carry nothing in detEvento beyond
    // descEvento.
    default:
        break;
    }
}

void TEventoNFe::gerarEPEC(const TInfEvento& evento) {
    const TDetEvento& det = evento.detEvento;
    Gerador.EscreverCampo(T::tcInteiro, u"P20"_s, u"cOrgaoAutor"_s, 1, 2, 1, std::int64_t(det.cOrgaoAutor));
    Gerador.EscreverCampo(T::tcTexto, u"P21"_s, u"tpAutor"_s, 1, 1, 1, TipoAutorToStr(det.tpAutor));
    Gerador.EscreverCampo(T::tcTexto, u"P22"_s, u"verAplic"_s, 1, 20, 1, det.verAplic);
    Gerador.EscreverCampo(T::tcTexto, u"P23"_s, u"dhEmi"_s, 1, 50, 1, dataHoraComFuso(det.dhEmi, det.cOrgaoAutor));
    Gerador.EscreverCampo(T::tcTexto, u"P24"_s, u"tpNF"_s, 1, 1, 1, TpNFToStr(det.tpNF));
    Gerador.EscreverCampo(T::tcTexto, u"P25"_s, u"IE"_s, 2, 14, 1, det.IE);

    // The recipient and amounts of an NF-e; an NFC-e's recipient is optional
    // and its amounts stand outside it.
    const TDestinatario& dest = det.dest;
    // Positions 21 and 22 of the key hold the model. They are read straight from the digits, so a
    // key that fails its check still gets the NF-e layout when they are 55;
    // ExtrairModeloChaveAcesso would return an empty text for it.
    if (digitsOnly(evento.chNFe).mid(20, 2) == u"55"_s) {
        gerarDestinatarioEPEC(det, true);
        // The amounts are already inside dest here, and going on would write them a second time.
        return;
    }
    if (!dest.UF.isEmpty() && (!dest.CNPJCPF.isEmpty() || !dest.idEstrangeiro.isEmpty()))
        gerarDestinatarioEPEC(det, false);
    gerarValoresEPEC(det, false);
}

void TEventoNFe::gerarValoresEPEC(const TDetEvento& det, bool comST) {
    Gerador.EscreverCampo(T::tcDec2, u"P32"_s, u"vNF"_s, 1, 15, 1, det.vNF, u"Valor Total do DF-e"_s);
    Gerador.EscreverCampo(T::tcDec2, u"P33"_s, u"vICMS"_s, 1, 15, 1, det.vICMS, u"Valor do ICMS"_s);
    if (comST)
        Gerador.EscreverCampo(T::tcDec2, u"P34"_s, u"vST"_s, 1, 15, 1, det.vST,
                              u"Valor TOTAL Icms substituição Tributária"_s);
}

void TEventoNFe::gerarDestinatarioEPEC(const TDetEvento& det, bool nfe) {
    const TDestinatario& dest = det.dest;
    Gerador.EscreverGrupo(u"dest"_s);
    Gerador.EscreverCampo(T::tcTexto, u"P27"_s, u"UF"_s, 2, 2, 1, dest.UF);
    // UF EX takes this branch even when idEstrangeiro is empty, and no CNPJ or CPF is then
    // written.
    if (!dest.idEstrangeiro.isEmpty() || dest.UF == u"EX"_s)
        Gerador.EscreverCampo(T::tcTexto, u"P30"_s, u"idEstrangeiro"_s, 5, 20, 1, dest.idEstrangeiro);
    else gerarCPFouCNPJ(digitsOnly(dest.CNPJCPF), u"P28"_s, u"P29"_s);
    if (nfe) {
        if (!dest.IE.isEmpty()) Gerador.EscreverCampo(T::tcTexto, u"P31"_s, u"IE"_s, 2, 14, 1, dest.IE);
        gerarValoresEPEC(det, true);
    }
    Gerador.EscreverGrupo(u"/dest"_s);
}

void TEventoNFe::gerarPedidoProrrogacao(const TDetEvento& det) {
    Gerador.EscreverCampo(T::tcTexto, u"P19"_s, u"nProt"_s, 15, 15, 1, det.nProt);
    // An empty list leaves nProt as the only content of the request.
    for (qsizetype i = 0; i < det.itemPedido.Count(); ++i) {
        const TitemPedidoCollectionItem& item = det.itemPedido.GetItem(i);
        Gerador.EscreverGrupo(u"itemPedido numItem=\""_s + QString::number(item.numItem) + u'"');
        Gerador.EscreverCampo(T::tcDec2, u"P22"_s, u"qtdeItem"_s, 1, 15, 1, item.qtdeItem, u"***"_s);
        Gerador.EscreverGrupo(u"/itemPedido"_s);
    }
}

void TEventoNFe::gerarCancelamentoPorSubstituicao(const TDetEvento& det) {
    Gerador.EscreverCampo(T::tcInteiro, u"HP20"_s, u"cOrgaoAutor"_s, 1, 2, 1, std::int64_t(det.cOrgaoAutor));
    // Fixed at 1, the code of atEmpresaEmitente, whatever det.tpAutor holds; gerarEPEC writes that
    // field instead.
    Gerador.EscreverCampo(T::tcInteiro, u"HP21"_s, u"tpAutor"_s, 1, 1, 1, u"1"_s);
    Gerador.EscreverCampo(T::tcTexto, u"HP22"_s, u"verAplic"_s, 1, 20, 1, det.verAplic);
    Gerador.EscreverCampo(T::tcTexto, u"HP23"_s, u"nProt"_s, 15, 15, 1, det.nProt);
    Gerador.EscreverCampo(T::tcTexto, u"HP30"_s, u"xJust"_s, 15, 255, 1, det.xJust);
    const QString chaveRef = digitsOnly(det.chNFeRef);
    Gerador.EscreverCampo(T::tcTexto, u"HP31"_s, u"chNFeRef"_s, 44, 44, 1, det.chNFeRef, u"Chave do DFe"_s);
    if (!ValidarChave(chaveRef))
        Gerador.RegistrarAlerta(u"HP31"_s, u"chNFeRef"_s, u"Chave do DFe"_s, u"Chave de NFe Referenciada inválida"_s);
}
