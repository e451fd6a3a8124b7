/*
 * Sends the card provider's operations as SOAP over HTTPS and turns their answers into plain
 * structs. An operation lists its parameters in order, `call` wraps them in an envelope, posts it
 * and unwraps the result, and the operation then picks the fields by name. The object holds only
 * the endpoint, so the daily key travels as an argument to the operations that need it. A refusing
 * code does not throw: callers look at `CodigoRetorno` before the other fields, since a field
 * missing from the answer reads as empty, 0 or false.
 */
#include "sales/counter/solucard/servicossoap.h"

#include "platform/net/httpspost.h"
#include "platform/settings/inifile.h"
#include "sales/counter/solucard/soapmessage.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

using P = SoapParameter;

// The parameters every operation but the key request starts with.
std::vector<SoapParameter> common(const CardOperator& op) {
    // The terminal goes as text to keep its leading zeros: as an integer, 00000001 would be sent
    // as 1.
    return {P::integer(u"Cod_Operadora"_s, op.codOperadora),
            P::integer(u"Codigo_Estabelecimento"_s, op.codigoEstabelecimento),
            P::text(u"Numero_Terminal"_s, QString::fromLatin1(ServicosSoap::NumeroTerminal)),
            P::text(u"Chave_Integrador"_s, op.chaveIntegrador)};
}

// Puts the daily key fifth, after the four common parameters, then the operation's own in the
// order given; a balance request ends with ChaveAutorizacaoDiaria, Cartao.
std::vector<SoapParameter> withKey(const CardOperator& op, const QString& chaveDiaria,
                                   std::initializer_list<SoapParameter> more) {
    std::vector<SoapParameter> parameters = common(op);
    parameters.push_back(P::text(u"ChaveAutorizacaoDiaria"_s, chaveDiaria));
    parameters.insert(parameters.end(), more);
    return parameters;
}

// One item becomes one nested element, so a sale of three items sends three CamposEspelhoCupom
// siblings inside ProdutosFarmacia.
SoapParameter cupom(const CamposEspelhoCupom& item) {
    return P::structure(
        u"CamposEspelhoCupom"_s,
        {P::text(u"CodigoDeBarras"_s, item.CodigoDeBarras), P::integer(u"Quantidade"_s, item.Quantidade),
         P::single(u"ValorVendaComDesconto"_s, item.ValorVendaComDesconto),
         P::single(u"ValorVendaSemDesconto"_s, item.ValorVendaSemDesconto),
         P::text(u"DescricaoDoProduto"_s, item.DescricaoDoProduto), P::text(u"DataDaReceita"_s, item.DataDaReceita),
         P::text(u"NumeroDareceita"_s, item.NumeroDareceita), P::text(u"TipoDoDocumento"_s, item.TipoDoDocumento),
         P::text(u"NumeroDoDocumento"_s, item.NumeroDoDocumento),
         P::text(u"NomeDoPrescritor"_s, item.NomeDoPrescritor)});
}

// A missing, empty or malformed code is no code at all, never 0 (approved).
int returnCode(const SoapNode& r) { return r.wholeNumber("CodigoRetorno").value_or(SemCodigoRetorno); }

}  // namespace

SolucardEndpoint SolucardEndpoint::fromSettings(const QString& programFolder) {
    const IniFile ini(QDir(programFolder).filePath(u"juxdados.ini"_s));
    SolucardEndpoint endpoint{ini.readString(u"SOLUCARD", u"URL"), ini.readString(u"SOLUCARD", u"NAMESPACE"),
                              ini.readString(u"SOLUCARD", u"CA")};
    // Zero or a negative number keeps the default of 60 seconds; TIMEOUT=90 gives 90.
    if (const int seconds = ini.readInteger(u"SOLUCARD", u"TIMEOUT", 0); seconds > 0) endpoint.timeoutSeconds = seconds;
    return endpoint;
}

