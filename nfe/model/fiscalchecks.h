#pragma once
// Checks the NF-e writers make before writing a field, the state-code
// conversions, and the access-key check digit and fields. None raises.

#include <QString>
#include <QStringView>

QString CUFtoUF(int CUF);
int UFtoCUF(QStringView UF);
bool ValidarCodigoUF(int Codigo);
bool ValidarUF(QStringView UF);

bool ValidarChave(QStringView Chave);
// False unless the text has exactly 43 digits.
bool GerarDigitoChaveAcesso(QStringView Chave43, int& Digito);
QString ExtrairModeloChaveAcesso(QStringView Chave);
int ExtrairUFChaveAcesso(QStringView Chave);
qint64 ExtrairSerieChaveAcesso(QStringView Chave);
qint64 ExtrairCodigoChaveAcesso(QStringView Chave);
int ExtrairTipoEmissaoChaveAcesso(QStringView Chave);
int ExtrairDigitoChaveAcesso(QStringView Chave);

bool ValidarAAMM(QStringView AAMM);
// 1 listed, 0 a code whose check digit holds, -1 otherwise.
int ValidarCodigoPais(int CodigoPais);
bool ValidarCListServ(int CListServ);
bool ValidarMunicipio(int Municipio);
bool ValidarCNPJ(QStringView CNPJ);
bool ValidarCPF(QStringView CPF);
bool ValidarIE(QStringView IE, QStringView UF);
bool ValidarISUF(QStringView ISUF);
bool ValidarModRefNF(int Modelo, double VersaoLayout);
bool ValidarCodigoDFe(qint64 Codigo, qint64 Numero);
