#pragma once
// The transport failures as the Windows request objects number and word
// them ("Erro: 12002 - TimeOut de Requisição"), from libcurl's result codes.

#include <QString>

// The Windows code of a libcurl result; 0 when it has none.
int CodigoErroWindows(int codigoCurl);
// "Erro: " + code, with " - " + its text when the table has one.
QString ObterMensagemErro(int codigo);

// Whether a failed request certainly never reached the server: its name was
// not resolved, the connection was refused or the TLS handshake failed.
// `codigo` is the transport's internal code, libcurl's or the Windows one.
bool RequisicaoNaoEntregue(int codigo);
