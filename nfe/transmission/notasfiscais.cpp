/*
 * Splits incoming XML text into notes, keeps them in the order they came and runs each bulk
 * operation over them one at a time. LoadFromFile reads the text and hands it to LoadFromString,
 * which adds one NotaFiscal per document; generating, signing, validating and saving then walk
 * that same list. Loading appends to what is already held, so a fresh batch needs Clear first.
 * Printing goes through the owner's DANFE component instead of the notes.
 */
#include "nfe/transmission/notasfiscais.h"

#include "nfe/transmission/declaracaoxml.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/vinculodanfe.h"
#include "nfe/transmission/zedunfe.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

TNotasFiscais::TNotasFiscais(TZEDuNFe& dono) : dono_(dono) {}

// Defined here because destroying the unique_ptrs needs the complete NotaFiscal, which the header
// only declares.
TNotasFiscais::~TNotasFiscais() = default;

// Each note has its own heap allocation, so the reference stays valid while the list grows, until
// Clear or the destructor.
NotaFiscal& TNotasFiscais::Add() { return *notas_.emplace_back(std::make_unique<NotaFiscal>(dono_)); }

void TNotasFiscais::Clear() { notas_.clear(); }

void TNotasFiscais::GerarNFe() {
    for (auto& nota : notas_) nota->GerarXML();
}

void TNotasFiscais::Assinar() {
    for (auto& nota : notas_) nota->Assinar();
}

void TNotasFiscais::Validar() {
    for (auto& nota : notas_) nota->Validar();
}

// The print methods dereference DANFE() right after this check.
void TNotasFiscais::VerificarDANFE() const {
    if (!dono_.DANFE()) dono_.GerarException(u"Componente DANFE não associado."_s);
}

void TNotasFiscais::Imprimir() {
    VerificarDANFE();
    dono_.DANFE()->ImprimirDANFE(nullptr);
}

void TNotasFiscais::ImprimirPDF() {
    VerificarDANFE();
    dono_.DANFE()->ImprimirDANFEPDF(nullptr);
}

bool TNotasFiscais::LoadFromString(QString texto, bool gerarNFe) {
    texto = SemDeclaracao(texto);
    const int antes = Count();
    static const QString fimNFe = u"</NFe>"_s;
    while (texto.contains(fimNFe)) {
        // A note runs through its wrapper when it has one, else through its
        // own NFe element: a plain note before a processed one stays apart.
        qsizetype fim = texto.indexOf(fimNFe) + fimNFe.size();
        // A wrapper counts only when it opens before the end of this NFe element. With a plain
        // note directly followed by a processed one, nfeProc opens exactly at `fim`, so the plain
        // note is cut alone.
        const bool nfeProc = texto.indexOf(u"<nfeProc"_s) >= 0 && texto.indexOf(u"<nfeProc"_s) < fim;
        const bool procNFe = texto.indexOf(u"<procNFe"_s) >= 0 && texto.indexOf(u"<procNFe"_s) < fim;
        if (nfeProc || procNFe) {
            const qsizetype fimProc = texto.indexOf(nfeProc ? u"</nfeProc>"_s : u"</procNFe>"_s, fim);
            // Both closing tags are 10 characters long; when the tag is missing the cut stays at
            // the end of the NFe element.
            if (fimProc >= 0) fim = fimProc + 10;
        }
        const QString documento = texto.left(fim);
        // Each pass removes one NFe end tag, so the loop ends; text after the last one is ignored.
        texto = texto.mid(fim).trimmed();
        NotaFiscal& nota = Add();
        nota.LerXML(documento);
        if (gerarNFe) nota.GerarXML();
    }
    return Count() > antes;
}

bool TNotasFiscais::LoadFromFile(const QString& arquivo, bool gerarNFe) {
    QFile entrada(arquivo);
    if (!entrada.open(QIODevice::ReadOnly))
        dono_.GerarException(u"Não foi possível ler o arquivo: "_s + arquivo + u"\r\n"_s + entrada.errorString());
    const int antes = Count();
    if (!LoadFromString(QString::fromUtf8(entrada.readAll()), gerarNFe)) return false;
    // Starts at the old count, so notes loaded earlier keep their own file names.
    for (int i = antes; i < Count(); ++i) GetItem(i).NomeArquivo = arquivo;
    return true;
}

bool TNotasFiscais::GravarXML(const QString& caminho) {
    const QFileInfo info(caminho);
    const bool temPasta = caminho.contains(u'/') || caminho.contains(u'\\');
    // "saida/" gives folder "saida" and no name, "saida/nota.xml" gives both, and "nota.xml" gives
    // a name without a folder.
    const QString nome =
        caminho.isEmpty() || caminho.endsWith(u'/') || caminho.endsWith(u'\\') ? QString() : info.fileName();
    const QString pasta = temPasta ? info.path() : QString();
    if (!nome.isEmpty() && Count() > 1)
        dono_.GerarException(u"Várias notas não podem ser gravadas com um só nome de arquivo ("_s + nome +
                             u"): informe apenas a pasta."_s);
    for (auto& nota : notas_)
        if (!nota->GravarXML(nome, pasta)) return false;
    return true;
}
