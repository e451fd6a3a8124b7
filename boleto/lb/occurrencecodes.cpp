/*
 * Translates the number in a bank's return record into the engine's own occurrence type, with one
 * switch for each layout or bank. The functions share no state and do not call one another, so the
 * caller must pick the table that fits the file. The same number can differ between them: code 2
 * confirms a registration in four tables but is toRetornoBaixado in Caixa's. In all five a number
 * without a case becomes toRetornoOutrasOcorrencias, so an unknown code never fails.
 */
#include "boleto/lb/occurrencecodes.h"

// The result depends on the number alone. Code 15, for example, has no case here and ends as
// toRetornoOutrasOcorrencias, while the Banco do Brasil and Bradesco tables give it
// toRetornoLiquidadoEmCartorio.
TTipoOcorrencia ocorrenciaCnab400Generica(std::int64_t code) {
    switch (code) {
    case 2:
        return toRetornoRegistroConfirmado;
    case 3:
        return toRetornoRegistroRecusado;
    case 6:
    case 8:
        return toRetornoLiquidado;
    case 9:
        return toRetornoBaixado;
    case 11:
        return toRetornoTituloEmSer;
    case 12:
        return toRetornoAbatimentoConcedido;
    case 13:
        return toRetornoAbatimentoCancelado;
    case 14:
        return toRetornoVencimentoAlterado;
    case 16:
    case 17:
        return toRetornoComandoRecusado;
    case 19:
        return toRetornoRecebimentoInstrucaoProtestar;
    case 20:
        return toRetornoRecebimentoInstrucaoSustarProtesto;
    case 23:
        return toRetornoEncaminhadoACartorio;
    // These fee codes are not one unbroken run. 32, 34, 35, 45 and 46 have cases of their own
    // below, and 31, 47, 49 and 50 go to the default, so the list cannot be folded into a range.
    case 26:
    case 27:
    case 28:
    case 29:
    case 30:
    case 33:
    case 36:
    case 37:
    case 38:
    case 39:
    case 40:
    case 41:
    case 42:
    case 43:
    case 44:
    case 48:
    case 51:
    case 52:
    case 53:
    case 54:
    case 55:
    case 56:
        return toRetornoDebitoTarifas;
    case 32:
        return toRetornoProtestado;
    // 34 and 45 are protest costs, and the numbers right after them, 35 and 46, are the costs of
    // stopping one.
    case 34:
    case 45:
        return toRetornoDespesasProtesto;
    case 35:
    case 46:
        return toRetornoDespesasSustacaoProtesto;
    default:
        return toRetornoOutrasOcorrencias;
    }
}

// Differs from the generic table even where the numbers overlap: 3 is a refused command here and a
// refused registration there, and 20 is a debit to the account instead of an instruction to stop a
// protest.
TTipoOcorrencia ocorrenciaCnab400BancoDoBrasil(std::int64_t code) {
    switch (code) {
    case 2:
        return toRetornoRegistroConfirmado;
    case 3:
        return toRetornoComandoRecusado;
    case 5:
    // Four codes count as a plain settlement, 5 and 7 among them, which the generic table leaves
    // to its default. Settlement at the notary's office, 15, keeps its own type.
    case 6:
    case 7:
    case 8:
        return toRetornoLiquidado;
    case 9:
        return toRetornoBaixado;
    case 10:
        return toRetornoBaixaSolicitada;
    case 11:
        return toRetornoTituloEmSer;
    case 12:
        return toRetornoAbatimentoConcedido;
    case 13:
        return toRetornoAbatimentoCancelado;
    case 14:
        return toRetornoVencimentoAlterado;
    case 15:
        return toRetornoLiquidadoEmCartorio;
    case 19:
        return toRetornoRecebimentoInstrucaoProtestar;
    case 20:
        return toRetornoDebitoEmConta;
    case 21:
        return toRetornoNomeSacadoAlterado;
    case 22:
        return toRetornoEnderecoSacadoAlterado;
    case 23:
        return toRetornoEncaminhadoACartorio;
    case 24:
        return toRetornoProtestoSustado;
    case 25:
        return toRetornoJurosDispensados;
    case 28:
        return toRetornoManutencaoTituloVencido;
    case 31:
        return toRetornoDescontoConcedido;
    // Both codes cancel a discount that 31 granted, and the caller cannot tell them apart
    // afterwards.
    case 32:
    case 33:
        return toRetornoDescontoCancelado;
    case 72:
        return toRetornoTipoCobrancaAlterado;
    case 96:
        return toRetornoDespesasProtesto;
    case 97:
        return toRetornoDespesasSustacaoProtesto;
    case 98:
        return toRetornoDebitoCustasAntecipadas;
    default:
        return toRetornoOutrasOcorrencias;
    }
}

