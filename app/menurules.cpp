#include "app/menurules.h"

QString saleScreenFor(const QString& tipoLoja) {
    if (tipoLoja == u"QUIT") return QStringLiteral("Tfrmbalcao8");
    if (tipoLoja == u"RECO" || tipoLoja == u"DISTRO") return QStringLiteral("Tfrmorcares");
    if (tipoLoja == u"FARMA") return QStringLiteral("Tfrmbalcao5");
    if (tipoLoja == u"MADE") return QStringLiteral("Tfrmorcares3");
    if (tipoLoja.startsWith(u"COMPA")) return QStringLiteral("Tfrmbalcao1");
    return QStringLiteral("Tfrmbalcao0");
}

bool saleNeedsShiftOpened(int terminal, const std::optional<QDate>& lastShift, const QDate& today) {
    if (terminal >= FirstTerminalWithoutShift) return false;
    return !lastShift || *lastShift != today;
}

bool invoiceEntriesVisible(const QString& vlig) { return vlig != u"S"; }

QString screenNotAvailableMessage(const QString& caption) {
    QString plain = caption;
    plain.remove(u'&');
    return QStringLiteral("\"%1\" não está disponível nesta versão do sistema.").arg(plain.trimmed());
}
