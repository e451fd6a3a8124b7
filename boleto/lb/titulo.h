#pragma once
// One boleto: payee, payer, amounts and dates of a receivable, and the
// bank-dependent pieces computed from them through the bank's rule class.

#include "boleto/lb/boletoenums.h"
#include "boleto/lb/cedente.h"
#include "boleto/lb/cobcodbar.h"
#include "boleto/lb/pessoa.h"
#include "boleto/lb/textosboleto.h"
#include "platform/text/currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

class TLBTitulo {
public:
    static inline const QString LocalPagamentoPadrao = QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO");

    TBoletoLayout BoletoLayout = blPadrao;
    bool PrintDialog = true;
    TTipoOcorrencia TipoOcorrencia = toRemessaRegistrar;
    QString OcorrenciaOriginal, DescricaoOcorrenciaOriginal, MotivoRejeicaoComando, DescricaoMotivoRejeicaoComando;
    QString LocalPagamento = LocalPagamentoPadrao;
    TRLCedente Cedente;
    TRLPessoa Sacado;
    QString SeuNumero, NossoNumero, NumeroDocumento, Carteira;
    TAceiteDocumento AceiteDocumento = adNao;
    TEspecieDocumento EspecieDocumento = edDuplicataMercantil;
    // A null date is "no date".
    QDate DataProcessamento, DataDocumento, DataVencimento;
    QString Referencia;
    QDate DataOcorrencia, DataCredito, DataAbatimento, DataDesconto, DataMoraJuros, DataProtesto, DataBaixa;
    Currency ValorDocumento, ValorDespesaCobranca, ValorAbatimento, ValorDesconto, ValorMoraJuros, ValorIOF,
        ValorOutrasDespesas, ValorOutrosCreditos, ValorRecebido;
    QStringList Instrucoes;
    TEmissaoBoleto EmissaoBoleto = ebClienteEmite;
    TLayoutNN LayoutNN = lnN11;
    // Identifier of the receivable, kept for the callers.
    QString ID;
    // Not 0: the preview leaves out the delivery-receipt band.
    int Tag = 0;

    static QString Versao() { return QStringLiteral("1.1.5"); }

    // Each throws LBError with the engine's message when no rule class serves
    // the bank, and the conversion failure when a checked piece holds a non-digit.
    QString DigitoNossoNumero() const;
    TRLCobCodBar CodigoBarra() const;
    // The agency/code, nosso número, carteira and document-kind texts as the
    // bank prints them (the engine's presets rewritten by the bank's rules).
    TLBTextosBoleto FormatarBoleto();
};
