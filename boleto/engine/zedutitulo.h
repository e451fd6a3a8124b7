#pragma once
// One boleto of a run. Plain fields are written directly; due date, nosso
// número, carteira, amount and interest code go through their setters, which
// check and normalise against the selected bank and payee.

#include "boleto/engine/zeduocorrencia.h"
#include "boleto/engine/zedusacado.h"
#include "boleto/engine/zedutipos.h"
#include "platform/clock/shopclock.h"
#include "platform/text/currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

class TZEDuBoleto;

class TZEDuTitulo {
public:
    // Created by TZEDuBoleto::AdicionarTitulo, which owns it.
    explicit TZEDuTitulo(TZEDuBoleto& owner);
    TZEDuTitulo(const TZEDuTitulo&) = delete;
    TZEDuTitulo& operator=(const TZEDuTitulo&) = delete;

    QString Instrucao1;
    QString Instrucao2;
    QString LocalPagamento;
    TZEDuOcorrencia Ocorrencia;
    int TipoDesconto = 0;  // 0..7, coded by the bank's TipoDescontoToCodigo
    int TipoDesconto2 = 0;
    int Parcela = 0;
    Currency PercentualMulta;  // a percentage, or an amount when MultaValorFixo
    bool MultaValorFixo = false;
    QString SeuNumero;
    TZEDuTipoDiasProtesto TipoDiasProtesto = TZEDuTipoDiasProtesto::diCorridos;
    QDate DataDocumento;
    QString NumeroDocumento;
    QString EspecieDoc = QStringLiteral("DM");
    TZEDuAceite Aceite = TZEDuAceite::atNao;
    QDateTime DataProcessamento = shopNow();
    QString EspecieMod;  // blank prints "R$"
    QStringList Mensagem;
    TZEDuSacado Sacado;
    QDate DataAbatimento;
    QDate DataDesconto;
    QDate DataDesconto2;
    QDate DataMoraJuros;
    QDate DataMulta;
    QDate DataProtesto;
    int DiasDeProtesto = 0;
    QDate DataLimitePagto;
    Currency ValorAbatimento;
    Currency ValorDesconto;
    Currency ValorDesconto2;
    Currency ValorMoraJuros;  // per day, or a monthly rate for the codes "2" and "B"
    Currency ValorIOF;
    TZEDuCarteiraEnvio CarteiraEnvio;
    TZEDuCodigoMoraJuros CodigoMoraJuros = TZEDuCodigoMoraJuros::cjValorDia;
    TZEDuCaracTitulo CaracTitulo;

    TZEDuBoleto& ZEDuBoleto() const { return owner_; }

    const QDate& Vencimento() const { return vencimento_; }
    // Also brings DataProtesto and DiasDeProtesto in line with the new date.
    void SetVencimento(const QDate& data);

    const QString& NossoNumero() const { return nossoNumero_; }
    // Digits only, zero-filled to the bank's maximum; more digits are refused.
    void SetNossoNumero(const QString& texto);

    const QString& Carteira() const { return carteira_; }
    // A number is zero-filled to the bank's carteira width.
    void SetCarteira(const QString& texto);

    Currency ValorDocumento() const { return valorDocumento_; }
    // Rounded to centavos by the ABNT rule.
    void SetValorDocumento(Currency valor);

    const QString& CodigoMora() const { return codigoMora_; }
    // Only the interest codes the bank accepts.
    void SetCodigoMora(const QString& texto);

    // The bank issues and sends this title.
    bool EnvioPeloBanco() const { return CarteiraEnvio != TZEDuCarteiraEnvio::tceCedente; }

private:
    TZEDuBoleto& owner_;
    QDate vencimento_;
    QString nossoNumero_;
    QString carteira_;
    Currency valorDocumento_;
    QString codigoMora_;
};
