#pragma once
// The type face and sizes the DANFE templates print with.

enum class TNomeFonte { nfTimesNewRoman, nfCourierNew, nfArial };

struct TFonte {
    TNomeFonte Nome = TNomeFonte::nfTimesNewRoman;
    bool Negrito = false;
    int TamanhoFonteRazaoSocial = 8;
    int TamanhoFonteEndereco = 0;
    int TamanhoFonteDemaisCampos = 8;
};
