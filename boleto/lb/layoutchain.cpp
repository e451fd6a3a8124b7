/*
 * Makes copies of a chain carry no pages, while a move hands the pages themselves to the new
 * owner.
 */
#include "boleto/lb/layoutchain.h"

#include "boleto/lb/layoutboleto.h"

TLBLayoutChain::TLBLayoutChain() = default;
TLBLayoutChain::~TLBLayoutChain() = default;
TLBLayoutChain::TLBLayoutChain(const TLBLayoutChain&) {}
// The target keeps the pages it already holds.
TLBLayoutChain& TLBLayoutChain::operator=(const TLBLayoutChain&) { return *this; }
TLBLayoutChain::TLBLayoutChain(TLBLayoutChain&&) noexcept = default;
TLBLayoutChain& TLBLayoutChain::operator=(TLBLayoutChain&&) noexcept = default;
