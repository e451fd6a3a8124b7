/*
 * Gives the bank classes one shared vocabulary, so that the code handling titles does not depend
 * on any bank's own numbers. Writers turn members into a bank's codes through switches, and return
 * readers turn the codes back into members. Because ordinals are stored, inserting, removing or
 * moving a member changes what existing data means; new members belong at the end. The ordinals
 * are not the codes found in the files.
 */
#pragma once
// Enumerations of the boleto title; member order is the stored ordinal order.

enum TTipoInscricao { tiPessoaFisica, tiPessoaJuridica, tiOutro };

// adSim has the value 0, so a zero-initialised field means yes, not undecided.
enum TAceiteDocumento { adSim, adNao };

enum TBoletoLayout { blPadrao, blCarne };

// Zero is ebBancoEmite, which is what a zero-initialised field would say.
enum TEmissaoBoleto { ebBancoEmite, ebClienteEmite, ebBancoReemite, ebBancoNaoReemite };

// Layout of the nosso número, read by the Banco do Brasil rules.
enum TLayoutNN { lnN11, lnN16, lnN17, lnC7_N10, lnC4_N7, lnC6_N5 };

// Sorted by name, so neither the first nor the last member is a neutral choice: 0 is edAluguel,
// and edOutros is 25. edDuplicataMercantil shows the gap between ordinal and bank code: it is 9
// here and goes out as 01 to Bradesco.
enum TEspecieDocumento {
    edAluguel, edApoliceSeguro, edCheque, edContrato, edContribuicaoConfederativa, edCosseguros,
    edDividaAtivaEstado, edDividaAtivaMunicipio, edDividaAtivaUniao, edDuplicataMercantil,
    edDuplicataMercantialIndicacao, edDuplicataRural, edDuplicataServico, edDuplicataServicoIndicacao,
    edFatura, edLetraCambio, edMensalidadeEscolar, edNotaCreditoComercial, edNotaCreditoExportacao,
    edNotaCreditoIndustrial, edNotaCreditoRural, edNotaDebito, edNotaPromissoria,
    edNotaPromissoriaRural, edNotaSeguro, edOutros, edParcelaConsorcio, edRecibo,
    edTriplicataMercantil, edTriplicataServico, edWarrant,
};

// One enumeration serves both directions: ordinals 0 to 13 are instructions sent to the bank, and
// from 14 on they are answers from it. Some outcomes are spread over several members. Refusals
// have two, and settlements have one for each way of being paid, so a comparison with
// toRetornoLiquidado alone leaves the others out.
enum TTipoOcorrencia {
    toRemessaRegistrar, toRemessaBaixar, toRemessaDebitarEmConta, toRemessaConcederAbatimento,
    toRemessaCancelarAbatimento, toRemessaConcederDesconto, toRemessaCancelarDesconto,
    toRemessaAlterarVencimento, toRemessaProtestar, toRemessaCancelarInstrucaoProtesto,
    toRemessaDispensarJuros, toRemessaAlterarNomeEnderecoSacado, toRemessaAlterarNumeroControle,
    toRemessaOutrasOcorrencias,
    toRetornoRegistroConfirmado, toRetornoRegistroRecusado, toRetornoComandoRecusado,
    toRetornoLiquidado, toRetornoLiquidadoEmCartorio, toRetornoLiquidadoParcialmente,
    toRetornoLiquidadoSaldoRestante, toRetornoLiquidadoSemRegistro, toRetornoLiquidadoPorConta,
    toRetornoBaixaSolicitada, toRetornoBaixado, toRetornoBaixadoPorDevolucao,
    toRetornoBaixadoFrancoPagamento, toRetornoBaixaPorProtesto, toRetornoRecebimentoInstrucaoBaixar,
    toRetornoBaixaOuLiquidacaoEstornada, toRetornoTituloEmSer,
    toRetornoRecebimentoInstrucaoConcederAbatimento, toRetornoAbatimentoConcedido,
    toRetornoRecebimentoInstrucaoCancelarAbatimento, toRetornoAbatimentoCancelado,
    toRetornoRecebimentoInstrucaoConcederDesconto, toRetornoDescontoConcedido,
    toRetornoRecebimentoInstrucaoCancelarDesconto, toRetornoDescontoCancelado,
    toRetornoRecebimentoInstrucaoAlterarDados, toRetornoDadosAlterados,
    toRetornoRecebimentoInstrucaoAlterarVencimento, toRetornoVencimentoAlterado,
    toRetornoAlteracaoDadosNovaEntrada, toRetornoAlteracaoDadosBaixa,
    toRetornoRecebimentoInstrucaoProtestar, toRetornoProtestado,
    toRetornoRecebimentoInstrucaoSustarProtesto, toRetornoProtestoSustado,
    toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, toRetornoDebitoEmConta,
    toRetornoRecebimentoInstrucaoAlterarNomeSacado, toRetornoNomeSacadoAlterado,
    toRetornoRecebimentoInstrucaoAlterarEnderecoSacado, toRetornoEnderecoSacadoAlterado,
    toRetornoEncaminhadoACartorio, toRetornoRetiradoDeCartorio,
    toRetornoRecebimentoInstrucaoDispensarJuros, toRetornoJurosDispensados,
    toRetornoManutencaoTituloVencido, toRetornoRecebimentoInstrucaoAlterarTipoCobranca,
    toRetornoTipoCobrancaAlterado, toRetornoDespesasProtesto, toRetornoDespesasSustacaoProtesto,
    toRetornoDebitoCustasAntecipadas, toRetornoCustasCartorioDistribuidor, toRetornoCustasEdital,
    toRetornoProtestoOuSustacaoEstornado, toRetornoDebitoTarifas, toRetornoAcertoDepositaria,
    toRetornoOutrasOcorrencias,
};

// laOutro also records a failed recognition: several return readers set it just before they throw
// over a wrong line length. A new layout needs a look at the switches over this type, such as
// those in GerarRemessa and the Banespa occurrence lookup.
enum TLayoutArquivo { laCNAB240, laCNAB400, laOutro };

// Test files have members of their own, so a check for either direction has to name two values,
// for instance tmRetorno and tmRetornoTeste.
enum TTipoMovimento { tmRemessa, tmRetorno, tmRemessaTeste, tmRetornoTeste, tmOutro };
