#pragma once
// The notes the NF-e component works on, in the order they were added.

#include <QString>
#include <memory>
#include <vector>

class NotaFiscal;
class TZEDuNFe;

class TNotasFiscais {
public:
    explicit TNotasFiscais(TZEDuNFe& dono);
    ~TNotasFiscais();
    TNotasFiscais(const TNotasFiscais&) = delete;
    TNotasFiscais& operator=(const TNotasFiscais&) = delete;

    int Count() const { return int(notas_.size()); }
    NotaFiscal& GetItem(int indice) const { return *notas_.at(std::size_t(indice)); }
    NotaFiscal& operator[](int indice) const { return GetItem(indice); }
    NotaFiscal& Add();
    void Clear();

    void GerarNFe();
    void Assinar();
    // The first note that fails raises and stops.
    void Validar();
    void Imprimir();
    void ImprimirPDF();

    // Every note of the text, in order; true when the text held at least one.
    bool LoadFromString(QString texto, bool gerarNFe = false);
    bool LoadFromFile(const QString& arquivo, bool gerarNFe = false);
    // A name that carries a file is refused for more than one note: each
    // note would overwrite the one before. A folder alone gives every note
    // its own default name.
    bool GravarXML(const QString& caminho = {});

private:
    void VerificarDANFE() const;

    TZEDuNFe& dono_;
    std::vector<std::unique_ptr<NotaFiscal>> notas_;
};
