#pragma once
// Where a document's NF-e lies on disk, from its NFE_ARQUIVO (the access key,
// or "NFe" and the key after a contingency emission), and the address check
// of the NF-e e-mail.

#include <QDate>
#include <QString>

// The key of NFE_ARQUIVO: trimmed, without a leading "NFe" in any case.
QString ChaveDoArquivo(const QString& nfeArquivo);
// The year and month ("yyyyMM") a note's files are kept under: those of its
// access key (AAMM, the month of its dhEmi on the issuing state's clock, which
// is where the emission writes them), or the document's date when the name
// holds no key.
QString MesDaNota(const QString& nfeArquivo, QDate dataDoDocumento);
// The note's file: `pathSalvar`, its month (MesDaNota), "NFe/", the key
// followed by "-nfe.xml". A file that earlier versions kept under the month
// of the document's date, and that is not under the note's own month, is
// found there.
QString ArquivoDaNota(const QString& pathSalvar, const QString& nfeArquivo, QDate dataDoDocumento);
// A note emitted in contingency lies directly under `pathSalvar`: the name
// without its first three characters, or else the name as stored.
QString ArquivoDeContingencia(const QString& pathSalvar, const QString& nfeArquivo);

// The DANFE PDFs' folder: "pdf/" under the NF-e folder of the settings
// (CFG_ENVIO); empty when that is not set, and the DANFE's own default holds.
QString PastaDosPdf(const QString& pastaEnvio);

// An "@" not first, and after it a text whose first "." stands at its third
// position or later.
bool EmailValido(const QString& email);
