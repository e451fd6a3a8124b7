#pragma once
// The documents browser's list without a window: the opening list by store
// type and terminal, and what each selection does with it. Every typed value
// is a parameter of the query.

#include "platform/db/sqlvalue.h"

#include <QDate>
#include <QString>

// Every column of the document with its NF-e row (EMP_CODIGO_1 is null
// without one), the service order's equipment, the payment form's
// FPG_CREDITO and the supplier's name.
extern const QString ListaDeDocumentos;

struct ConsultaDocumentos {
    QString sql;
    Params params;
};

// "MADE" lists the quotes, orders and standalone notes of any date; terminals
// 1 to 49 those of their own terminal of the last 60 days; any other terminal
// every document of the last 60 days.
ConsultaDocumentos ListaInicial(const QString& tipoLoja, int terminal, QDate hoje);

// The fields of the selection panel as typed.
struct Selecao {
    QString empresa, orcamento, cliente, pedido, nota, nome;
    QDate data1, data2;
};

struct PassoDaSelecao {
    enum class Tipo { Consulta, FiltraEmpresa, PosicionaDocumento };
    Tipo tipo = Tipo::Consulta;
    ConsultaDocumentos consulta;
    int valor = 0;  // the company or the document number
};

// The first rule that holds: the order number, then without a date (on or
// before 01/01/2010 counting as none) the invoice number, the customer, the
// company, the document number or else the name; with a date the period.
PassoDaSelecao PassoDe(const Selecao& selecao);
