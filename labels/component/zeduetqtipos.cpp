/*
 * Gives enumeration members their names for the log and turns the resolution setting into the
 * number that unit conversion calculates with.
 */
#include "labels/component/zeduetqtipos.h"

using namespace Qt::StringLiterals;

QString NomeMembro(TZEDuETQModelo valor) {
    switch (valor) {
    case TZEDuETQModelo::etqNenhum:
        return u"etqNenhum"_s;
    case TZEDuETQModelo::etqPpla:
        return u"etqPpla"_s;
    case TZEDuETQModelo::etqPplb:
        return u"etqPplb"_s;
    case TZEDuETQModelo::etqZPLII:
        return u"etqZPLII"_s;
    case TZEDuETQModelo::etqEpl2:
        return u"etqEpl2"_s;
    }
    // Reached only by a value outside the enumeration, for instance one cast from a stored number;
    // the log then shows an empty name.
    return {};
}

QString NomeMembro(TZEDuETQOrientacao valor) {
    switch (valor) {
    case TZEDuETQOrientacao::orNormal:
        return u"orNormal"_s;
    case TZEDuETQOrientacao::or270:
        return u"or270"_s;
    case TZEDuETQOrientacao::or180:
        return u"or180"_s;
    case TZEDuETQOrientacao::or90:
        return u"or90"_s;
    }
    return {};
}

QString NomeMembro(TZEDuETQBarraExibeCodigo valor) {
    switch (valor) {
    case TZEDuETQBarraExibeCodigo::becPadrao:
        return u"becPadrao"_s;
    case TZEDuETQBarraExibeCodigo::becSIM:
        return u"becSIM"_s;
    case TZEDuETQBarraExibeCodigo::becNAO:
        return u"becNAO"_s;
    }
    return {};
}

int PontosPorPolegada(TZEDuETQDPI dpi) {
    switch (dpi) {
    case TZEDuETQDPI::dpi203:
        return 203;
    case TZEDuETQDPI::dpi300:
        return 300;
    case TZEDuETQDPI::dpi600:
        return 600;
    }
    // An unknown resolution counts as 203, so ConverterUnidade never divides by zero.
    return 203;
}
