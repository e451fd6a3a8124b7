#pragma once
// The owning lists of the service messages: New creates, appends and
// returns an item; GetItem reads one by index (std::out_of_range outside).

#include "nfe/model/colecao.h"

template <typename T>
class TListaItens {
public:
    T& New() { return itens_.Add(); }
    T& Add() { return itens_.Add(); }
    T& GetItem(qsizetype indice) { return itens_.Items(indice); }
    const T& GetItem(qsizetype indice) const { return itens_.Items(indice); }
    qsizetype Count() const { return itens_.Count(); }
    void Clear() { itens_.Clear(); }

private:
    TColecao<T> itens_;
};
