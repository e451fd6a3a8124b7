#pragma once
// The pharmacy counter with a card payment form of the card provider on
// loopback (CardProvider), the settings reaching it and the day's key cache
// in the test's folder. Products are added as each test needs.

#include "sales/counter/solucard/tests/cardprovider.h"
#include "sales/counter/tests/counterfixture.h"

#include <QString>

#include <memory>

class PharmacyCardFixture : public CounterFixture {
protected:
    static constexpr int CardForm = 9;

    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<CardProvider> provider;

private:
    QString previousFolder_;
};
