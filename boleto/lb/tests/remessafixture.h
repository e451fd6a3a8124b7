#pragma once
// Hand-written expected records and the titles the remittance tests send.

#include "boleto/lb/remessa.h"
#include "boleto/lb/titulo.h"

#include <QString>
#include <initializer_list>

#include <gtest/gtest.h>

// One field of an expected record, at the 1-based position the bank's layout
// table gives it.
struct Campo {
    int inicio;
    QString valor;
};

inline QString S(int n) { return QString(n, u' '); }
inline QString Z(int n) { return QString(n, u'0'); }
// A text followed by blanks up to n characters.
inline QString L(const QString& text, int n) { return text + S(n - int(text.size())); }

// Joins the fields, checking that each starts where the table says and that
// the record ends at its length: a slip in the hand-written case fails here.
inline QString registro(int tamanho, std::initializer_list<Campo> campos) {
    QString text;
    for (const Campo& campo : campos) {
        EXPECT_EQ(campo.inicio, text.size() + 1) << "field " << campo.valor.toStdString();
        text += campo.valor;
    }
    EXPECT_EQ(text.size(), tamanho);
    return text;
}

// Payee "Empresa Modelo Ltda" (CNPJ 12.345.678/0001-99), agency 0123-4,
// account 98765-1, code 45678-9, convênio 1234567; payer José da Silva
// (CPF 123.456.789-09) in São Paulo. Document 01/03/2026, due 10/03/2026,
// R$ 1.234,56 with R$ 0,50 interest a day.
inline TLBTitulo tituloRemessa(const QString& banco) {
    TLBTitulo t;
    TRLCedente& c = t.Cedente;
    c.TipoInscricao = tiPessoaJuridica;
    c.NumeroCPFCGC = QStringLiteral("12345678000199");
    c.Nome = QStringLiteral("Empresa Modelo Ltda");
    c.CodigoCedente = QStringLiteral("45678");
    c.DigitoCodigoCedente = QStringLiteral("9");
    c.ContaBancaria.Banco.SetCodigo(banco);
    c.ContaBancaria.CodigoAgencia = QStringLiteral("0123");
    c.ContaBancaria.DigitoAgencia = QStringLiteral("4");
    c.ContaBancaria.NumeroConta = QStringLiteral("98765");
    c.ContaBancaria.DigitoConta = QStringLiteral("1");
    c.ContaBancaria.Convenio = QStringLiteral("1234567");
    TRLPessoa& s = t.Sacado;
    s.TipoInscricao = tiPessoaFisica;
    s.NumeroCPFCGC = QStringLiteral("12345678909");
    s.Nome = QStringLiteral("José da Silva");
    s.Endereco.Rua = QStringLiteral("Rua das Flores");
    s.Endereco.Numero = QStringLiteral("100");
    s.Endereco.Complemento = QStringLiteral("Apto 2");
    s.Endereco.Bairro = QStringLiteral("Centro");
    s.Endereco.Cidade = QStringLiteral("São Paulo");
    s.Endereco.Estado = QStringLiteral("SP");
    s.Endereco.CEP = QStringLiteral("01310100");
    t.SeuNumero = QStringLiteral("SEU0001");
    t.NossoNumero = QStringLiteral("12345678");
    t.NumeroDocumento = QStringLiteral("DOC-1");
    t.Carteira = QStringLiteral("109");
    t.DataProcessamento = QDate(2026, 3, 1);
    t.DataDocumento = QDate(2026, 3, 1);
    t.DataVencimento = QDate(2026, 3, 10);
    t.ValorDocumento = *Currency::parse(u"1.234,56");
    t.ValorMoraJuros = *Currency::parse(u"0,50");
    return t;
}

// File 7 of 02/03/2026 13:45:30.
inline TLBRemessa remessaCom(std::initializer_list<TLBTitulo> titulos, TLayoutArquivo layout) {
    TLBRemessa r;
    r.NumeroArquivo = 7;
    r.DataArquivo = QDate(2026, 3, 2);
    r.HoraArquivo = QTime(13, 45, 30);
    r.LayoutArquivo = layout;
    r.TipoMovimento = tmRemessa;
    r.Titulos = titulos;
    return r;
}

// The common pieces of the fixture, as the filler writes them.
inline const QString NomeCedente30 = L(QStringLiteral("EMPRESA MODELO LTDA"), 30);
inline const QString Sacado = QStringLiteral("JOSE DA SILVA");  // É folded to E
inline const QString Endereco = QStringLiteral("RUA DAS FLORES 100 APTO 2");  // street, number, complement
inline const QString Cidade15 = L(QStringLiteral("SAO PAULO"), 15);
