#pragma once
// Tfrmsolucard ("Cartão SOLUCARD"): authorises a benefit-card payment at the
// card provider, cancels one, or shows a card's balance. Opened modally by
// class name through the screen registry; the hand-off is by properties.
//
// Before showing, the opener sets:
//   - OrigemChamada: "BALCAO" for an authorisation or a cancellation (Enter
//     in the prescription number runs them only with it), "SALDO" for F9;
//   - property "modo" (int): 1 authorise, 2 cancel, 0 neither (balance);
//   - dmvend->tblorcapg standing on the payment row concerned (modes 1 and 2;
//     its FPG_CODIGO chooses the payment form, FPG_CARTAO fills the card
//     number in mode 2, FPG_NSU, FPG_AUTORIZA, FPG_CARTAO and OPG_REAL are
//     what a cancellation sends);
//   - dmvend->tblitensorca holding the sale's items (mode 1);
//   - property "valorRecebido" (Currency): the amount to authorise (mode 1).
// After it closes, and before releasing it, the opener reads:
//   - property "resultado" (int): 0 the sale may go on (authorised and
//     confirmed, cancelled at the provider, or "Vender sem Autorizar" in mode
//     1 by a user with that right), 1 for every other way out (a refusal, a
//     call given up or not answered, Esc, the close button, Enter with no
//     card number);
//   - properties "autorizacao" and "nsu" (QString): what an authorisation
//     got, also written (with the card number) into the payment row, posted.
//
//   FormHandle<Form> card(createScreen(u"Tfrmsolucard"_s));
//   OrigemChamada = u"BALCAO"_s;
//   card->setProperty("modo", 1);
//   card->setProperty("valorRecebido", QVariant::fromValue(recebido->value()));
//   card->showModal(this);
//   if (card->property("resultado").toInt() == 1) ...remove the payment row...
//   else lblautoriza->setText(card->property("autorizacao").toString());
//
// Without "BALCAO" the balance uses the first payment form of operator 10.

#include "platform/text/currency.h"
#include "platform/ui/form.h"
#include "sales/counter/solucard/solucardrun.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class Tfrmsolucard : public Form, private CardRunView {
    Q_OBJECT
    Q_PROPERTY(int modo MEMBER modo)
    Q_PROPERTY(int resultado MEMBER resultado)
    Q_PROPERTY(Currency valorRecebido MEMBER valorRecebido)
    Q_PROPERTY(QString autorizacao READ numeroAutorizacao)
    Q_PROPERTY(QString nsu MEMBER nsu)
public:
    explicit Tfrmsolucard(QWidget* parent = nullptr);
    ~Tfrmsolucard() override;

    int modo = 0;
    int resultado = CardOk;
    Currency valorRecebido;
    QString nsu;
    QString numeroAutorizacao() const;

    QLineEdit *Edit1, *Edit2, *Edit3, *autorizacao;
    QDateEdit* JvDateEdit1;
    QPlainTextEdit* Memo1;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3;  // "Consultar Saldo", "Vender sem Autorizar", "Pegar Chave Diária"
    QLabel* Label5;  // "Tecle ESC para sair"

    void FormShow() override;
    bool FormKeyDown(QKeyEvent& event) override;
    // Enter or Tab in the prescription number: the authorisation or the
    // cancellation, then the window closes.
    void Edit3Exit();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

private:
    // A run on the payment form this opening concerns; nothing (after a
    // message) when there is none.
    std::optional<SolucardRun> startRun();
    void finish(const SolucardRun& run);

    void clearLines() override;
    void addLine(const QString& line) override;
    void showMessage(const QString& text) override;
    // Behind the working window with "Cancelar": the program keeps drawing.
    bool wait(const QString& what, const std::function<void(std::stop_token)>& call) override;

    std::unique_ptr<ServicosSoap> service_;
    std::unique_ptr<ProtectedStore> store_;
};
