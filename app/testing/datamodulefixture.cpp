/*
 * Writes the settings that point a data module at the test's database, and starts and frees that
 * module together with the global `dmvend`.
 */
#include "app/testing/datamodulefixture.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

using namespace Qt::StringLiterals;

DataModuleFixture::DataModuleFixture() : db(database.connect()) {}

DataModuleFixture::~DataModuleFixture() {
    // The global goes first, so that it never points at a freed module.
    dmvend = nullptr;
    module.reset();
}

void DataModuleFixture::writeSettings(const QString& extraSettings) {
    QFile ini(QDir(database.folder()).filePath(u"juxdados.ini"_s));
    if (!ini.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the test's juxdados.ini");
    ini.write((u"[BANCO]\nBAN="_s + database.path() + u'\n' + extraSettings).toUtf8());
}

Tdmvend& DataModuleFixture::startDataModule(const QString& extraSettings) {
    writeSettings(extraSettings);
    dmvend = nullptr;
    module.reset();
    module = std::make_unique<Tdmvend>(database.folder());
    // Set before start(), so code run by the start finds it, and it stays set if the start throws.
    dmvend = module.get();
    module->start();
    return *module;
}
