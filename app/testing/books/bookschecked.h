#pragma once
// A fixture of the data module's tests whose every test ends with the books
// agreeing: the suites whose screens close, recall, give up, pay, receive,
// transfer or invoice derive their fixture from it.
//
//     class CounterFixture : public BooksChecked<StartedDataModule> { ... };
//
// The books are checked once the test's screens are gone (the fixture's own
// members, a test class's forms among them, go before it), as an operator
// leaves them. A test that breaks the books on purpose, or meets a fault
// still open, says which invariant it leaves broken and why.

#include "app/testing/books/books.h"

#include <gtest/gtest.h>

#include <QList>

#include <exception>
#include <memory>

template <class Fixture>
class BooksChecked : public Fixture {
protected:
    ~BooksChecked() override {
        if (!checksBooks_ || !this->db) return;
        try {
            expectBooksAgree(books(), booksExempt_);
        } catch (const std::exception& failure) {
            ADD_FAILURE() << "The books could not be checked: " << failure.what();
        }
    }

    // The check of this test's database; a test checks it between steps too,
    // so that a closed shift's closing is compared with what it was.
    Books& books() {
        if (!books_) books_ = std::make_unique<Books>(*this->db);
        return *books_;
    }
    // This test leaves `invariant` broken: the caller names the reason.
    void exemptFromBooks(Invariant invariant) { booksExempt_ << invariant; }
    // For the tests of rules alone on rows of their own making, which stand
    // for no day of the shop's.
    void leaveBooksUnchecked() { checksBooks_ = false; }

private:
    std::unique_ptr<Books> books_;
    QList<Invariant> booksExempt_;
    bool checksBooks_ = true;
};