// Caixa numbers its occurrences in its own way, so no other table can stand in for this one: 1
// confirms, 2 writes off, 21 settles and 99 refuses, where the other four tables confirm with 2
// and settle with 6.
TTipoOcorrencia ocorrenciaCnab400Caixa(std::int64_t code) {
    switch (code) {
    case 1:
        return toRetornoRegistroConfirmado;
    case 2:
        return toRetornoBaixado;
    case 3:
        return toRetornoAbatimentoConcedido;
    case 4:
        return toRetornoAbatimentoCancelado;
    case 5:
        return toRetornoVencimentoAlterado;
    // Eight different codes, 6 to 12 and 30, collapse into one type. A caller that needs to know
    // which datum changed must keep the original number.
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 30:
        return toRetornoDadosAlterados;
    case 20:
        return toRetornoTituloEmSer;
    case 21:
        return toRetornoLiquidado;
    case 22:
        return toRetornoLiquidadoEmCartorio;
    case 23:
        return toRetornoBaixadoPorDevolucao;
    case 24:
        return toRetornoBaixadoFrancoPagamento;
    case 25:
        return toRetornoBaixaPorProtesto;
    case 26:
        return toRetornoEncaminhadoACartorio;
    case 27:
        return toRetornoProtestoSustado;
    // A protest undone and a stop undone share one type, so 28 and 29 look the same to the caller.
    case 28:
    case 29:
        return toRetornoProtestoOuSustacaoEstornado;
    case 31:
        return toRetornoManutencaoTituloVencido;
    case 32:
        return toRetornoDebitoTarifas;
    case 33:
        return toRetornoBaixaOuLiquidacaoEstornada;
    case 99:
        return toRetornoRegistroRecusado;
    default:
        return toRetornoOutrasOcorrencias;
    }
}

// Close to the generic table in its low numbers, but with more than one code for several results:
// 3, 24 and 99 all refuse the registration, and 9 and 10 both write the title off.
TTipoOcorrencia ocorrenciaCnab400Bradesco(std::int64_t code) {
    switch (code) {
    case 2:
        return toRetornoRegistroConfirmado;
    case 3:
    case 24:
    case 99:
        return toRetornoRegistroRecusado;
    case 6:
    case 16:
        return toRetornoLiquidado;
    case 9:
    case 10:
        return toRetornoBaixado;
    case 11:
        return toRetornoTituloEmSer;
    case 12:
        return toRetornoAbatimentoConcedido;
    case 13:
        return toRetornoAbatimentoCancelado;
    case 14:
        return toRetornoVencimentoAlterado;
    case 15:
        return toRetornoLiquidadoEmCartorio;
    // Kept apart from 16 just above, which is an ordinary settlement. In the 240 table the same 17
    // is toRetornoLiquidado.
    case 17:
        return toRetornoLiquidadoSemRegistro;
    case 18:
        return toRetornoAcertoDepositaria;
    case 19:
        return toRetornoRecebimentoInstrucaoProtestar;
    case 20:
        return toRetornoRecebimentoInstrucaoSustarProtesto;
    case 21:
        return toRetornoDadosAlterados;
    case 22:
    case 33:
        return toRetornoRecebimentoInstrucaoAlterarDados;
    case 23:
        return toRetornoEncaminhadoACartorio;
    case 27:
    case 30:
    case 32:
        return toRetornoComandoRecusado;
    case 28:
        return toRetornoDebitoTarifas;
    case 34:
        return toRetornoRetiradoDeCartorio;
    default:
        return toRetornoOutrasOcorrencias;
    }
}

// One table serves several banks, so a change here reaches all of them. Code 30 refuses a
// registration like 3, while in the Bradesco table 30 refuses a command.
TTipoOcorrencia ocorrenciaCnab240(std::int64_t code) {
    switch (code) {
    case 2:
        return toRetornoRegistroConfirmado;
    case 3:
    case 30:
        return toRetornoRegistroRecusado;
    case 6:
    case 17:
        return toRetornoLiquidado;
    case 9:
        return toRetornoBaixado;
    // 12, 13 and 14 give the "RecebimentoInstrucao" types, where the generic, Banco do Brasil and
    // Bradesco tables give the granted, cancelled or altered ones. Code that reacts to a rebate or
    // a new due date has to test for both.
    case 12:
        return toRetornoRecebimentoInstrucaoConcederAbatimento;
    case 13:
        return toRetornoRecebimentoInstrucaoCancelarAbatimento;
    case 14:
        return toRetornoRecebimentoInstrucaoAlterarVencimento;
    case 19:
        return toRetornoRecebimentoInstrucaoProtestar;
    case 20:
        return toRetornoRecebimentoInstrucaoSustarProtesto;
    case 23:
        return toRetornoEncaminhadoACartorio;
    case 24:
        return toRetornoRetiradoDeCartorio;
    case 25:
        return toRetornoProtestado;
    case 26:
        return toRetornoComandoRecusado;
    case 27:
        return toRetornoRecebimentoInstrucaoAlterarDados;
    case 28:
        return toRetornoDebitoTarifas;
    case 36:
        return toRetornoRecebimentoInstrucaoConcederDesconto;
    case 37:
        return toRetornoRecebimentoInstrucaoCancelarDesconto;
    case 43:
        return toRetornoProtestoOuSustacaoEstornado;
    case 44:
        return toRetornoBaixaOuLiquidacaoEstornada;
    case 45:
        return toRetornoDadosAlterados;
    default:
        return toRetornoOutrasOcorrencias;
    }
}
