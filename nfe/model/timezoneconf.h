#pragma once
// Where the UTC offset written after every NF-e date-time comes from.

#include <QString>
#include <QtCore/qobjectdefs.h>

namespace DFeFuso {
Q_NAMESPACE
enum class TTimeZoneModoDeteccao { tzSistema, tzPCN, tzManual };
Q_ENUM_NS(TTimeZoneModoDeteccao)
}  // namespace DFeFuso
using DFeFuso::TTimeZoneModoDeteccao;

class TTimeZoneConf {
public:
    TTimeZoneModoDeteccao ModoDeteccao() const { return modo_; }
    const QString& TimeZoneStr() const { return texto_; }

    // Leaving manual mode empties the text; entering it with no text takes
    // the computer's offset.
    void SetModoDeteccao(TTimeZoneModoDeteccao modo);
    // Checks a manual offset such as "-03:00"; throws std::invalid_argument
    // with the reason and keeps the old text.
    void SetTimeZoneStr(const QString& valor);
    // Copies both fields as they are.
    void Assign(const TTimeZoneConf& origem);

private:
    TTimeZoneModoDeteccao modo_ = TTimeZoneModoDeteccao::tzSistema;
    QString texto_;
};

// The process-wide setting every date-time writer reads.
TTimeZoneConf& TimeZoneConf();
