#pragma once
// The boleto layouts a title collects for one preview. A copy of a title
// starts with none: the pages belong to the title that added them.

#include <memory>
#include <vector>

class TLayoutBoleto;

class TLBLayoutChain {
public:
    TLBLayoutChain();
    ~TLBLayoutChain();
    TLBLayoutChain(const TLBLayoutChain&);
    TLBLayoutChain& operator=(const TLBLayoutChain&);
    TLBLayoutChain(TLBLayoutChain&&) noexcept;
    TLBLayoutChain& operator=(TLBLayoutChain&&) noexcept;

    std::vector<std::unique_ptr<TLayoutBoleto>> layouts;
};
