#pragma once
// Everything of a sales document that its NF-e is built from, read at once
// from the main database and the company's NF-e settings.

#include "nfe/screens/documentrow.h"

class Connection;

struct NFeItemDocumento {
    // ITENSORCA, with the product's P_CODBARRAS, P_CODIGOANP, P_CODCEST,
    // P_REDUCAO, P_IVAPAUTA and ANP_DESCRICAO
    DocumentRow item;
};

struct NFeDocumento {
    int empresa = 0;
    int orcamento = 0;
    DocumentRow orca;  // ORCAMENTO
    DocumentRow empresaRow;  // EMPRESA
    DocumentRow cfo;  // CFO of the document
    DocumentRow cidadeEmpresa;  // CIDADE of the company (found() false when missing)
    DocumentRow cidadeDestino;  // CIDADE of the recipient
    DocumentRow cliente;  // CLIENTE of the recipient
    DocumentRow fornecedor;  // FORNECEDOR of the recipient
    DocumentRow formaPagamento;  // FORMAPG of the document
    DocumentRow configuracao;  // confnfe row of the company
    QList<DocumentRow> referencias;  // NFREF
    QList<DocumentRow> parcelas;  // PAGAMENTO, by PAG_ORDEM
    QList<DocumentRow> itens;  // ITENSORCA by ITE_ITEM, product columns joined
    Currency totalItens;  // sum of ITE_TOTAL

    // `settings` may be none: the company then has no NF-e settings.
    static NFeDocumento carregar(Connection& db, Connection* settings, int empresa, int orcamento);
};
