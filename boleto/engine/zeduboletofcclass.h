#pragma once
// Base of the boleto print drivers: the link to the boleto component, the
// print options, the bank logo and the proposed PDF file name.

#include <QString>

#include <functional>

class QImage;
struct PageModel;
class TZEDuBoleto;

enum class TZEDuBolLayOut { lPadraoEntrega };  // standard layout with the delivery receipt

class TZEDuBoletoFCClass {
public:
    TZEDuBoletoFCClass() = default;
    virtual ~TZEDuBoletoFCClass();
    TZEDuBoletoFCClass(const TZEDuBoletoFCClass&) = delete;
    TZEDuBoletoFCClass& operator=(const TZEDuBoletoFCClass&) = delete;

    // Two-way link with TZEDuBoleto::ZEDuBoletoFC.
    TZEDuBoleto* ZEDuBoleto() const { return boleto_; }
    void SetZEDuBoleto(TZEDuBoleto* boleto);

    TZEDuBolLayOut LayOut = TZEDuBolLayOut::lPadraoEntrega;
    QString SoftwareHouse;  // printed vertically at the left edge
    int NumCopias = 1;
    bool MostrarSetup = true;
    bool MostrarProgresso = true;
    bool MostrarPreview = true;
    // Given to the preview's send button; the button shows only when set.
    std::function<void(const PageModel&)> EnviarVisualizacao;

    // Folder of the bank logos; the program folder's "Logos" until set.
    QString DirLogo();
    void SetDirLogo(const QString& pasta);
    // File name the preview proposes for a PDF; "boleto" in the program folder by default.
    QString NomeArquivo();
    void SetNomeArquivo(const QString& nome);

    // The logo file of the current bank: DirLogo/<bank number, 3 digits>.bmp.
    QString ArquivoLogo();
    // Loads the logo into the picture when the file exists; otherwise leaves it.
    void CarregarLogo(QImage& figura);

    // Base checks: a linked component with titles to print.
    virtual void Imprimir();

private:
    friend class TZEDuBoleto;

    TZEDuBoleto* boleto_ = nullptr;
    QString dirLogo_;
    QString nomeArquivo_;
};
