#include "nfe/transmission/bibliotecasxml.h"

#include "nfe/model/dfexception.h"

#include <cstdlib>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xpath.h>
#include <mutex>
#include <xmlsec/base64.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/xmlsec.h>

using namespace Qt::StringLiterals;

namespace {

// libxml2 and xmlsec write their errors to stderr by default; the callers
// read them back from the library's last error instead.
void semSaida(void*, const char*, ...) {}

void xmlsecSemSaida(const char*, int, const char*, const char*, const char*, int, const char*) {}

bool libXml2Iniciada = false;
QString motorXmlSec;  // empty: xmlsec not initialised
std::mutex trava;

void encerrar() {
    if (!motorXmlSec.isEmpty()) {
        xmlSecCryptoShutdown();
        xmlSecCryptoAppShutdown();
        xmlSecShutdown();
    }
    if (libXml2Iniciada) xmlCleanupParser();
}

void registrarEncerramento() {
    static std::once_flag uma;
    std::call_once(uma, [] { std::atexit(encerrar); });
}

}  // namespace

void IniciarLibXml2() {
    std::lock_guard bloqueio(trava);
    if (libXml2Iniciada) return;
    xmlInitParser();
    xmlXPathInit();
    xmlSetGenericErrorFunc(nullptr, semSaida);
    xmlThrDefSetGenericErrorFunc(nullptr, semSaida);
    libXml2Iniciada = true;
    registrarEncerramento();
}

void IniciarXmlSec(const QString& motorCripto) {
    IniciarLibXml2();
    std::lock_guard bloqueio(trava);
    if (!motorXmlSec.isEmpty()) return;
    // This build carries only the OpenSSL engine.
    const QString motor = motorCripto.compare(u"mscrypto"_s, Qt::CaseInsensitive) == 0 ? u"openssl"_s : motorCripto;
    if (xmlSecInit() < 0) throw EZEDuDFeException(u"Falha ao inicializar Biblioteca XMLSec."_s);
    if (xmlSecCheckVersionExt(1, 2, 20, xmlSecCheckVersionABICompatible) != 1)
        throw EZEDuDFeException(u"Essa versão da Biblioteca XMLSec não é compatível com o ZEDu."_s);
    xmlSecErrorsSetCallback(xmlsecSemSaida);
    // Base64 values written on one line: the signed text leaves with no line
    // breaks, so a DigestValue broken over lines (a SHA-512 one) would no
    // longer be the SignedInfo that was signed.
    xmlSecBase64SetDefaultLineSize(1 << 20);
    if (motor.compare(u"openssl"_s, Qt::CaseInsensitive) != 0)
        throw EZEDuDFeException(u"Falha ao carregar biblioteca de Criptografia do XMLSec [%1]"_s.arg(motor));
    if (xmlSecCryptoAppInit(nullptr) < 0 || xmlSecCryptoInit() < 0)
        throw EZEDuDFeException(u"Falha ao inicializar a Biblioteca de Criptografia do XMLSec [%1]"_s.arg(motor));
    motorXmlSec = motor;
    registrarEncerramento();
}
