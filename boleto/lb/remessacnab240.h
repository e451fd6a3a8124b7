#pragma once
// Fields of the FEBRABAN 240 remittance records shared by the banks.

#include "boleto/lb/boletoenums.h"

#include <QString>

class TLBTitulo;

// The payee's inscription in the headers: "1", "2", "3".
QString inscricaoCedente240(TTipoInscricao tipo);
// The payer's inscription in segment Q: "1", "2", "9".
QString inscricaoSacado240(TTipoInscricao tipo);
// Positions 16-17 of the segments; refuses a type outside the table.
QString ocorrencia240(const TLBTitulo& titulo);
// The issue pair of segment P 61-62.
QString emissao240(TEmissaoBoleto emissao);
// Segment P 107-108; Caixa also codes the insurance policy.
QString especie240(TEspecieDocumento especie, bool caixa);
// Segment P 118-141: code, date and amount; `semJuros` is the bank's no-interest code.
QString juros240(const TLBTitulo& titulo, QChar semJuros);
// Segment P 142-165.
QString desconto240(const TLBTitulo& titulo);
// Segment P 221-223; `semProtesto` is the bank's code for no protest.
QString protesto240(const TLBTitulo& titulo, QChar semProtesto);
// Segment P 224-227.
QString baixa240(const TLBTitulo& titulo);
