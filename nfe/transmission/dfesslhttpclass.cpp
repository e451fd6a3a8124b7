/*
 * Supplies the fallback transport, whose configure and send calls both throw an exception naming
 * the class in use.
 */
#include "nfe/transmission/dfesslhttpclass.h"

#include "nfe/model/dfexception.h"

using namespace Qt::StringLiterals;

TDFeSSLHttpClass::TDFeSSLHttpClass(TDFeSSL& dfeSSL) : FpDFeSSL(dfeSSL) {}

TDFeSSLHttpClass::~TDFeSSLHttpClass() = default;

std::unique_ptr<TDFeSSLHttpClass> TDFeSSLHttpClass::NovaInstancia(TDFeSSL& dfeSSL) const {
    // Builds the base type, so a derived transport has to override this method for its copies to
    // be of its own class.
    return std::make_unique<TDFeSSLHttpClass>(dfeSSL);
}

void TDFeSSLHttpClass::NaoImplementado(const QString& metodo) const {
    throw EZEDuDFeException(u"Método \""_s + metodo + u"\" não implementado em: "_s + ClassName());
}

void TDFeSSLHttpClass::ConfigurarHTTP(const QString&, const QString&, const QString&) {
    NaoImplementado(u"ConfigurarHTTP"_s);
}

QString TDFeSSLHttpClass::Enviar(const QString&, const QString&, const QString&, const QString&) {
    NaoImplementado(u"Enviar"_s);
}