// The one way to the network for all the operations. The node returned is empty when the response
// has no result element; its fields then read as blanks and `returnCode` gives SemCodigoRetorno,
// so such an answer does not pass for an approval.
SoapNode ServicosSoap::call(const QString& operation, const std::vector<SoapParameter>& parameters,
                            std::stop_token stop) const {
    HttpsRequest request;
    request.url = endpoint_.url;
    request.caFile = endpoint_.caFile;
    request.body = soapEnvelope(endpoint_.serviceNamespace, operation, parameters);
    // Both places are filled by one `arg` call, so a percent sign and digit inside the namespace
    // are not taken for a place to fill. SOAP 1.1 wants the quotes in the header value.
    request.headers = {u"Content-Type: text/xml; charset=utf-8"_s,
                       u"SOAPAction: \"%1/%2\""_s.arg(endpoint_.serviceNamespace, operation)};
    // Connecting may take 15 seconds at most, and less when the whole wait is shorter: 60 gives
    // 15, 10 gives 10.
    request.connectTimeoutSeconds = std::min(15, endpoint_.timeoutSeconds);
    request.timeoutSeconds = endpoint_.timeoutSeconds;
    request.stop = std::move(stop);
    const HttpsResponse response = httpsPost(request);
    // A fault comes with status 500 and says why; any other status is no
    // answer of the service.
    if (response.status != 200 && response.status != 500)
        throw std::runtime_error(u"A operadora respondeu com o código HTTP %1."_s.arg(response.status).toStdString());
    return soapResult(response.body, operation);
}

RetornaChaveDiaria ServicosSoap::GetChaveDiaria(const CardOperator& op, std::stop_token stop) const {
    const SoapNode r = call(u"GetChaveDiaria"_s, common(op), std::move(stop));
    // Filled by position, like the other braced returns below: the order must follow the struct's
    // declaration, and two neighbours of one type swapped would still compile.
    return {r.integer("CodigoEstabelecimento"), r.text("NumeroDoTerminal"), returnCode(r),
            r.text("Mensagem"), r.text("Chave")};
}

RetornoSaldo ServicosSoap::ConsultarSaldo0907(const CardOperator& op, const QString& chaveDiaria,
                                              const QString& cartao, std::stop_token stop) const {
    const SoapNode r =
        call(u"ConsultarSaldo0907"_s, withKey(op, chaveDiaria, {P::text(u"Cartao"_s, cartao)}), std::move(stop));
    // The code is fourth here, not third as in the key's answer. The balance is passed on
    // unscaled; a missing or unreadable one reads as 0, so 0 alone does not prove an empty card.
    return {r.integer("CodigoEstabelecimento"), r.text("NumeroDoTerminal"), r.text("Cartao"),
            returnCode(r),         r.single("ValorSaldo"),     r.text("Mensagem")};
}

