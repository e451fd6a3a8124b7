#pragma once
// Base of every bank layout of the boleto engine. It stands for "no bank";
// each bank derives from it, sets its identity and widths in its constructor
// and supplies nosso número, bar code, printed fields and remittance records.
// The due-date factor, the bar-code check digit and the digitable line are
// common to all banks and live here.

#include "boleto/engine/zeducalcdigito.h"

#include <QDate>
#include <QString>
#include <QStringList>

class Currency;
class TZEDuBanco;
class TZEDuBoleto;
class TZEDuCedente;
class TZEDuTitulo;

class TZEDuBancoClass {
public:
    explicit TZEDuBancoClass(TZEDuBanco& owner);
    virtual ~TZEDuBancoClass();
    TZEDuBancoClass(const TZEDuBancoClass&) = delete;
    TZEDuBancoClass& operator=(const TZEDuBancoClass&) = delete;

    int Digito = 0;  // above 9 prints "X"
    QString Nome = QStringLiteral("Não definido");
    int Numero = 0;  // FEBRABAN number; 0 is no bank
    TZEDuCalcDigito CalcDigito;
    int TamanhoAgencia = 4;
    int TamanhoCarteira = 0;
    int TamanhoConta = 10;
    int TamanhoMaximoNossoNum = 10;
    QStringList OrientacoesBanco;
    QString CodigosMoraAceitos = QStringLiteral("12");  // one character per code
    int NumeroCorrespondente = 0;
    int LayoutVersaoArquivo = 0;
    int LayoutVersaoLote = 0;
    int CasasDecimaisMoraJuros = 2;

    TZEDuBanco& ZEDuBanco() const { return owner_; }

    virtual QString LocalPagamentoPadrao() const;
    // "0000" without a date.
    virtual QString CalcularFatorVencimento(const QDate& data) const;
    // Over the 43 digits of the bar code without its position 5.
    virtual QString CalcularDigitoCodigoBarras(const QString& codigo43);
    virtual QString CalcularDigitoNossoNumero(const TZEDuTitulo& titulo);
    virtual int CalcularTamanhoMaximoNossoNum(const QString& carteira, const QString& nossoNumero,
                                              const QString& convenio);
    virtual QString TipoDescontoToCodigo(int tipoDesconto) const;
    virtual QString MontarCodigoBarras(const TZEDuTitulo& titulo);
    virtual QString MontarCampoNossoNumero(const TZEDuTitulo& titulo);
    virtual QString MontarLinhaDigitavel(const QString& codigoBarras, const TZEDuTitulo& titulo);
    virtual QString MontarCampoCodigoCedente(const TZEDuTitulo& titulo);
    virtual QString MontarCampoCarteira(const TZEDuTitulo& titulo);
    virtual void GerarRegistroHeader400(int numeroRemessa, QStringList& linhas);
    virtual QString GerarRegistroHeader240(int numeroRemessa);
    virtual void GerarRegistroTransacao400(const TZEDuTitulo& titulo, QStringList& linhas);
    virtual QString GerarRegistroTransacao240(TZEDuTitulo& titulo);
    virtual void GerarRegistroTrailer400(QStringList& linhas);
    virtual QString GerarRegistroTrailer240(QStringList& linhas);

protected:
    TZEDuBoleto& Boleto() const;
    TZEDuCedente& Cedente() const;
    // The 44-digit bar code in FEBRABAN order around the bank's 25-digit
    // free field; refuses an amount or free field that does not fit.
    QString MontarCodigoBarrasComCampoLivre(const TZEDuTitulo& titulo, const QString& campoLivre);
    // The amount in centavos as the 10 digits of the bar code.
    static QString ValorCodigoBarras(Currency valor);

private:
    TZEDuBanco& owner_;
};
