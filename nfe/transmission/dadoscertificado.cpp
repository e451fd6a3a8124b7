/*
 * Derives the holder's name, the CNPJ or CPF and the issuing authority from certificate name
 * strings, and keeps the entries in an owning list.
 */
#include "nfe/transmission/dadoscertificado.h"

#include "nfe/model/docvalidators.h"
#include "nfe/model/textutils.h"

using namespace Qt::StringLiterals;

namespace {

// The text after `inicio` up to the first of the `fins` found after it.
QString textoAte(const QString& texto, qsizetype inicio, std::initializer_list<QStringView> fins) {
    // The order of the list decides, not the position in the text: with ":" listed before ",", the
    // text "A, B:123" gives "A, B".
    for (QStringView fim : fins) {
        const qsizetype p = texto.indexOf(fim, inicio);
        if (p >= 0) return texto.mid(inicio, p - inicio);
    }
    return texto.mid(inicio);
}

}  // namespace

void TDadosCertificado::SetSubjectName(const QString& valor) {
    if (valor == subjectName_) return;
    subjectName_ = valor;
    RazaoSocial.clear();
    CNPJ.clear();
    const qsizetype cn = valor.indexOf(u"CN="_s);
    if (cn < 0) return;
    RazaoSocial = textoAte(valor, cn + 3, {u":", u","});
    const qsizetype doisPontos = valor.indexOf(u':', cn + 3);
    if (doisPontos < 0) return;
    // Fourteen characters cover a CNPJ; with an 11-digit CPF the window can take in what follows,
    // such as ", O", which digitsOnly drops.
    const QString numero = digitsOnly(QStringView(valor).mid(doisPontos + 1, 14));
    if (validateCnpj(numero).isEmpty() || validateCpf(numero).isEmpty()) CNPJ = numero;
}

void TDadosCertificado::SetIssuerName(const QString& valor) {
    if (valor == issuerName_) return;
    issuerName_ = valor;
    Certificadora.clear();
    const qsizetype cn = valor.indexOf(u"CN="_s);
    // From "CN=AC Exemplo RFB G5,O=X" this keeps "AC Exemplo"; trimming removes the blank before
    // RFB.
    if (cn >= 0) Certificadora = textoAte(valor, cn + 3, {u"RFB", u","}).trimmed();
}

void TDadosCertificado::Clear() { *this = TDadosCertificado(); }

TDadosCertificado& TListaCertificados::New() {
    // Each entry has its own allocation, so the reference returned stays valid when the vector
    // grows.
    itens_.push_back(std::make_unique<TDadosCertificado>());
    return *itens_.back();
}

int TListaCertificados::Add(std::unique_ptr<TDadosCertificado> item) {
    itens_.push_back(std::move(item));
    return Count() - 1;
}

// The pointers still belong to the list and last until it is cleared or destroyed.
std::vector<const TDadosCertificado*> CertificadosComCNPJ(const TListaCertificados& lista) {
    std::vector<const TDadosCertificado*> comCNPJ;
    for (int i = 0; i < lista.Count(); ++i)
        if (!lista.GetItem(i).CNPJ.isEmpty()) comCNPJ.push_back(&lista.GetItem(i));
    return comCNPJ;
}
