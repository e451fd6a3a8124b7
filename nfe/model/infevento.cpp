/*
 * Derives the values of an event that follow from its other fields: the authority's code, the
 * event's code and its description, and the default condition of use of a correction letter. The
 * getters compute their result at each call from the current fields and store nothing, so a change
 * of tpEvento or chNFe shows at once. Only the condition of use is stored, through its setter.
 */
#include "nfe/model/infevento.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The adjacent pieces join into one string without line breaks, so a space at the end of a piece
// is part of the text.
const QString CondicaoDeUsoCCe =
    u"A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 de dezembro de "
    "1970 e pode ser utilizada para regularizacao de erro ocorrido na emissao de documento fiscal, desde que o "
    "erro nao esteja relacionado com: I - as variaveis que determinam o valor do imposto tais como: base de "
    "calculo, aliquota, diferenca de preco, quantidade, valor da operacao ou da prestacao; II - a correcao de "
    "dados cadastrais que implique mudanca do remetente ou do destinatario; III - a data de emissao ou de saida."_s;

}  // namespace

// Only an empty text brings the default; blanks are kept as given. Until this is called,
// xCondUso() returns an empty string.
void TDetEvento::SetxCondUso(const QString& valor) { xCondUso_ = valor.isEmpty() ? CondicaoDeUsoCCe : valor; }

// A code set by hand wins. Otherwise the first two characters of the access key are used, so a key
// starting with 35 gives 35; an empty or non-numeric start gives 0.
int TInfEvento::GetcOrgao() const {
    if (cOrgao != 0) return cOrgao;
    bool ok = false;
    const int uf = chNFe.left(2).toInt(&ok);
    return ok ? uf : 0;
}

QString TInfEvento::GetTipoEvento() const {
    const QString codigo = TpEventoToStr(tpEvento);
    // The size is tested as well because all_of is true for an empty string.
    const bool seisDigitos =
        codigo.size() == 6 && std::all_of(codigo.begin(), codigo.end(), [](QChar c) { return c.isDigit(); });
    return seisDigitos ? codigo : QString();
}

// The text depends on tpEvento alone; detEvento.descEvento is not consulted. Types that share a
// description share a case, and a type not listed gives an empty string.
QString TInfEvento::GetDescEvento() const {
    using E = TdfTpEvento;
    switch (tpEvento) {
    case E::teCCe:
        return u"Carta de Correcao"_s;
    case E::teCancelamento:
        return u"Cancelamento"_s;
    case E::teManifDestConfirmacao:
        return u"Confirmacao da Operacao"_s;
    case E::teManifDestCiencia:
        return u"Ciencia da Operacao"_s;
    case E::teManifDestDesconhecimento:
        return u"Desconhecimento da Operacao"_s;
    case E::teManifDestOperNaoRealizada:
        return u"Operacao nao Realizada"_s;
    case E::teEncerramento:
        return u"Encerramento"_s;
    case E::teEPEC:
    case E::teEPECNFe:
        return u"EPEC"_s;
    case E::teInclusaoCondutor:
        return u"Inclusao Condutor"_s;
    case E::teMultiModal:
        return u"Registro Multimodal"_s;
    case E::teRegistroPassagem:
        return u"Registro de Passagem"_s;
    case E::teRegistroPassagemBRId:
        return u"Registro de Passagem BRId"_s;
    case E::teRegistroCTe:
        return u"CT-e Autorizado para NF-e"_s;
    case E::teRegistroPassagemNFeCancelado:
        return u"Registro de Passagem para NF-e Cancelado"_s;
    case E::teRegistroPassagemNFeRFID:
        return u"Registro de Passagem para NF-e RFID"_s;
    case E::teCTeCancelado:
        return u"CT-e Cancelado"_s;
    case E::teMDFeCancelado:
    case E::teMDFeCancelado2:
        return u"MDF-e Cancelado"_s;
    case E::teVistoriaSuframa:
        return u"Vistoria SUFRAMA"_s;
    case E::tePedProrrog1:
    case E::tePedProrrog2:
        return u"Pedido de Prorrogacao"_s;
    case E::teCanPedProrrog1:
    case E::teCanPedProrrog2:
        return u"Cancelamento de Pedido de Prorrogacao"_s;
    case E::teEventoFiscoPP1:
    case E::teEventoFiscoPP2:
    case E::teEventoFiscoCPP1:
    case E::teEventoFiscoCPP2:
        return u"Evento Fisco"_s;
    case E::teRegistroPassagemNFe:
        return u"Registro de Passagem NF-e"_s;
    case E::teConfInternalizacao:
        return u"Confirmacao de Internalizacao da Mercadoria na SUFRAMA"_s;
    case E::teCTeAutorizado:
        return u"CT-e Autorizado"_s;
    case E::teMDFeAutorizado:
    case E::teMDFeAutorizado2:
        return u"MDF-e Autorizado"_s;
    case E::teCancelamentoPorSubstituicao:
        return u"Cancelamento por substituicao"_s;
    default:
        return {};
    }
}
