#pragma once
// What both NFC-e receipts take from the note the same way: the note to
// print, the consumer's address, the consultation address, the QR-code text
// and the change.

#include "platform/text/currency.h"

#include <QString>

class QFont;
class TNFe;
class TZEDuNFe;

// The given note, else the first loaded one; raises "Componente ZEDuNFe não
// atribuído" without either; none when the component holds no note.
const TNFe* NotaDoRecibo(const TNFe* nfe, TZEDuNFe* componente);
// xLgr, nro, xCpl, xBairro and xMun, trimmed, joined by single blanks.
QString EnderecoDoConsumidor(const TNFe& nfe);
// The note's urlChave, else the state's consultation address.
QString EnderecoDeConsulta(const TNFe& nfe, TZEDuNFe* componente);
// The QR-code text built from the note's fields.
QString QRCodeCalculado(const TNFe& nfe, TZEDuNFe* componente);
// The note's change, else the one the caller informed.
Currency TrocoDoRecibo(const TNFe& nfe, Currency informado);
// "CPF" for a trimmed document under 12 characters, else "CNPJ", with the
// document formatted: "CPF: 123.456.789-09".
QString DocumentoDoConsumidor(const QString& documento);
// Fields separated by "|" spread over the width (mm): the blanks added
// go where the "|" stood.
QString Justificar(const QString& texto, const QFont& fonte, double larguraMm);
