#pragma once
// Process-wide values of the data module's unit besides the settings: the
// start flag, the program folder, the current product, and the hand-off
// values by which pickers and shared screens pass their results back.
// Tests save and restore each of them (app/testing/savedglobals.cpp): a value
// added here is added there too.

#include "platform/text/currency.h"

#include <QDate>
#include <QString>

// "S" lets the program block create the main window; an upgrade step sets "N".
inline QString gContinuar = QStringLiteral("S");
// Folder of the executable with a trailing separator.
inline QString gPastaSistema;
// Supervisor authorisation of the sale screens: 0 or 1.
inline int gLiberado = 0;
// "S" makes the shared receivables dataset skip the balance procedure.
inline QString gNaoAtualizaSaldo;
// Product search order of the counters (parecf.ini [SAT] SATREFEREN).
inline QString gSatReferen;
// Version of the online tax table, "N" when none is available.
inline QString gVersaoIBPT = QStringLiteral("N");

// 1 while a sale screen has a document open for item entry.
inline int DocumentoAberto = 0;
// Customer of the current counter sale; 1 is the walk-in customer.
inline int ClienteBalcao = 1;
// Entry date of the receivables being written.
inline QDate DataLancamento;

// Product found by the last product lookup.
inline int gProCodigo = 0;
inline Currency gProPreco;
inline QString gProUnidade;
inline QString gProDescricao;

// Hand-off values of the form protocol: set right before the screen that
// reads them opens (or by a picker right before it closes), and taken by that
// screen. A screen keeps its own choices (its company, its receipt's key) in
// its own controls, so a value another screen left behind is never its own.
inline int CodigoSelecionado = 0;
inline QString TextoSelecionado;
inline QString ProdutoSelecionado;
inline int NumeroOrcamento = 0;
inline int EmpresaOrcamento = 0;
inline QString OrigemChamada;
inline int ModoConsulta = 0;
inline int ModoCadastro = 0;
inline int CodigoCliFor = 0;
inline QString DescricaoCliFor;
inline QString EmpresaReceber;
inline QString EmpresaPagar;
inline int NumeroOrdem = 0;
inline QDate VencimentoSelecionado;
inline int ProdutoComposicao = 0;
inline int ItemFormula = 0;
inline Currency ValorFormula;
inline int GrupoFormula = 0;
inline int FormaPagamentoAtual = 0;
inline Currency QuantidadeItem;
inline int LancamentoSelecionado = 0;
inline QString ParcelaSelecionada;
inline int SelecaoConfirmada = 0;
// The supplier of the payables account: its name (window and statement
// title) and its code as text (read by the statement).
inline QString FornecedorPagamento;
inline QString CodigoFornecedorExtrato;
// What the renegotiation opens for: "S" renegotiate, "N" no, "V" view only,
// "X" no current entry.
inline QString ModoRenegociacao;

// Flags of the invoice screen that the lookups write: "X" in FlagItemNota
// moves it to the customer field instead of entering a product; "X" in
// FimItensNota ends its item entry.
inline QString FlagItemNota;
inline QString FimItensNota;

// Report headers: the period and company of the last listing.
inline QString DataInicialRelatorio;
inline QString DataFinalRelatorio;
inline QString EmpresaRelatorio;
inline QString NomeEmpresaRelatorio;
inline int PesquisaPorVencimento = 0;
inline QString TituloFaturamento;

// Goods receipt in progress.
inline QString NotaCompra;
inline QString SerieCompra;
inline Currency TotalNotaCompra;
inline int ParcelasLancadas = 0;

// E-mail presets of the report e-mail.
inline QString AssuntoEmail;
inline QString TextoEmail;
inline QString MensagemEmail;
inline QString SaudacaoEmail;
inline QString AnexoPlanilha;
inline QString ArquivoAnexo;

// What a sale screen waits for while a picker is open (its own Tag).
enum SaleScreenTag : int {
    TagProduto = 5,
    TagCliente = 6,
    TagDocumento = 7,
    TagClienteCompleto = 8,
    TagCFOP = 9,
    TagProdutoConsulta = 10,
    TagTransportador = 12,
    TagCodigoAuxiliar = 20,
    TagNenhum = 888,
};
