#pragma once
// Enumerations of the label component. The member order of TZEDuETQModelo and
// TZEDuETQDPI is what confetq.ini stores, so it must not change.

#include <QString>

enum class TZEDuETQModelo { etqNenhum, etqPpla, etqPplb, etqZPLII, etqEpl2 };

// Unit of the positions and heights the callers pass.
enum class TZEDuETQUnidade { etqMilimetros, etqPolegadas, etqDots, etqDecimoDeMilimetros };

enum class TZEDuETQDPI { dpi203, dpi300, dpi600 };

enum class TZEDuETQOrientacao { orNormal, or270, or180, or90 };

// Human-readable line under a bar code.
enum class TZEDuETQBarraExibeCodigo { becPadrao, becSIM, becNAO };

enum class TZEDuETQBackFeed { bfNone, bfOn, bfOff };

enum class TZEDuETQOrigem { ogNone, ogTop, ogBottom };

// Member names as declared, for the log.
QString NomeMembro(TZEDuETQModelo valor);
QString NomeMembro(TZEDuETQOrientacao valor);
QString NomeMembro(TZEDuETQBarraExibeCodigo valor);

// 203, 300 or 600.
int PontosPorPolegada(TZEDuETQDPI dpi);
