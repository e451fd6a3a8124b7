#pragma once
// Routines the NF-e writer, the signers and the web-service layer share:
// the access key and its random code, checks of import, export, drawback,
// RECOPI and NVE numbers, municipality files, the hashCSRT and the XMLDSig
// template helpers.

#include "nfe/model/ssldgst.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

QString GerarChaveAcesso(int AUF, const QDateTime& ADataEmissao, const QString& ACNPJ, int ASerie, int ANumero,
                         int ATpEmi, int ACodigo, int AModelo = 55);
// Random numeric code that ValidarCodigoDFe accepts for the number.
int GerarCodigoDFe(int AnDF);
// The key's digits in groups of four.
QString FormatarChaveAcesso(QStringView AChave);

bool ValidaDIDSI(const QString& AValue);
bool ValidaNumeroDI(const QString& AValue);
bool ValidaRE(const QString& AValue);
bool ValidaDrawback(const QString& AValue);
bool ValidaRECOPI(const QString& AValue);
bool ValidaNVE(const QString& AValue);

// Look-ups in the IBGE files "MunIBGE-UF<code>.txt" of the folder (the
// program's "MunIBGE" folder when empty).
QString ObterNomeMunicipio(const QString& xUF, int cMun, const QString& PathArquivoMunicipios);
// Throws ConversionError when the matching line does not start with a code.
int ObterCodigoMunicipio(const QString& xMun, const QString& xUF, const QString& PathArquivoMunicipios);

// Base64 of SHA-1(CSRT + access key): 28 characters.
QString CalcularHashCSRT(const QString& ACSRT, const QString& AChave);
bool XmlEstaAssinado(const QString& AXML);
QString MontarSignatureElement(const QString& URI, bool IncluirX509, const QString& AtributosSignature = {},
                               TSSLDgst Digest = TSSLDgst::dgstSHA1);
// Value of the identifying attribute ("Id" when the name is empty); throws
// EZEDuDFeException when its quotes are missing.
QString ExtraiURI(const QString& AXML, const QString& IdAttr = {});

// The modulo-11 check digit of the text, weights from `pesoInicial` to
// `pesoFinal` from the right; remainders 0 and 1 give 0.
int Modulo11(QStringView texto, int pesoInicial = 2, int pesoFinal = 9);
