#include "nfe/transmission/dfesslxmlsignclass.h"

#include "nfe/model/dfexception.h"

using namespace Qt::StringLiterals;

TDFeSSLXmlSignClass::TDFeSSLXmlSignClass(TDFeSSL& dfeSSL) : FpDFeSSL(dfeSSL) {}

TDFeSSLXmlSignClass::~TDFeSSLXmlSignClass() = default;

QString TDFeSSLXmlSignClass::Assinar(const QString&, const QString&, const QString&, const QString&, const QString&,
                                     const QString&, const QString&) {
    throw EZEDuDFeException(ClassName() + u".Assinar, não implementado"_s);
}

bool TDFeSSLXmlSignClass::Validar(const QString&, const QString&, QString& MsgErro) {
    MsgErro.clear();
    throw EZEDuDFeException(u"\"Validar\" não suportado em: "_s + ClassName());
}

bool TDFeSSLXmlSignClass::ValidarAssinatura(const QString&, QString& MsgErro, const QString&, const QString&,
                                            const QString&, const QString&, const QString&) {
    MsgErro.clear();
    throw EZEDuDFeException(u"\"ValidarAssinatura\" não suportado em: "_s + ClassName());
}
