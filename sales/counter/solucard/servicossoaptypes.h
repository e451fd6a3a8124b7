#pragma once
// The types of the card provider's operations this program calls, with the
// provider's own names; fields in the order the service declares them.

#include <QString>
#include <array>
#include <vector>

// `CodigoRetorno` of an answer that carries no code a number can be read
// from: never an approval.
constexpr int SemCodigoRetorno = -2147483647 - 1;

struct RetornaChaveDiaria {
    int CodigoEstabelecimento = 0;
    QString NumeroDoTerminal;
    int CodigoRetorno = 0;
    QString Mensagem;
    QString Chave;
};

struct RetornoSaldo {
    int CodigoEstabelecimento = 0;
    QString NumeroDoTerminal;
    QString Cartao;
    int CodigoRetorno = 0;
    float ValorSaldo = 0;  // in cents
    QString Mensagem;
};

struct CamposRetornoFrota {
    int CodigoDoGrupo = 0;
    QString DescricaoDoGrupo;
    int CodigoDoProduto = 0;
    QString DescricaoDoProduto;
};

// One of the three kinds of sale a card allows (fields ...1, ...2, ...3).
struct TipoVendaCartao {
    int CodigoTipovenda = 0;
    QString DescricaoTipoVenda;
    float DescontoTipoVenda = 0;
    QString InstrucaoTipoVenda;
    int MaximoParcelaTipoVenda = 0;
    bool EnviaCupomTipoVenda = false;
    float PercentualEmpresaTipoVenda = 0;
};

struct RetornoValidacaoCartao {
    int CodigoEstabelecimento = 0;
    QString NumeroTerminal;
    QString Cartao;
    int CodigoRetorno = 0;
    QString NomeEmpresa;
    QString InstrucaoVendaEmpresa;
    bool ConfirmaNome = false;
    QString NomeAssociado;
    QString NomeDependente;
    bool ObrigaSenha = false;
    bool DadosFrota = false;
    int CodigoDaEmpresa = 0;
    int DiaDoFechamento = 0;
    std::array<TipoVendaCartao, 3> TiposVenda;
    QString Mensagem;
    std::vector<CamposRetornoFrota> ProdutosFrota;
    bool PermiteVendaParaEntrega = false;
};

struct CamposEspelhoCupom {
    QString CodigoDeBarras;
    int Quantidade = 0;
    float ValorVendaComDesconto = 0;
    float ValorVendaSemDesconto = 0;
    QString DescricaoDoProduto;
    QString DataDaReceita;
    QString NumeroDareceita;
    QString TipoDoDocumento;
    QString NumeroDoDocumento;
    QString NomeDoPrescritor;
};

// The parameters of Vender0310 after the common ones. Fleet sales are not
// made here: their fields go empty.
struct Venda0310 {
    QString Nsu_Guest;
    QString Cartao;
    int CodigoTipoVenda = 0;
    float ValorDaVenda = 0;
    int QuantidadeDeParcelas = 1;
    QString NFCupom = QStringLiteral("0");
    int VendaFutura = 0;
    int SenhaCartao = 0;
    int QuantidadeDeProdutos = 0;
    int VendaParceladaComJuros = 0;
    float Kilometragem = 0;
    QString CpfMotorista;
    QString VendaParaEntrega;
    std::vector<CamposEspelhoCupom> ProdutosFarmacia;
};

struct RetornoDaVenda {
    int CodigoEstabelecimento = 0;
    QString NumeroDoTerminal;
    int CodigoRetorno = 0;
    QString Cartao;
    float ValorVenda = 0;
    int NumeroParcelas = 0;
    QString NFCupom;
    QString DataDaOperadora;
    QString HoraDaOperadora;
    QString NumeroDaAutorizacao;
    QString NomeDaEmpresa;
    QString NomeDoAssociado;
    QString DescricaoTipoDeVenda;
    QString Mensagem;
    QString LinhaCupom;
};

struct RetornoCancelamento {
    int CodigoEstabelecimento = 0;
    QString NumeroDoTerminal;
    QString Cartao;
    QString NumeroAutorizacaoVenda;
    QString NumeroAutorizacaoCancelamento;
    int CodigoRetorno = 0;
    QString DataDaOperadora;
    QString HoraDaOperadora;
    float ValorDaVenda = 0;
    QString NomeDaEmpresa;
    QString NomeDoAssociado;
    float ValorDoSaldo = 0;
    QString Mensagem;
    QString LinhaCupom;
};

struct RetornoDesfazimento {
    int CodigoEstabelecimento = 0;
    QString NumeroDoTerminal;
    QString Nsu_Guest;
    int CodigoRetorno = 0;
    QString Cartao;
    QString NumeroAutorizacaoVenda;
    QString NumeroAutorizacaoCancelamento;
    QString DataDaOperadora;
    QString HoraDaOperadora;
    float ValorDaVenda = 0;
    QString NomeDaEmpresa;
    QString NomeDoAssociado;
    QString Mensagem;
};
