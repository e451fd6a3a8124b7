#pragma once
// Filters every text goes through on its way into and out of an XML element,
// and the small text tests the writers share.

#include <QString>
#include <QStringView>

// Escapes the five XML characters and cleans the text as the options say.
QString FiltrarTextoXML(bool RetirarEspacos, QStringView Texto, bool RetirarAcentos = true,
                        QStringView QuebraDeLinha = u";", bool SubstituirQuebrasLinha = true);
// True when FiltrarTextoXML gives the text back as it is: nothing to escape,
// replace, collapse or trim.
bool FiltroTextoXMLMantem(bool RetirarEspacos, QStringView Texto, bool RetirarAcentos);
// Undoes the escaping of an element's content: the five predefined entities
// and decimal and hexadecimal character references; anything else is kept.
QString ReverterFiltroTextoXML(QStringView Texto);
// Street numbers of one or two digits are written with three ("7" -> "007").
QString ExecutarAjusteTagNro(bool Corrigir, QStringView Nro);
// True when some item of "|a|b|" begins with the text.
bool EstaNaLista(QStringView Texto, QStringView Lista);
bool EhNumero(QStringView Texto);

template <typename T>
T IIf(bool Condicao, const T& VerdadeiroValor, const T& FalsoValor) {
    return Condicao ? VerdadeiroValor : FalsoValor;
}

// The text without blanks and control characters at its ends (everything up
// to U+0020): a view into `text`.
QStringView trimBlanksAndControls(QStringView text);
