#pragma once
// An owning list of the model's repeated groups: Add creates an item with
// all its sub-groups, Items reads one by index and throws std::out_of_range
// outside 0 .. Count() - 1.

#include <QtGlobal>
#include <memory>
#include <stdexcept>
#include <vector>

template <typename T>
class TColecao {
public:
    T& Add() {
        itens_.push_back(std::make_unique<T>());
        return *itens_.back();
    }
    T& Items(qsizetype indice) { return *itens_.at(checked(indice)); }
    const T& Items(qsizetype indice) const { return *itens_.at(checked(indice)); }
    qsizetype Count() const { return qsizetype(itens_.size()); }
    void Clear() { itens_.clear(); }

private:
    size_t checked(qsizetype indice) const {
        if (indice < 0 || indice >= Count()) throw std::out_of_range("Índice da lista fora dos limites");
        return size_t(indice);
    }
    std::vector<std::unique_ptr<T>> itens_;
};
