#pragma once
// A fixture of the data module's tests whose every test ends with the books
// agreeing: the suites whose screens close, recall, give up, pay, receive,
// transfer or invoice derive their fixture from it.
//
//     class CounterFixture : public BooksChecked<StartedDataModule> { ... };
//
// A test that breaks the books on purpose, or meets a fault still open, says
// which invariant it leaves broken and why.

#include "app/testing/books/books.h"

#include <QList>

#include <memory>

template <class Fixture>
class BooksChecked : public Fixture {
protected:
    void TearDown() override {
        Fixture::TearDown();
        if (this->db) expectBooksAgree(books(), booksExempt_);
    }

    // The check of this test's database; a test checks it between steps too,
    // so that a closed shift's closing is compared with what it was.
    Books& books() {
        if (!books_) books_ = std::make_unique<Books>(*this->db);
        return *books_;
    }
    // This test leaves `invariant` broken: the caller names the reason.
    void exemptFromBooks(Invariant invariant) { booksExempt_ << invariant; }

private:
    std::unique_ptr<Books> books_;
    QList<Invariant> booksExempt_;
};
