#pragma once

#include <QString>
#include <QStringView>

// The characters "0" to "9" of the text, in their order; all else dropped.
QString digitsOnly(QStringView text);
