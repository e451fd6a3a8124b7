#include "sales/counter/frmbalcao5.h"

using namespace Qt::StringLiterals;

Tfrmbalcao5::Tfrmbalcao5(QWidget* parent) : Tfrmbalcao0(CounterVariant::pharmacy(), parent) {
    setObjectName(u"frmbalcao5"_s);
}

Tfrmbalcao5::~Tfrmbalcao5() = default;
