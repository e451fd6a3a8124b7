#pragma once
// The data read from one certificate, and the list of them a store gives.

#include "nfe/transmission/dfesslenums.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

class TDadosCertificado {
public:
    QString NumeroSerie;  // upper-case hex
    QString RazaoSocial;  // from the subject's CN
    QString CNPJ;  // 14-digit CNPJ or 11-digit CPF
    QDateTime DataVenc;
    QString Certificadora;  // from the issuer's CN
    TTipoCertificado Tipo = TTipoCertificado::tcDesconhecido;
    QString ThumbPrint;  // SHA-1 of the DER certificate, upper-case hex
    QString DERBase64;
    QString Observacao;  // what the user must know of the certificate's file

    const QString& SubjectName() const { return subjectName_; }
    // A new subject also sets RazaoSocial and CNPJ from its CN.
    void SetSubjectName(const QString& valor);
    const QString& IssuerName() const { return issuerName_; }
    // A new issuer also sets Certificadora.
    void SetIssuerName(const QString& valor);

    void Clear();

private:
    QString subjectName_;
    QString issuerName_;
};

class TListaCertificados {
public:
    int Count() const { return int(itens_.size()); }
    TDadosCertificado& GetItem(int indice) const { return *itens_.at(indice); }
    TDadosCertificado& New();
    int Add(std::unique_ptr<TDadosCertificado> item);
    void Clear() { itens_.clear(); }

private:
    std::vector<std::unique_ptr<TDadosCertificado>> itens_;
};

// The certificates of the list that carry a CNPJ, in list order: the ones the
// company register offers.
std::vector<const TDadosCertificado*> CertificadosComCNPJ(const TListaCertificados& lista);