RetornoValidacaoCartao ServicosSoap::ValidacaoCartao0110(const CardOperator& op, const QString& chaveDiaria,
                                                         const QString& cartao, std::stop_token stop) const {
    const SoapNode r =
        call(u"ValidacaoCartao0110"_s, withKey(op, chaveDiaria, {P::text(u"Cartao"_s, cartao)}), std::move(stop));
    RetornoValidacaoCartao v;
    v.CodigoEstabelecimento = r.integer("CodigoEstabelecimento");
    // NumeroTerminal in this answer, NumeroDoTerminal in the others. Names are matched exactly, so
    // the wrong one would give an empty text and no error.
    v.NumeroTerminal = r.text("NumeroTerminal");
    v.Cartao = r.text("Cartao");
    v.CodigoRetorno = returnCode(r);
    v.NomeEmpresa = r.text("NomeEmpresa");
    v.InstrucaoVendaEmpresa = r.text("InstrucaoVendaEmpresa");
    v.ConfirmaNome = r.boolean("ConfirmaNome");
    v.NomeAssociado = r.text("NomeAssociado");
    v.NomeDependente = r.text("NomeDependente");
    v.ObrigaSenha = r.boolean("ObrigaSenha");
    v.DadosFrota = r.boolean("DadosFrota");
    v.CodigoDaEmpresa = r.integer("CodigoDaEmpresa");
    v.DiaDoFechamento = r.integer("DiaDoFechamento");
    // The three kinds come as flat fields numbered at the end: n = 0 reads CodigoTipovenda1 into
    // TiposVenda[0], n = 2 reads CodigoTipovenda3 into TiposVenda[2]. A kind the answer lacks
    // keeps its place, with 0, empty and false.
    for (int n = 0; n < 3; ++n) {
        const auto field = [n](const char* name) { return QByteArray(name) + QByteArray::number(n + 1); };
        TipoVendaCartao& tipo = v.TiposVenda[size_t(n)];
        // Only this name has a lower-case v in "venda", and case counts in the match.
        tipo.CodigoTipovenda = r.integer(field("CodigoTipovenda").constData());
        tipo.DescricaoTipoVenda = r.text(field("DescricaoTipoVenda").constData());
        tipo.DescontoTipoVenda = r.single(field("DescontoTipoVenda").constData());
        tipo.InstrucaoTipoVenda = r.text(field("InstrucaoTipoVenda").constData());
        tipo.MaximoParcelaTipoVenda = r.integer(field("MaximoParcelaTipoVenda").constData());
        tipo.EnviaCupomTipoVenda = r.boolean(field("EnviaCupomTipoVenda").constData());
        tipo.PercentualEmpresaTipoVenda = r.single(field("PercentualEmpresaTipoVenda").constData());
    }
    v.Mensagem = r.text("Mensagem");
    // With no ProdutosFrota element `child` gives an empty node and `children` an empty list, so
    // nothing is added. The listed nodes share ownership of the document and do not depend on the
    // temporary node they came from.
    for (const SoapNode& produto : r.child("ProdutosFrota").children("CamposRetornoFrota"))
        v.ProdutosFrota.push_back({produto.integer("CodigoDoGrupo"), produto.text("DescricaoDoGrupo"),
                                   produto.integer("CodigoDoProduto"), produto.text("DescricaoDoProduto")});
    v.PermiteVendaParaEntrega = r.boolean("PermiteVendaParaEntrega");
    return v;
}

// QuantidadeDeProdutos is sent as the caller set it, not counted from ProdutosFarmacia, so the
// caller has to keep the two in step.
RetornoDaVenda ServicosSoap::Vender0310(const CardOperator& op, const QString& chaveDiaria,
                                        const Venda0310& venda, std::stop_token stop) const {
    std::vector<SoapParameter> produtos;
    for (const CamposEspelhoCupom& item : venda.ProdutosFarmacia) produtos.push_back(cupom(item));
    // Nsu_Guest is text here but an integer when undoing or cancelling: "000123" goes out with its
    // zeros, the integer 123 without. ProdutosFrota is sent as an empty element, not left out.
    const SoapNode r = call(
        u"Vender0310"_s,
        withKey(
            op, chaveDiaria,
            {P::text(u"Nsu_Guest"_s, venda.Nsu_Guest), P::text(u"Cartao"_s, venda.Cartao),
             P::integer(u"CodigoTipoVenda"_s, venda.CodigoTipoVenda), P::single(u"ValorDaVenda"_s, venda.ValorDaVenda),
             P::integer(u"QuantidadeDeParcelas"_s, venda.QuantidadeDeParcelas), P::text(u"NFCupom"_s, venda.NFCupom),
             P::integer(u"VendaFutura"_s, venda.VendaFutura), P::integer(u"SenhaCartao"_s, venda.SenhaCartao),
             P::integer(u"QuantidadeDeProdutos"_s, venda.QuantidadeDeProdutos),
             P::integer(u"VendaParceladaComJuros"_s, venda.VendaParceladaComJuros),
             P::single(u"Kilometragem"_s, venda.Kilometragem), P::text(u"CpfMotorista"_s, venda.CpfMotorista),
             P::text(u"VendaParaEntrega"_s, venda.VendaParaEntrega),
             P::structure(u"ProdutosFarmacia"_s, std::move(produtos)), P::structure(u"ProdutosFrota"_s, {})}),
        std::move(stop));
    return {r.integer("CodigoEstabelecimento"),
            r.text("NumeroDoTerminal"),
            returnCode(r),
            r.text("Cartao"),
            r.single("ValorVenda"),
            r.integer("NumeroParcelas"),
            r.text("NFCupom"),
            r.text("DataDaOperadora"),
            r.text("HoraDaOperadora"),
            r.text("NumeroDaAutorizacao"),
            r.text("NomeDaEmpresa"),
            r.text("NomeDoAssociado"),
            r.text("DescricaoTipoDeVenda"),
            r.text("Mensagem"),
            r.text("LinhaCupom")};
}

