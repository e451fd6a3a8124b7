#pragma once
// The titles of one run, in the order they were added; owns them.

#include "boleto/engine/zedutitulo.h"

#include <memory>
#include <vector>

class TListadeBoletos {
public:
    qsizetype Count() const { return qsizetype(titulos_.size()); }
    bool isEmpty() const { return titulos_.empty(); }
    TZEDuTitulo& operator[](qsizetype i) const { return *titulos_.at(size_t(i)); }
    void Clear() { titulos_.clear(); }
    TZEDuTitulo& Add(std::unique_ptr<TZEDuTitulo> titulo) { return *titulos_.emplace_back(std::move(titulo)); }

private:
    std::vector<std::unique_ptr<TZEDuTitulo>> titulos_;
};
