#pragma once
// A pattern facet of an XML schema, compiled for the quick schema check: a
// Glushkov automaton of the expression, run with bit sets of its positions,
// or as a table of states when the expression is small enough for one.
// It knows the expressions the NF-e schemas use; one that it does not know
// (a category escape, a class subtraction, a negated class with \d, ...) is
// not compiled, and values of such a type are left to libxml2.

#include <QStringView>
#include <cstdint>
#include <optional>
#include <vector>

class XsdPattern {
public:
    // The whole value must match, as in a schema. Empty when unknown.
    static std::optional<XsdPattern> compile(QStringView expression);

    // True when the whole value matches. A value with a surrogate never
    // matches here (such values are left to libxml2).
    bool matches(QStringView value) const;

    using Word = std::uint64_t;
    // The automaton's tables; public for the compiler in the source file.
    struct Automaton {
        int words_ = 0;  // words of one position set
        bool matchesEmpty_ = false;
        std::vector<Word> first_;  // positions that may read the first character
        std::vector<Word> last_;  // positions that may read the last one
        std::vector<Word> follow_;  // per position: the positions that may come next
        std::vector<Word> classMasks_;  // per character class: the positions that read it
        std::vector<char32_t> cuts_;  // character classes: [cuts_[k], cuts_[k + 1])
        std::vector<std::uint32_t> latinClass_;  // class of each code point below 256
        // The deterministic form, when built: per state and class the next
        // state (-1: no match), state 0 before any character.
        std::vector<std::int32_t> table_;
        std::vector<bool> acceptingStates_;

        std::uint32_t classOf(char32_t c) const { return c < latinClass_.size() ? latinClass_[c] : classBySearch(c); }
        std::uint32_t classBySearch(char32_t c) const;
    };

private:
    Automaton automaton_;
};
