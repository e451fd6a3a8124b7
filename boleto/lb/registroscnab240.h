#pragma once
// Runs of fields the FEBRABAN 240 remittance records of several banks share.
// A routine returning a CnabRecord fills the record's first positions and the
// bank writes the rest after them; one taking a CnabRecord& writes its run at
// its own positions in a record the bank is building.

#include "boleto/lb/remessacnab.h"

class QTime;
class TLBRemessa;
class TLBTitulo;

// Positions 1-8 of every record: bank, batch and record type.
CnabRecord registro240(const QString& banco, int lote, QChar tipo);

// Positions 1-17 of a detail segment of batch 1: its number in the batch,
// its letter and the title's occurrence.
CnabRecord segmento240(const QString& banco, QChar letra, const TLBTitulo& titulo, int numero);

// Segment P 78-220: due date, amount, kind (Caixa's table when
// `especieCaixa`), aceite, issue date, interest (`semJuros` coding none),
// discount, IOF, rebate and seu número.
void cobrancaSegmentoP240(CnabRecord& p, const TLBTitulo& titulo, QChar semJuros, bool especieCaixa);

// Segment Q 1-209: the payer.
CnabRecord sacadoSegmentoQ240(const QString& banco, const TLBTitulo& titulo, int numero);
// Segment Q of Banco do Brasil and Caixa: the payer and blanks.
QString segmentoQPadrao240(const QString& banco, const TLBTitulo& titulo, int numero);

// What a bank writes of its own in the file and batch headers that place the
// payee as the FEBRABAN table does (inscription, agreement, agency, account).
struct Cabecalhos240 {
    QString banco;
    QString nomeBanco;  // file header 103-132
    QString convenio;  // 20 positions: file 33-52, batch 34-53
    QString digitoAgenciaLote;  // batch 59 (the file header has the agency's own digit)
    QString digitoAgenciaConta;  // file 72, batch 73
};
// File header 1-191, written at `hora`, layout version 030.
CnabRecord cabecalhoArquivo240(const Cabecalhos240& banco, const QTime& hora, const TLBRemessa& remessa,
                               const TLBTitulo& primeiro);
// Batch header 1-199, layout version 020, without messages.
CnabRecord cabecalhoLote240(const Cabecalhos240& banco, const TLBRemessa& remessa, const TLBTitulo& primeiro);

// Batch trailer 1-23: the batch's record count.
CnabRecord trailerLote240(const QString& banco, int registrosLote);
// The batch trailer with its totals zeroed, as Banco do Brasil and Caixa write it.
QString trailerLotePadrao240(const QString& banco, int registrosLote);
QString trailerArquivo240(const QString& banco, int registrosArquivo);
