#pragma once
// Enumerations of the boleto engine.

#include <cstdint>

// Bank layout that TZEDuBanco creates.
enum class TZEDuTipoCobranca { cobNenhum, cobBancoDoBrasil, cobBancoob };

// Record layout of the remittance file.
enum class TZEDuLayoutRemessa { c400, c240 };

// Kind of payee document.
enum class TZEDuPessoaCedente { pFisica, pJuridica };

// Kind of payer or guarantor document.
enum class TZEDuPessoa { pFisica, pJuridica, pOutras };

enum class TZEDuTipoCarteira { tctSimples };

// Who issues the boleto: the payee, or the bank (and whether it issues again).
enum class TZEDuResponEmissao { tbCliEmite, tbBancoEmite, tbBancoReemite, tbBancoNaoReemite };

// How the title is held by the bank.
enum class TZEDuCaracTitulo { tcSimples, tcVinculada, tcCaucionada, tcDescontada, tcVendor };

// Who issues and sends the title: the payee, the bank, the bank by e-mail.
enum class TZEDuCarteiraEnvio { tceCedente, tceBanco, tceBancoEmail };

enum class TZEDuAceite { atSim, atNao };

// How DiasDeProtesto counts: calendar days or Monday-to-Friday days.
enum class TZEDuTipoDiasProtesto { diCorridos, diUteis };

// How ValorMoraJuros reads: an amount per day or a monthly rate.
enum class TZEDuCodigoMoraJuros { cjValorDia, cjTaxaMensal };
