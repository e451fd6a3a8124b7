#pragma once
// The payee (cedente): the company that issues the boletos. Agency, account
// and document go through setters that check them against the selected bank.

#include "boleto/engine/zedutipos.h"

#include <QString>

class TZEDuBoleto;

class TZEDuCedente {
public:
    explicit TZEDuCedente(TZEDuBoleto& owner) : owner_(owner) {}
    TZEDuCedente(const TZEDuCedente&) = delete;
    TZEDuCedente& operator=(const TZEDuCedente&) = delete;

    QString Nome;
    QString FantasiaCedente;
    QString CodigoCedente;
    QString CodigoTransmissao;
    QString AgenciaDigito;
    QString ContaDigito;
    QString Modalidade;
    QString Convenio;
    TZEDuTipoCarteira TipoCarteira = TZEDuTipoCarteira::tctSimples;
    TZEDuResponEmissao ResponEmissao = TZEDuResponEmissao::tbCliEmite;
    TZEDuCaracTitulo CaracTitulo = TZEDuCaracTitulo::tcSimples;
    TZEDuPessoaCedente TipoInscricao = TZEDuPessoaCedente::pJuridica;  // CPF or CNPJ
    QString Logradouro;
    QString NumeroRes;
    QString Complemento;
    QString Bairro;
    QString Cidade;
    QString UF;
    QString CEP;
    QString Telefone;
    QString DigitoVerificadorAgenciaConta;
    // Document-kind number printed by some remittance layouts; nothing here sets it.
    quint8 TipoDocumento = 0;

    const QString& Agencia() const { return agencia_; }
    // A number is zero-filled to the bank's agency width.
    void SetAgencia(const QString& texto);

    const QString& Conta() const { return conta_; }
    // A number is zero-filled to the bank's account width.
    void SetConta(const QString& texto);

    const QString& CNPJCPF() const { return cnpjcpf_; }
    // Checked as CNPJ or CPF by TipoInscricao and stored formatted.
    void SetCNPJCPF(const QString& texto);

    TZEDuBoleto& ZEDuBoleto() const { return owner_; }

private:
    TZEDuBoleto& owner_;
    QString agencia_;
    QString conta_;
    QString cnpjcpf_;
};
