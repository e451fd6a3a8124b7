#pragma once
// The captions the register screens' include button takes: "Incluir" while
// browsing, "Gravar" while a new record is typed.

#include <QString>

inline const QString IncludeCaption = QStringLiteral("&Incluir");
inline const QString SaveCaption = QStringLiteral("&Gravar");
