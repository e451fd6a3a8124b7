#pragma once
// One boleto: payee, payer, amounts and dates of a receivable, and the
// bank-dependent pieces computed from them through the bank's rule class.

#include "boleto/lb/boletoenums.h"
#include "boleto/lb/cedente.h"
#include "boleto/lb/cobcodbar.h"
#include "boleto/lb/layoutchain.h"
#include "boleto/lb/pessoa.h"
#include "boleto/lb/textosboleto.h"
#include "platform/text/currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class TLayoutBoleto;
struct PageModel;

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

    // Printing. Boletos added with AdicionarBoleto wait in Layouts for the
    // next Visualizar, which shows them all (one page each) and frees them;
    // without any, Visualizar shows the title's own boleto.
    TLBLayoutChain Layouts;
    int UltimoLayout() const { return int(Layouts.layouts.size()) - 1; }
    // Given to the preview's send button; the button shows only when set.
    std::function<void(const PageModel&)> EnviarVisualizacao;

    void PreencherLayout(TLayoutBoleto& layout);
    void Visualizar();
    void AdicionarBoleto();
    // Drops the boletos added and not yet shown.
    void LimparDataSet() { Layouts = TLBLayoutChain(); }
    // Printer of Imprimir and of the preview's print button, by its exact
    // name; the default printer when empty or not installed.
    QString Impressora;
    // Prints on that printer, after the print dialog when PrintDialog is set;
    // a cancelled dialog throws LBAbort.
    void Imprimir();
};
