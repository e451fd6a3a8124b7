#pragma once
// Bank selector of the boleto component: holds the current bank layout object
// (the base class, "no bank", at creation) and forwards the bank operations
// to it. Selecting another bank replaces the object and with it every value
// written into the old one.

#include "boleto/engine/zedutipos.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QDate;
class TZEDuBancoClass;
class TZEDuBoleto;
class TZEDuTitulo;

class TZEDuBanco {
public:
    using Fabrica = std::function<std::unique_ptr<TZEDuBancoClass>(TZEDuBanco&)>;

    // Bank layouts built outside this library (SICOOB) register their
    // factory here at program start; Banco do Brasil is built in.
    static void RegistrarBanco(TZEDuTipoCobranca tipo, Fabrica fabrica);

    // Refuses a missing owner with "Aowner deve ser do tipo TZEDuBoleto".
    explicit TZEDuBanco(TZEDuBoleto* owner);
    ~TZEDuBanco();
    TZEDuBanco(const TZEDuBanco&) = delete;
    TZEDuBanco& operator=(const TZEDuBanco&) = delete;

    TZEDuBoleto& ZEDuBoleto() const { return owner_; }
    TZEDuBancoClass& BancoClass() const { return *bancoClass_; }

    TZEDuTipoCobranca TipoCobranca() const { return tipoCobranca_; }
    void SetTipoCobranca(TZEDuTipoCobranca tipo);

    int Numero() const;
    int Digito() const;
    QString Nome() const;
    int TamanhoMaximoNossoNum() const;
    void SetTamanhoMaximoNossoNum(int tamanho);
    int LayoutVersaoArquivo() const;
    void SetLayoutVersaoArquivo(int versao);
    int LayoutVersaoLote() const;
    void SetLayoutVersaoLote(int versao);
    int CasasDecimaisMoraJuros() const;
    void SetCasasDecimaisMoraJuros(int casas);
    const QStringList& OrientacoesBanco() const;
    // The bank's default payment place until the text is first read.
    QString LocalPagamento();

    int GetTamanhoAgencia() const;
    int GetTamanhoCarteira() const;
    int GetTamanhoConta() const;
    QString CodigosMoraAceitos() const;

    int CalcularTamanhoMaximoNossoNum(const QString& carteira, const QString& nossoNumero, const QString& convenio);
    QString MontarCodigoBarras(const TZEDuTitulo& titulo);
    QString MontarLinhaDigitavel(const QString& codigoBarras, const TZEDuTitulo& titulo);
    QString MontarCampoNossoNumero(const TZEDuTitulo& titulo);
    QString MontarCampoCodigoCedente(const TZEDuTitulo& titulo);
    QString MontarCampoCarteira(const TZEDuTitulo& titulo);
    void GerarRegistroHeader400(int numeroRemessa, QStringList& linhas);
    QString GerarRegistroHeader240(int numeroRemessa);
    void GerarRegistroTransacao400(const TZEDuTitulo& titulo, QStringList& linhas);
    QString GerarRegistroTransacao240(TZEDuTitulo& titulo);
    void GerarRegistroTrailer400(QStringList& linhas);
    QString GerarRegistroTrailer240(QStringList& linhas);

private:
    static TZEDuBoleto& checkedOwner(TZEDuBoleto* owner);

    TZEDuBoleto& owner_;
    TZEDuTipoCobranca tipoCobranca_ = TZEDuTipoCobranca::cobNenhum;
    QString localPagamento_;
    std::unique_ptr<TZEDuBancoClass> bancoClass_;
};
