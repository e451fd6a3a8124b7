#pragma once
// What the writers that put a libxml2 tree into text themselves share: the
// escaping of values and the qualified names.

#include <array>
#include <initializer_list>
#include <string>
#include <utility>

struct _xmlNs;

// The text that replaces each byte; null: the byte stays.
using TabelaDeEscape = std::array<const char*, 256>;

TabelaDeEscape MontarTabelaDeEscape(std::initializer_list<std::pair<char, const char*>> trocas);
// `valor` (null: empty) with its bytes replaced by the table.
void AcrescentarEscapado(std::string& saida, const unsigned char* valor, const TabelaDeEscape& tabela);
// "prefix:name", or the name alone without a prefixed namespace.
void AcrescentarNome(std::string& saida, const _xmlNs* ns, const unsigned char* nome);
// ' xmlns="uri"' or ' xmlns:prefix="uri"', the address as it stands.
void AcrescentarDeclaracao(std::string& saida, const _xmlNs* ns);
