#pragma once
// Options of the XML generator, with the defaults every document starts from.

#include <QChar>
#include <QString>

struct TGeradorOpcoes {
    QChar DecimalChar = u'.';
    bool SomenteValidar = false;  // check fields and record alerts, write no field
    bool IdentarXML = false;
    bool RetirarEspacos = true;
    bool RetirarAcentos = true;
    int TamanhoIdentacao = 3;
    bool SuprimirDecimais = false;  // whole decimals written without places
    bool TagVaziaNoFormatoResumido = true;
    QString FormatoAlerta = QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
    QString QuebraLinha;  // kept for the web-service layer
    int NivelIdentacao = 0;
};
