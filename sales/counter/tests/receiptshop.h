#pragma once
// The shop the tests' printed orders and receipts are headed with: the
// names each test gives it, the same registration, address and telephone.

#include "sales/counter/orderticket.h"

inline OrderPrintData receiptShop(const QString& fantasia, const QString& mensagem, const QString& descricao) {
    OrderPrintData s;
    s.fantasia = fantasia;
    s.mensagem = mensagem;
    s.descricao = descricao;
    s.cgc = QStringLiteral("12.345.678/0001-95");
    s.ie = QStringLiteral("123.456.789.110");
    s.endereco = QStringLiteral("RUA DAS FLORES, 10");
    s.bairro = QStringLiteral("CENTRO");
    s.telefone = QStringLiteral("(11) 5555-0000");
    return s;
}
