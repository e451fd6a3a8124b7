#pragma once
// The payer of a title and its guarantor (sacador/avalista).

#include "boleto/engine/zedutipos.h"

#include <QString>

struct TZEDuSacadoAvalista {
    TZEDuPessoa Pessoa = TZEDuPessoa::pFisica;
    QString NomeAvalista;  // empty: the title has no guarantor
    QString CNPJCPF;
    QString Logradouro;
    QString Numero;
    QString Complemento;
    QString Bairro;
    QString Cidade;
    QString UF;
    QString CEP;
};

struct TZEDuSacado {
    TZEDuSacadoAvalista SacadoAvalista;
    TZEDuPessoa Pessoa = TZEDuPessoa::pFisica;
    QString NomeSacado;
    QString CNPJCPF;
    QString Logradouro;
    QString Numero;
    QString Complemento;
    QString Bairro;
    QString Cidade;
    QString UF;
    QString CEP;
    QString Email;
};
