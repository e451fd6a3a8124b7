/*
 * Looks up the qtbase catalogue in Qt's own translations directory and installs it.
 */
#include "platform/ui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

bool loadQtTranslations(QCoreApplication& application) {
    // The application owns the translator, which must stay alive while installed; a failed load
    // deletes it at once.
    auto* translator = new QTranslator(&application);
    const QLocale portuguese(QLocale::Portuguese, QLocale::Brazil);
    if (!translator->load(portuguese, u"qtbase"_s, u"_"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}