// The result is not read: returning without an exception tells that the provider answered with
// this operation's response, not which code it carried.
void ServicosSoap::ConfirmacaoDeTransacao3501(const CardOperator& op, const QString& chaveDiaria, int tipoDeTransacao,
                                              const QString& autorizacao, std::stop_token stop) const {
    call(u"ConfirmacaoDeTransacao3501"_s,
         withKey(op, chaveDiaria,
                 {P::integer(u"TipoDeTransacao"_s, tipoDeTransacao), P::text(u"Autorizacao"_s, autorizacao)}),
         std::move(stop));
}

// Needs no authorisation number, so it can be called even when the sale's answer never arrived. A
// sale sent with Nsu_Guest "4711" is undone with 4711.
RetornoDesfazimento ServicosSoap::DesfazimentoDeTransacao5901(const CardOperator& op, const QString& chaveDiaria,
                                                              int tipoDeTransacao, int nsuGuest,
                                                              std::stop_token stop) const {
    const SoapNode r = call(
        u"DesfazimentoDeTransacao5901"_s,
        withKey(op, chaveDiaria,
                {P::integer(u"TipoDeTransacao"_s, tipoDeTransacao), P::integer(u"Nsu_Guest"_s, nsuGuest)}),
        std::move(stop));
    return {r.integer("CodigoEstabelecimento"),
            r.text("NumeroDoTerminal"),
            r.text("Nsu_Guest"),
            returnCode(r),
            r.text("Cartao"),
            r.text("NumeroAutorizacaoVenda"),
            r.text("NumeroAutorizacaoCancelamento"),
            r.text("DataDaOperadora"),
            r.text("HoraDaOperadora"),
            r.single("ValorDaVenda"),
            r.text("NomeDaEmpresa"),
            r.text("NomeDoAssociado"),
            r.text("Mensagem")};
}

RetornoCancelamento ServicosSoap::CancelarVenda0607(const CardOperator& op, const QString& chaveDiaria, int nsuGuest,
                                                    const QString& cartao, const QString& autorizacaoDaVenda,
                                                    float valorDaVenda, std::stop_token stop) const {
    const SoapNode r = call(
        u"CancelarVenda0607"_s,
        withKey(op, chaveDiaria,
                {P::integer(u"Nsu_Guest"_s, nsuGuest), P::text(u"Cartao"_s, cartao),
                 P::text(u"AutorizacaoDaVenda"_s, autorizacaoDaVenda), P::single(u"ValorDaVenda"_s, valorDaVenda)}),
        std::move(stop));
    // The code is sixth here, after two authorisation numbers side by side: the sale's first, then
    // the cancellation's.
    return {r.integer("CodigoEstabelecimento"),
            r.text("NumeroDoTerminal"),
            r.text("Cartao"),
            r.text("NumeroAutorizacaoVenda"),
            r.text("NumeroAutorizacaoCancelamento"),
            returnCode(r),
            r.text("DataDaOperadora"),
            r.text("HoraDaOperadora"),
            r.single("ValorDaVenda"),
            r.text("NomeDaEmpresa"),
            r.text("NomeDoAssociado"),
            r.single("ValorDoSaldo"),
            r.text("Mensagem"),
            r.text("LinhaCupom")};
}
