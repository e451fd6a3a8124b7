#pragma once
// Polls a batch's receipt until the batch is processed, then attaches every
// protocol to its note; authorised notes become their processed documents
// and are saved.

#include "nfe/transmission/nferecibo.h"

class TNFeRetRecepcao : public TNFeRecibo {
public:
    TNFeRetRecepcao(TZEDuNFe& dono, TNotasFiscais& notas);

    QString ClassName() const override { return QStringLiteral("TNFeRetRecepcao"); }
    // Also takes back the protocols the previous run attached to the notes.
    void Clear() override;
    // True when the processed batch holds at least one authorised note.
    bool Executar() override;

    QString chNFe;
    QString nProt;

protected:
    // True while the batch is still in process (105).
    bool TratarResposta() override;
    void FinalizarServico() override;
    QString GerarMsgLog() const override;
    QString GerarPrefixoArquivo() const override { return GetRecibo(); }

private:
    bool TratarRespostaFinal();
};
