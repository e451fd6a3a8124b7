#pragma once
// A boleto component on SICOOB with the payee and the title of the worked
// example: agency 4321-0, client code 12345, modality 01, account 123456-7,
// nosso número 77, carteira 1, due 10 March 2026, value 150,70.

#include "boleto/engine/zeduboleto.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

struct BancoobBoleto {
    TZEDuBoleto boleto;

    BancoobBoleto();

    TZEDuCedente& cedente() { return boleto.Cedente(); }
    // A new title of the worked example.
    TZEDuTitulo& novoTitulo();
};

struct BancoobTest : ::testing::Test, BancoobBoleto {};

// The message of the BoletoError `f` throws; empty when it throws none.
QString mensagemDe(const std::function<void()>& f);
