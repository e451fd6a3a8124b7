#pragma once
// The names the quick readers of plain documents take, looked up: ASCII
// letters and "_" to begin a name; those, digits, "-" and "." after. Every
// name of a note is read character by character.

#include <array>

namespace nomessimples {

struct Tabela {
    std::array<bool, 128> inicio{}, parte{};
};

inline constexpr Tabela tabela = [] {
    Tabela t;
    for (char16_t c = 0; c < 128; ++c) {
        t.inicio[c] = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        t.parte[c] = t.inicio[c] || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
    }
    return t;
}();

}  // namespace nomessimples

inline bool inicioDeNome(char16_t c) { return c < 128 && nomessimples::tabela.inicio[c]; }
inline bool parteDeNome(char16_t c) { return c < 128 && nomessimples::tabela.parte[c]; }
